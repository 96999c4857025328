#pragma once
// TicTacToe: in turn each seat puts its symbol on a free cell. A new piece on a straight line
// of three to five of the seat's own unscored pieces earns the line's length in points and uses
// those pieces up. Play ends when every cell holds a piece; most points wins. Every turn first
// waits tapDelay seconds; there are no bonus turns.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/XorShift32.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/TurnTable.h"
#include "games/table/tictactoe/TicTacToeBoard.h"

namespace Quorrel::Frolix::Games::TicTacToe {

class TicTacToe : public TurnTable {
public:
    // The three lists are indexed by the seat's place in the turn order, not by its colour.
    struct Constants {
        float scale = 1;
        std::vector<std::string> sprites;  // the symbol of each seat index
        std::vector<engine::Color> colors; // the tint of a scored cell for each seat index
        std::vector<float> scales;         // the piece scale for each seat index
        engine::Vec3 punch{0.3f, 0.3f, 0};  // punch of a scored piece
        int rows = 7;
        int columns = 7;
        float distance = 1.25f;
        float fieldYCenter = 0;
        float tapDelay = 0.3f;
        float aiDelay = 0.5f;
        int NO_OWNER = -1;
    };

    struct TicTacToePlayer : TurnTableSeat {
        bool started = false;
        int rank = 0;
    };

    // Designer-set.
    // A board cell: a sprite with a collider on the same object.
    std::function<engine::SpriteRenderer*(engine::Transform* parent)> squad;
    engine::Ref<engine::Transform> squadParent;
    engine::Ref<engine::Transform> symbolParent;
    Constants constants;

    TicTacToe() : TurnTable(Busy::DelayCount, TurnWait::TapDelay) {}

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    void CreateGame() override;
    void StartGame() override;

    // The move: places the seat's piece when the cell is free, otherwise does nothing.
    void TapSection(int row, int column);

    // For tests and the scene.
    const TicTacToeBoard* Board() const { return _board ? &*_board : nullptr; }
    engine::Vec2 CellPosition(int row, int column) const;
    engine::SpriteRenderer* Squad(int row, int column) const;
    engine::SpriteRenderer* Piece(int row, int column) const;
    // Why the designer data cannot make a game, or empty.
    const std::string& DataError() const { return _dataError; }

protected:
    void BuildBoard() override { CreateField(); }
    std::unique_ptr<TurnTableSeat> MakeSeat() override { return std::make_unique<TicTacToePlayer>(); }
    float AiDelay() const override { return constants.aiDelay; }
    float TapDelay() const override { return constants.tapDelay; }
    std::optional<BotMove> ChooseBotMove() override;
    void TouchObject(engine::GameObject& object) override;

private:
    void CreateField();
    void PlaceDotOnTile(int row, int column);
    void Match(const std::vector<Tile>& goods, int seat);
    std::size_t Index(int row, int column) const { return std::size_t(row * constants.columns + column); }

    std::vector<engine::Ref<engine::SpriteRenderer>> _markRenders;
    std::vector<engine::Ref<engine::SpriteRenderer>> _placedPieces;
    std::vector<engine::Vec2> _positions;
    std::optional<TicTacToeBoard> _board;
    std::string _dataError;
    engine::XorShift32 _rng;
};

// The scene builder of the level, registered under the level's id.
void BuildTicTacToe(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::TicTacToe
