#pragma once
// The Cosmos board: four cosmonauts a seat hop from their asteroid over a row of platforms to a
// ship; the first seat to bring one aboard wins. The die deals its faces from a shuffled deck
// kept with the board: faces 1 and 6 move one of the seat's cosmonauts to the next free
// platform, 2 two free platforms, 5 three, and 3 and 4 move nobody but change the trap, the one
// broken platform that stands open and kills whoever lands or stands on it.
#include <vector>

#include "core/Puzzle.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "puzzles/RoundFrame.h"
#include "puzzles/Selector.h"
#include "puzzles/cosmos/CosmosParts.h"
#include "puzzles/cosmos/CosmosRules.h"

namespace engine {
class Camera;
}

namespace Quorrel::Frolix::Puzzles::Cosmos {

class Cosmo : public RoundFrame {
public:
    using PuzzleHaresAndCarrots = General::Common::PuzzleHaresAndCarrots;
    struct CosmoPlayer {
        PuzzleHaresAndCarrots::PlayerHaresAndCarrots* player = nullptr;
        PuzzleHaresAndCarrots::Character* character = nullptr;
        Cosmoser* cosmoser = nullptr;
        bool Alive() const { return character && !character->dead; }
    };
    struct Asteroid {
        Players player = Players::Blue;
        engine::Ref<engine::Transform> asteroid;
        engine::Ref<engine::Transform> bridge;
    };

    // Designer-set.
    engine::Ref<Selector> selector;
    std::vector<StepsCount> stepsCounts;
    std::vector<int> platformOpenSequence;
    std::vector<engine::Ref<Cosmoser>> cosmosers;
    std::vector<engine::Ref<Platform>> platforms;
    float platformDuration = 1;
    float platformShakeFactor = 0.5f;
    float platformSelectedAlpha = 0.75f;
    float platformPathAlpha = 0.25f;
    float winDelay = 3;
    float maxBackOffset = 5;
    engine::Ref<Planets> planets;
    float planetsMultiplier = 0.35f;
    engine::Ref<engine::Transform> starsBody;
    float starsMultiplier = 0.15f;
    engine::Ref<engine::Transform> smokeBody;
    float smokeMultiplier = 0.6f;
    std::vector<Asteroid> asteroids;
    engine::Ref<engine::Camera> boardCamera;

    General::Common::Puzzle* GetPuzzle() override { return _puzzle; }
    void Start() override;
    engine::Routine CreatePuzzle() override;
    void SkipMove() override;
    void Update() override;
    void FixedUpdate() override;
    void OnClickMap(engine::Vec2 point, engine::Vec2 screen) override;

    int GetNextSteps();
    int GetNextOpenPlatform(int previousOpenPlatform);
    static MoveAction ActionFromSteps(int steps) { return CosmosRules::ActionFromSteps(steps); }
    engine::Routine BrokeLogic(CosmoPlayer player);

    bool SelectDefaultCosmoser(Players player);
    bool SelectCosmoser(Cosmoser& cosmoser);
    void RecalculateSelectedPath(bool clear);
    Platform* GetNextPlatform(const CosmoPlayer& player, int steps) const;
    bool SelectPlatform(const Platform& platform, bool fromClick);
    engine::Routine AiLogic(CosmoPlayer player);
    engine::Routine MoveLogic(CosmoPlayer player);

    void AddCosmoserToTarget(const CosmoPlayer& player, bool instant);
    void AddCosmosersToTarget(bool instant);
    void CameraRadiusRefresh();
    void ControlBackground();

    // For the tests and the headless driver.
    const std::vector<CosmoPlayer>& ActivePlayers() const { return _activePlayers; }
    const CosmoPlayer* Selected() const { return _selected >= 0 ? &_activePlayers[std::size_t(_selected)] : nullptr; }
    const std::vector<Platform*>& SelectedPath() const { return _selectedPlatformPath; }
    int MoveSteps() const { return _steps; }
    Platform* PlatformOf(int number) const;
    int PlatformCount() const { return int(platforms.size()); }
    std::vector<int> BrokenNumbers() const;
    // Whether a seated colour still has a living cosmonaut.
    bool AnyAlive() const;

protected:
    bool SkipsTurn(Seat& seat) override;
    bool SelectDefault(Seat& seat) override { return SelectDefaultCosmoser(seat.player); }
    int WantSide(Seat&) override { return GetNextSteps(); }
    bool CanMove(Seat&, int) override { return true; }
    void OnMoveRoll(Seat& seat, int roll) override;
    engine::Routine ChooseMove(Seat& seat, int roll) override;
    engine::Routine Move(Seat& seat, int roll) override;
    bool IsBonusRoll(const Seat&, int) const override { return false; }
    bool HasWon(const Seat& seat) const override;
    void ResetTurnTokens() override;
    void RankSeats() override;
    void OnRoundsDone() override { AddCosmosersToTarget(false); }
    void ClearSelection() override;

private:
    std::vector<bool> Occupied() const;
    int EntryOf(const Cosmoser& cosmoser) const;
    bool LandsInTrap(const CosmoPlayer& player) const;
    void ChooseFrontCosmonauts();
    void ShowSelector();
    void CheckSceneData();

    PuzzleHaresAndCarrots* _puzzle = nullptr;
    std::vector<CosmoPlayer> _activePlayers;
    int _selected = -1;  // index in _activePlayers
    int _steps = 0;      // free platforms the current move goes
    std::vector<Platform*> _selectedPlatformPath;
    bool _noMoveTurn = false;
    MoveAction _action = MoveAction::One;
};

} // namespace Quorrel::Frolix::Puzzles::Cosmos
