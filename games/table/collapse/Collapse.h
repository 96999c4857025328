#pragma once
// Collapse: each seat places one three-dot chip, then adds dots to its own chips; a chip bursts
// at four dots and takes the neighbouring cells, and a seat without cells is out. The board model
// decides each move with its whole chain at once; the level replays it chip by chip, and the turn
// passes when the last animation of the chain has ended.
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/XorShift32.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/TurnTable.h"
#include "games/table/collapse/Chip.h"
#include "games/table/collapse/CollapseBoard.h"

namespace Quorrel::Frolix::Games::Collapse {

class Collapse : public TurnTable {
public:
    struct Constants {
        engine::Color normal{0.95f, 0.92f, 0.87f, 1};   // a cell nobody is working on
        engine::Color selected{1, 1, 1, 1};             // a cell of the seat on turn, or just reached
        int rows = 7;
        int columns = 7;
        float scale = 1;
        float distance = 1.3f;
        float fieldYCenter = 0;
        float aiDelay = 0.3f;
        int NO_OWNER = -1;
    };

    struct CollapsePlayer : TurnTableSeat {
        bool started = false;
        int maxScore = 0;  // most cells ever owned: the result text
        int rank = -1;     // -1 while in play; the finishing rank once out or at the end
        double Score() const override { return rank; }
    };

    // Designer-set.
    std::function<Chip*(engine::Transform* parent)> chip;
    engine::Ref<engine::Transform> chipParent;
    // A cell: a sprite with a collider on the same object.
    std::function<engine::SpriteRenderer*(engine::Transform* parent)> squad;
    engine::Ref<engine::Transform> squadParent;
    Constants constants;

    Collapse() : TurnTable(Busy::MatchCount, TurnWait::WhilePaused) {}

    bool GameEnded() override;
    bool CanSkip() override;
    void SkipGame() override;
    void CreateGame() override;

    // A seat's move on a cell; the rules refuse it silently.
    void TapSection(int row, int column);

    // For tests and the scene: the model, the cells and the pool.
    const CollapseBoard* Board() const { return _board ? &*_board : nullptr; }
    engine::Vec2 CellPosition(int row, int column) const;
    engine::SpriteRenderer* Squad(int row, int column) const;
    // The chip shown on a cell, or null.
    const Chip* ChipAt(int row, int column) const;
    // Pooled chips in use.
    int ActiveChips() const;
    int PoolSize() const { return int(_chips.size()); }
    bool Skipped() const { return _skipped; }

protected:
    void BuildBoard() override;
    std::unique_ptr<TurnTableSeat> MakeSeat() override { return std::make_unique<CollapsePlayer>(); }
    float AiDelay() const override { return constants.aiDelay; }
    bool SeatInPlay(int index) const override;
    bool TurnBegins() override;
    void TurnPassed() override;
    std::optional<BotMove> ChooseBotMove() override;
    void TouchObject(engine::GameObject& object) override;
    int ResultValue(const TurnTableSeat& seat) const override;

private:
    struct Section {
        engine::Vec2 position{};
        engine::Ref<Chip> chip;
    };

    void CreateField();
    void CreatePool();
    Chip* GetChip();
    Section& At(Tile t) { return _sections[std::size_t(t.row * constants.columns + t.column)]; }
    engine::Color SeatColour(int seat) const;

    // The replay of _move.
    void NewChip(Tile at, bool firstChip);
    void AddDot(Tile at, int dots, int burst);
    void Explosion(int burst, engine::Ref<Chip> exploded);
    void Drop(int burst, int landing, engine::Ref<Chip> chipFly);
    void Land(int burst, int landing);
    void ShowCount(int seat, int delta);
    void Matching(int count, bool positive);
    void MoveOver();
    void FadeSquad(Tile at, bool on);
    void RefreshSquads();
    void SyncSeats();
    void Skip();

    std::vector<engine::Ref<engine::SpriteRenderer>> _squads;
    std::vector<Section> _sections;
    std::vector<engine::Ref<Chip>> _chips;
    bool _skipped = false;
    std::optional<CollapseBoard> _board;
    engine::XorShift32 _rng;
    int _mover = -1;
    CollapseMove _move;
    std::vector<std::vector<int>> _triggers;  // per burst and landing: the burst it starts, or -1
    std::vector<int> _shown;                  // the counts on the flags while a chain plays
};

} // namespace Quorrel::Frolix::Games::Collapse
