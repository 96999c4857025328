#pragma once
// Drive: two to four cars race round a track through a fixed series of checkpoints; a closed
// track is run for a number of laps, and the seats rank by the time they complete it. A seat's
// score label shows its completed laps. Persons steer by their drag joysticks and are followed
// by the camera until they finish; bots follow the track's waypoints.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "games/steering/drive/Driver.h"
#include "games/steering/drive/DriverAI.h"
#include "games/survival/RaceLevel.h"

namespace Quorrel::Frolix::Games::Drive {

struct DrivePlayer : Survival::RaceSeat<Driver, DriverAI> {
    using RaceSeat::RaceSeat;
};

class Drivers : public Survival::RaceLevel<DrivePlayer> {
public:
    // The skip gives each unfinished seat a time this many seconds past the current one.
    static constexpr float SkipMin = 5, SkipMax = 60;
    struct Pose {
        engine::Vec3 position{};
        float rotation = 0;
    };

    // Designer-set; the cars and bots are the frame's pawns and bots.
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    bool closedLoopTrack = true;
    int laps = 3;
    std::vector<engine::Ref<engine::Transform>> checkpoints;  // in track order, tagged "Finish"
    Waypoints aIWaypoints;
    // Pairs of layers that do not meet during the match (the bridge deck over the ground).
    std::vector<std::pair<std::string, std::string>> separateLayers;

    bool ClosedLoopTrack() const { return closedLoopTrack; }
    int Laps() const { return laps; }
    bool WantUpdatePlayerInfos() const { return _wantUpdatePlayerInfos; }
    void SetWantUpdatePlayerInfos(bool want) { _wantUpdatePlayerInfos = want; }
    int CurrentFinisherRank() const { return _currentFinisherRank; }

    bool GameEnded() override;
    bool CanSkip() override;
    void SkipGame() override;
    void EndGame(float delay) override;
    // The labels, and the finish of every car that has completed the race, in seat order.
    void UpdatePlayersInfo();

    // Fisher-Yates from the end with the engine's random.
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        for (int i = int(items.size()) - 1; i >= 1; --i)
            std::swap(items[std::size_t(i)], items[std::size_t(engine::Random::Range(0, i + 1))]);
    }
    // The start poses of `seats` seats, shuffled; with fewer poses than seats (logged) the
    // extra seats reuse them in turn.
    std::vector<Pose> StartPoses(int seats) const;
    // The track's data checked at load, each fault logged: no checkpoint, no waypoint.
    bool CheckTrack();

protected:
    void BuildArena() override;
    void BeforeSeats() override;
    void SetUpBot(DriverAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Driver& car, const Game::Player& seat, const Arena::PlayerData& data) override;
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(DrivePlayer& seat, bool pause) override;
    void UpdateRunning(float dt) override;
    void UpdateSeat(DrivePlayer& seat, float dt) override;
    void StepSeatPhysics(DrivePlayer& seat, float dt) override;

private:
    static engine::Routine SetUpCar(engine::Ref<Drivers> self, engine::Ref<Driver> car, std::string id, bool person,
                                    engine::Ref<UI::Joystick> joystick, Pose pose);
    static void SetLabel(DrivePlayer& seat, int laps);

    std::vector<Pose> _startPoses;
    std::size_t _startIndex = 0;
    int _currentFinisherRank = 1;
    bool _wantUpdatePlayerInfos = true;
    std::vector<std::unique_ptr<engine::ScopedLayerCollision>> _layers;
};

} // namespace Quorrel::Frolix::Games::Drive
