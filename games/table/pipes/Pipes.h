#pragma once
// Pipes: a pipe-turning race at four stations. Every seat turns the pieces of its own board, a
// mirror image of one generated network, until the water runs from the source to its bath; the
// shortest time ranks first. When only bots still play the players may skip.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Players.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "games/table/StationRace.h"
#include "games/table/pipes/Bath.h"
#include "games/table/pipes/BathAI.h"
#include "games/table/pipes/Map.h"
#include "games/table/pipes/Pipe.h"

namespace engine {
class Scene;
}

namespace Quorrel::Frolix::Games::Pipes {

// The scene builder, registered as the level "Pipes".
void BuildPipes(engine::Scene& scene);

// One seat: its time at the finish ranks it.
struct PipesPlayer : StationRace::StationSeat<Bath, BathAI> {
    float time = 0;
    int clicks = 0;  // turns accepted on the seat's board, counted only
    bool finished = false;

    double Score() const override { return time; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class Pipes : public StationRace::StationRaceLevel<PipesPlayer, Bath, BathAI, Pipe> {
public:
    // Templates of one board's pieces.
    struct PipesData {
        std::string sPipe;  // straight piece template
        std::string cPipe;  // curved piece template
    };
    // Per colour: its pieces and where its board's centre is.
    struct PlayersData {
        Players player = Players::Blue;
        PipesData pipes;
        engine::Vec2 offset{};
    };

    // Designer-set.
    engine::Vec2i size{8, 8};
    float distance = 2;
    std::vector<engine::Ref<Bath>> baths;
    std::vector<engine::Ref<BathAI>> bathsAis;
    std::vector<PlayersData> data;
    General::Common::LocalizedString result{"Pipes", "result"};  // carries the variable "time"

    Pipes() { resultDescending = false; }

    bool GameEnded() override;
    bool CanSkip() override;
    void SkipGame() override;

    // A piece of that seat's board accepted a turn.
    void Click(Players player);
    // The seat's water reached the exit; a later arrival changes nothing.
    void Finish(Players player);

    // The four networks of a board size, indexed by colour, made on a worker thread.
    static engine::Task<std::array<Map, 4>> GenerateMapsAsync(engine::Vec2i size, std::uint32_t seed);

    // The result text of a race time ("mm:ss.ff").
    std::string TimeResult(float time);
    // World position of board cell (x, y) without the board's offset.
    engine::Vec2 GetPosition(int x, int y) const;

    const std::shared_ptr<Map>& GetMap(Players player) const { return _maps[std::size_t(player)]; }
    engine::Transform* BoardParent(Players player) const { return _parents[std::size_t(player)].Get(); }
    float Timer() const { return _timer; }
    bool MapCreated() const { return _mapCreated; }
    bool GameCreated() const { return _gameCreated; }
    bool PipesSpawned() const { return _pipesSpawned; }

protected:
    std::vector<engine::Ref<Bath>>& Stations() override { return baths; }
    std::vector<engine::Ref<BathAI>>& Bots() override { return bathsAis; }
    void OnLevelStart() override;
    engine::Routine PrepareSeat(PipesPlayer& seat, const Game::Player& player) override;
    engine::Routine SeatsBound() override;
    void OnPlayStart() override;
    void BeforeBotDrive(float dt) override { _timer += dt; }
    std::string ResultText(const PipesPlayer& seat) override { return TimeResult(seat.time); }

private:
    engine::Routine GenerateMaps();
    engine::Routine SpawnPipes();
    void SpawnPipes(Map& map, Players player);
    void UpdateReady();

    std::array<std::shared_ptr<Map>, 4> _maps;
    std::array<engine::Ref<engine::Transform>, 4> _parents;
    float _timer = 0;
    bool _gameCreated = false;
    bool _mapCreated = false;
    bool _pipesSpawned = false;
};

} // namespace Quorrel::Frolix::Games::Pipes
