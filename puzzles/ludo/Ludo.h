#pragma once
// The Ludo board: four pieces a seat leave home, run once round the shared track, turn into the
// seat's own column and must reach its finish; landing on a lone opponent sends it home, two of
// one colour block a tile, a six rolls again. Classic rules without minigames (a six to come out,
// the finish exactly, a helped six while every piece is home), quick rules with them.
#include <memory>
#include <string>
#include <vector>

#include "core/Puzzle.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "puzzles/RoundFrame.h"
#include "puzzles/Selector.h"
#include "puzzles/ludo/LudoParts.h"
#include "puzzles/ludo/LudoRules.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

class Ludo : public RoundFrame {
public:
    using PuzzleLudo = General::Common::PuzzleLudo;
    struct LudoPlayer {
        PuzzleLudo::PlayerLudo* player = nullptr;
        PuzzleLudo::Character* character = nullptr;
        Ludor* ludor = nullptr;
        int id = -1;  // the piece's index in `ludors`
    };
    struct Boat {
        Players player = Players::Blue;
        engine::Ref<engine::Transform> go;
    };

    // Designer-set.
    engine::Ref<Selector> selector;
    std::vector<engine::Ref<Ludor>> ludors;
    std::vector<engine::Ref<Tile>> tiles;
    engine::Ref<DieEffect> dieEffect;
    engine::Vec3 topScale{10, 10, 10};
    float topDuration = 0.25f;
    float downShakeFactor = 0.5f;
    float downShakeDuration = 0.25f;
    std::vector<Boat> boats;
    engine::Ref<engine::Camera> boardCamera;
    LudoRules rules;  // the graph behind `tiles`

    General::Common::Puzzle* GetPuzzle() override { return _puzzleLudo; }
    void Start() override;
    engine::Routine CreatePuzzle() override;
    void SkipMove() override;
    void Update() override;
    void FixedUpdate() override;
    void OnClickMap(engine::Vec2 point, engine::Vec2 screen) override;

    int GetWantSide(const Seat& player);
    bool CanMovement(Players player, int steps) const;
    std::vector<Tile*> GetPathForPlayer(const LudoPlayer& ludoPlayer, int steps) const;
    engine::Routine MoveLogic(LudoPlayer player);
    bool IsWin(Players player) const;

    bool SelectDefaultLudor(Players player);
    bool SelectLudor(Ludor& ludor);
    void RecalculateSelectedPath(bool clear);
    bool SelectTile(Tile& tile, bool fromClick);
    engine::Routine AiLogic(LudoPlayer player);

    void AddLudorToTarget(const LudoPlayer& ludoPlayer, bool instant);
    void AddLudorWithTileToTarget(const LudoPlayer& ludoPlayer, Tile& tile, bool instant);
    void AddLudorsToTarget(bool instant);
    void CameraRadiusRefresh();

    // For the tests and the headless driver.
    const std::vector<LudoPlayer>& ActivePlayers() const { return _activePlayers; }
    const LudoPlayer* Selected() const { return _selected >= 0 ? &_activePlayers[std::size_t(_selected)] : nullptr; }
    const std::vector<Tile*>& SelectedPath() const { return _selectedTilePath; }
    Tile* TileByNumber(int number) const;
    // The front pieces chosen again, as after a round.
    void ChooseFrontPieces();

protected:
    bool SelectDefault(Seat& seat) override;
    int WantSide(Seat& seat) override { return GetWantSide(seat); }
    bool CanMove(Seat& seat, int roll) override { return CanMovement(seat.player, roll); }
    engine::Routine ChooseMove(Seat& seat, int roll) override;
    engine::Routine Move(Seat& seat, int roll) override;
    bool HasWon(const Seat& seat) const override { return IsWin(seat.player); }
    void EndTurn(Seat& seat) override;
    void ResetTurnTokens() override;
    void RankSeats() override;
    void OnRoundsDone() override { AddLudorsToTarget(false); }
    void ClearSelection() override;

private:
    LudoRules::Piece RulesPiece(const LudoPlayer& p) const;
    std::vector<LudoRules::Piece> PiecesOf(Players player) const;
    int EntryOf(const Ludor& ludor) const;
    void ShowSelector();

    PuzzleLudo* _puzzleLudo = nullptr;
    std::vector<LudoPlayer> _activePlayers;
    int _selected = -1;  // index in _activePlayers
    std::vector<Tile*> _selectedTilePath;
    bool _noMoveTurn = false;
};

} // namespace Quorrel::Frolix::Puzzles::Ludo
