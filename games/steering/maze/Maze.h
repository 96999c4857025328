#pragma once
// Maze: each seat starts in the outer corner of its own quadrant of a 2 x 2 field of mirrored
// mazes and runs to the centre, where the four finishes meet; the seats rank by finish time.
// The four mazes are made on a worker while the seats are set up, then their walls are built
// one quadrant a frame, and only then does the level report ready and hand the bots their mazes.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Task.h"
#include "games/steering/maze/Labyrinth.h"
#include "games/steering/maze/Mazer.h"
#include "games/steering/maze/MazerAI.h"
#include "games/survival/RaceLevel.h"

namespace Quorrel::Frolix::Games::Maze {

struct MazePlayer : Survival::RaceSeat<Mazer, MazerAI> {
    using RaceSeat::RaceSeat;
};

class Maze : public Survival::RaceLevel<MazePlayer> {
public:
    using WallTemplate = std::function<engine::GameObject*(engine::Transform*)>;
    static constexpr int PieceCount = 15;
    static constexpr engine::Vec2i DefaultSize{26, 20};
    // The skip gives each unfinished seat a time this many seconds past the current one.
    static constexpr float SkipMin = 10, SkipMax = 60;

    // Designer-set.
    std::array<WallTemplate, PieceCount> walls;  // by piece number
    float wallScale = 1;
    engine::Vec2i size = DefaultSize;  // cells of each quadrant's grid; even, at least 12
    float cellSize = 1.5f;
    // The thickness of the wall shapes (world units; 0: no shapes). A quadrant's shapes are one
    // box per straight run of joined piece sides, so the physics meets a few hundred boxes
    // rather than one or two per piece.
    float wallThickness = 0.36f;

    // The sides a piece joins, by piece number: bits Up 1, Down 2, Left 4, Right 8.
    enum Side : int { Up = 1, Down = 2, Left = 4, Right = 8 };
    static int PieceSides(int piece);

    // The size to build: `wanted`, or the default with a logged error when the mirror and the
    // openings would break on it (an odd side, or one below 12).
    static engine::Vec2i CheckedSize(engine::Vec2i wanted);
    // The wall piece for wall cell (x, y) of `player`'s copy, by its closed neighbours; -1 for
    // none. The cells on a line shared with a neighbouring quadrant read that quadrant's copy.
    static int GetCellType(const Labyrinth::Set& labyrinths, int x, int y, Players player);
    // Whether a cell of `player`'s grid lies on a line that the neighbouring quadrant builds.
    static bool BuiltByNeighbour(Players player, int x, int y, engine::Vec2i size);
    // The world origin of a seat's quadrant; a cell (X, Y) lies at this + cellSize x (X, Y).
    static engine::Vec3 RootPoint(Players player, float cellSize, engine::Vec2i size);
    engine::Vec3 GetRootPoint(Players player) const { return RootPoint(player, cellSize, size); }

    bool GameEnded() override;
    bool CanSkip() override;
    void SkipGame() override;
    void EndGame(float delay) override;

    const Labyrinth::Set* Labyrinths() const { return _labyrinths.get(); }
    bool GameCreated() const { return _gameCreated; }
    bool LabyrinthsCreated() const { return _labyrinthsCreated; }
    bool LabyrinthsSpawned() const { return _labyrinthsSpawned; }

    // The four copies, made off the main thread from seeds drawn on it.
    static engine::Task<Labyrinth::Set> GenerateLabyrinthsAsync(engine::Vec2i size, std::array<Labyrinth::Seeds, 4> seeds);

protected:
    void BuildArena() override;
    void SetUpBot(MazerAI& bot, const Game::Player& seat) override { bot.isActive = seat.ai; }
    void AfterSeats() override { _gameCreated = true; }
    engine::Routine AfterSeatsAsync() override;
    void ShowControlsAtStart(MazePlayer& seat) override {
        if (!seat.BotActive() && !seat.finished) ShowControls(seat, 0);
    }
    void ShowControlsAtPause(MazePlayer& seat, bool pause) override {
        if (seat.finished) return;
        RaceLevel::ShowControlsAtPause(seat, pause);
    }

private:
    engine::Routine GenerateLabyrinths();
    engine::Routine BuildLabyrinths();
    void BuildLabyrinth(const Labyrinth& labyrinth, Players player);
    // The quadrant's wall shapes on its root, from the pieces placed in it (piece per cell, -1 none).
    void BuildWallShapes(engine::GameObject& root, const std::vector<int>& pieces) const;

    std::array<engine::Ref<engine::Transform>, 4> _roots;
    std::shared_ptr<Labyrinth::Set> _labyrinths;
    bool _gameCreated = false;
    bool _labyrinthsCreated = false;
    bool _labyrinthsSpawned = false;
};

} // namespace Quorrel::Frolix::Games::Maze
