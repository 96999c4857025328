#pragma once
// Squares: boxes whose sides are walls. Some walls stand at the start; in turn each seat draws
// one more, a seat whose wall closes a box wins it and draws again, and play ends with the last
// wall. The board model keeps the walls, boxes and scores; the level draws them.
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/XorShift32.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/TurnTable.h"
#include "games/table/squares/SquaresBoard.h"

namespace Quorrel::Frolix::Games::Squares {

class Squares : public TurnTable {
public:
    struct Constants {
        engine::Color fade{0.93f, 0.93f, 0.93f, 1};  // a box nobody has won
        int rows = 5;
        int columns = 7;
        float scale = 1;
        float distance = 1.3f;
        float fieldYCenter = 0;
        float tapDelay = 0.4f;
        float aiDelay = 0.4f;
        int NO_OWNER = -1;
    };

    struct SquaresPlayer : TurnTableSeat {
        bool started = false;
        int rank = 0;
    };

    // Designer-set.
    std::function<engine::SpriteRenderer*(engine::Transform* parent)> line;  // horizontal, one box long
    engine::Ref<engine::Transform> lineParent;
    std::function<engine::SpriteRenderer*(engine::Transform* parent)> square;
    engine::Ref<engine::Transform> squareParent;
    std::function<engine::Collider2D*(engine::Transform* parent)> poly;  // one wall's tap area
    engine::Ref<engine::Transform> polyParent;
    float wallDensityAtRoundStart = 0.6f;
    Constants constants;

    Squares() : TurnTable(Busy::DelayCount, TurnWait::TapDelay) {}

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}

    // The moves: draw that wall when it exists and is not drawn yet.
    void OnTopWallTapAreaTapped(int row, int column);
    void OnLeftWallTapAreaTapped(int row, int column);

    // For tests and the scene.
    const SquaresBoard* Board() const { return _board ? &*_board : nullptr; }
    int NumPlaceableWalls() const { return _board ? _board->NumPlaceableWalls() : 0; }
    int NumPlacedWalls() const { return _board ? _board->NumPlacedWalls() : 0; }
    engine::SpriteRenderer* WallSprite(Wall wall) const;
    engine::Collider2D* WallTapArea(Wall wall) const;
    engine::SpriteRenderer* Box(int row, int column) const;
    // The centre of box (0, 0).
    engine::Vec2 GetPosOfTopLeftTile() const;

protected:
    void BuildBoard() override;
    std::unique_ptr<TurnTableSeat> MakeSeat() override { return std::make_unique<SquaresPlayer>(); }
    float AiDelay() const override { return constants.aiDelay; }
    float TapDelay() const override { return constants.tapDelay; }
    std::optional<BotMove> ChooseBotMove() override;
    void TouchObject(engine::GameObject& object) override;

private:
    void CreateField();
    void CreateWallsAndWallTapAreas();
    void RemoveUnneededWallsAndWallTapAreas();
    void HideAllWalls();
    void PopulateFieldWithSomeWalls();
    void PlaceWall(Wall wall, bool tap);
    void OnSquareCompletedAt(Tile box);
    void OnTurnEnded(bool getsBonusTurn);
    engine::Vec2 WallPosition(Wall wall) const;
    std::size_t WallIndex(int row, int column) const { return std::size_t(row * (constants.columns + 1) + column); }

    std::optional<SquaresBoard> _board;
    std::vector<engine::Ref<engine::SpriteRenderer>> _markRenders;  // rows x columns
    std::vector<engine::Ref<engine::SpriteRenderer>> _leftWalls, _topWalls;  // (rows + 1) x (columns + 1)
    std::vector<engine::Ref<engine::Collider2D>> _leftWallTapAreas, _topWallTapAreas;
    engine::XorShift32 _rng;
};

} // namespace Quorrel::Frolix::Games::Squares
