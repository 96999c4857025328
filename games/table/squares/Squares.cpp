/*
 * Plays a game of drawing walls between squares, in which a seat scores and colours the boxes it
 * closes. The model in _board holds the state, while sprites and tap areas share its row, column
 * and direction and only follow it. Touches and bot moves both pass through the two tap handlers
 * to PlaceWall, which draws in the model first, then shows the wall, marks closed boxes and ends
 * the turn. BuildBoard has to run before play, since it creates the model and sizes the arrays.
 */
#include "games/table/squares/Squares.h"

#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "games/table/TableGrid.h"
#include "games/table/squares/SquaresBot.h"

namespace Quorrel::Frolix::Games::Squares {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;

namespace {
constexpr float kBoxColour = 0.25f;
constexpr float kGoodDelay = 0.2f;
} // namespace

// --- Layout ---

engine::Vec2 Squares::GetPosOfTopLeftTile() const {
    // Half the span between the outer centres, to the left and up: 5 columns at distance 2 start
    // at x = -4, and 5 rows round a centre of 1 start at y = 5.
    return {-constants.distance * float(constants.columns - 1) * 0.5f,
            constants.fieldYCenter + constants.distance * float(constants.rows - 1) * 0.5f};
}

engine::Vec2 Squares::WallPosition(Wall wall) const {
    const TableGrid::Grid grid{constants.rows, constants.columns, constants.distance, constants.distance,
                               constants.fieldYCenter};
    // A wall is named after the cell whose left or top side it is, so the right and bottom borders
    // take a column or row one past the last cell.
    return wall.isVertical ? TableGrid::LeftWallPosition(grid, wall.row, wall.column)
                           : TableGrid::TopWallPosition(grid, wall.row, wall.column);
}

engine::SpriteRenderer* Squares::WallSprite(Wall wall) const {
    // The upper limits themselves are allowed, because the right and bottom borders lie there.
    if (wall.row < 0 || wall.row > constants.rows || wall.column < 0 || wall.column > constants.columns) return nullptr;
    const auto& walls = wall.isVertical ? _leftWalls : _topWalls;
    const std::size_t i = WallIndex(wall.row, wall.column);
    // The size test also covers a call made before the arrays are filled.
    return i < walls.size() ? walls[i].Get() : nullptr;
}

engine::Collider2D* Squares::WallTapArea(Wall wall) const {
    // Same limits as for the sprites; a place cleared by the removal step yields null.
    if (wall.row < 0 || wall.row > constants.rows || wall.column < 0 || wall.column > constants.columns) return nullptr;
    const auto& areas = wall.isVertical ? _leftWallTapAreas : _topWallTapAreas;
    const std::size_t i = WallIndex(wall.row, wall.column);
    return i < areas.size() ? areas[i].Get() : nullptr;
}

engine::SpriteRenderer* Squares::Box(int row, int column) const {
    // Boxes stop short of rows and columns, unlike walls. CreateField has to size the array first,
    // as a cell within these limits is indexed without a further test.
    if (row < 0 || row >= constants.rows || column < 0 || column >= constants.columns) return nullptr;
    return _markRenders[std::size_t(row * constants.columns + column)].Get();
}

// --- Board, on start ---

void Squares::BuildBoard() {
    // The order matters: the removal and the hiding work on the arrays that creation fills, and
    // the starting walls are shown last so that the hiding does not cover them.
    CreateField();
    CreateWallsAndWallTapAreas();
    RemoveUnneededWallsAndWallTapAreas();
    HideAllWalls();
    PopulateFieldWithSomeWalls();
}

void Squares::CreateField() {
    // Seat indices stay below four, so the model keeps a score for every seat there can be.
    _board.emplace(constants.rows, constants.columns, 4, constants.NO_OWNER);
    _markRenders.assign(std::size_t(constants.rows * constants.columns), {});
    const TableGrid::Grid grid{constants.rows, constants.columns, constants.distance, constants.distance,
                               constants.fieldYCenter};
    for (int r = 0; r < constants.rows; ++r)
        for (int c = 0; c < constants.columns; ++c) {
            // Without a factory or a box the cell has no mark, but the model still plays it and
            // OnSquareCompletedAt skips the colouring.
            auto* box = square ? square(squareParent.Get()) : nullptr;
            if (!box) continue;
            const engine::Vec2 p = TableGrid::CellPosition(grid, r, c);
            auto& t = box->transform();
            t.SetPosition({p.x, p.y, 0});
            t.SetLocalEulerAngles({});
            // Multiplied rather than set, so the box keeps the proportions it was made with.
            t.SetLocalScale(t.localScale() * constants.scale);
            box->color = constants.fade;
            _markRenders[std::size_t(r * constants.columns + c)] = box;
        }
}

void Squares::CreateWallsAndWallTapAreas() {
    // One extra row and column make room for the far borders: a 5 by 5 board has 36 places per
    // direction, of which 30 remain after the removal.
    const std::size_t places = std::size_t((constants.rows + 1) * (constants.columns + 1));
    _leftWalls.assign(places, {});
    _topWalls.assign(places, {});
    _leftWallTapAreas.assign(places, {});
    _topWallTapAreas.assign(places, {});
    for (int r = 0; r <= constants.rows; ++r)
        for (int c = 0; c <= constants.columns; ++c)
            for (const bool vertical : {true, false}) {
                const Wall w{r, c, vertical};
                const engine::Vec2 p = WallPosition(w);
                if (auto* sprite = line ? line(lineParent.Get()) : nullptr) {
                    auto& t = sprite->transform();
                    t.SetPosition({p.x, p.y, 0});
                    t.SetLocalEulerAngles({0, 0, vertical ? 90.f : 0.f});
                    t.SetLocalScale(t.localScale() * constants.scale);
                    (vertical ? _leftWalls : _topWalls)[WallIndex(r, c)] = sprite;
                }
                if (auto* area = poly ? poly(polyParent.Get()) : nullptr) {
                    auto& t = area->transform();
                    t.SetPosition({p.x, p.y, 0});
                    // Unlike the line, the tap area is not turned, so both directions share one
                    // orientation.
                    t.SetLocalEulerAngles({});
                    t.SetLocalScale(t.localScale() * constants.scale);
                    (vertical ? _leftWallTapAreas : _topWallTapAreas)[WallIndex(r, c)] = area;
                }
            }
}

void Squares::RemoveUnneededWallsAndWallTapAreas() {
    // Destroys the whole object rather than the component alone and clears the reference, so later
    // lookups at that place find null.
    auto drop = [](auto& ref) {
        if (auto* c = ref.Get()) engine::World::Destroy(&c->gameObject());
        ref.Reset();
    };
    // A top wall in the extra column belongs to no cell and would stick out to the right of the
    // board.
    for (int r = 0; r <= constants.rows; ++r) {
        drop(_topWalls[WallIndex(r, constants.columns)]);
        drop(_topWallTapAreas[WallIndex(r, constants.columns)]);
    }
    // Likewise a left wall in the extra row would hang below the board.
    for (int c = 0; c <= constants.columns; ++c) {
        drop(_leftWalls[WallIndex(constants.rows, c)]);
        drop(_leftWallTapAreas[WallIndex(constants.rows, c)]);
    }
}

void Squares::HideAllWalls() {
    // Only the sprites are switched off; the tap areas stay as they are, so a hidden wall can
    // still be touched.
    for (auto* walls : {&_leftWalls, &_topWalls})
        for (auto& w : *walls)
            if (auto* sprite = w.Get()) sprite->gameObject().SetActive(false);
}

void Squares::PopulateFieldWithSomeWalls() {
    if (!_board) return;
    // The model picks the walls, and the loops below only show what it reports as drawn.
    _board->PopulateFieldWithSomeWalls(wallDensityAtRoundStart, _rng);
    for (int r = 0; r <= constants.rows; ++r)
        for (int c = 0; c <= constants.columns; ++c)
            for (const bool vertical : {true, false})
                if (_board->IsDrawn({r, c, vertical}))
                    if (auto* sprite = WallSprite({r, c, vertical})) sprite->gameObject().SetActive(true);
}

// --- Moves ---

bool Squares::GameEnded() { return !_board || _board->GameEnded(); }

void Squares::OnTopWallTapAreaTapped(int row, int column) {
    const Wall w{row, column, false};
    // Turns away places without a wall and walls already drawn, so a repeated tap does not use up
    // a turn.
    if (_board && _board->Exists(w) && !_board->IsDrawn(w)) PlaceWall(w, true);
}

void Squares::OnLeftWallTapAreaTapped(int row, int column) {
    const Wall w{row, column, true};
    if (_board && _board->Exists(w) && !_board->IsDrawn(w)) PlaceWall(w, true);
}

void Squares::PlaceWall(Wall wall, bool tap) {
    auto* sprite = WallSprite(wall);
    if (!_board || !sprite) {
        if (wall.isVertical) engine::Log::Errorf("PlaceLeftWallAt on {}x{} is null!", wall.row, wall.column);
        else engine::Log::Errorf("PlaceTopWallAt on {}x{} is null!", wall.row, wall.column);
        return;
    }
    if (!tap) {
        // The silent path shows the wall but plays no sound, updates no seat and leaves the turn
        // alone.
        if (_board->DrawSilent(wall)) sprite->gameObject().SetActive(true);
        return;
    }
    if (!ValidSeat(_current)) return;
    // The model decides before anything is shown, so a refused wall changes neither the picture
    // nor the turn.
    const SquaresBoard::DrawResult result = _board->Draw(wall, _current);
    if (!result.drawn) return;
    sprite->gameObject().SetActive(true);
    SoundOneShot::Play(SoundType::Pencil, 1, 0);
    VibrationManager::Play(VibrationType::Tap);
    // Boxes are credited before the turn ends, because OnSquareCompletedAt reads _current and
    // ending the turn may move it on.
    for (const Tile box : result.closed) OnSquareCompletedAt(box);
    OnTurnEnded(result.bonus());
}

void Squares::OnSquareCompletedAt(Tile box) {
    auto& seat = SeatAt(_current);
    // Taken from the model rather than counted up here, so two boxes closed by one wall set the
    // same total twice instead of adding wrongly.
    seat.score = _board->Score(_current);
    SetFlagCount(_current, seat.score);
    if (auto* mark = Box(box.row, box.column))
        engine::Tween::Color(mark, General::Enums::Global::ColorOf(seat.player), kBoxColour)
            .SetLink(&mark->gameObject());
    SoundOneShot::Play(SoundType::Good, 1, kGoodDelay);
}

void Squares::OnTurnEnded(bool getsBonusTurn) {
    if (!_gameStarted) return;
    // Tested before the bonus is passed on, so a bonus earned with the last wall does not open
    // another turn.
    if (GameEnded()) {
        EndGame(1);
        return;
    }
    Logic(getsBonusTurn);
}

// --- Seats and bots ---

std::optional<TurnTable::BotMove> Squares::ChooseBotMove() {
    if (!_board) return std::nullopt;
    // The model logs when no wall is left to choose.
    const std::optional<Wall> wall = SquaresBot::ChooseWall(*_board, Difficulty(), _rng);
    if (!wall) return std::nullopt;
    const Wall w = *wall;
    // The move is carried out later by the caller, so it holds a checked reference and a copy of
    // the wall. Going through the tap handler tests the wall again at that moment.
    engine::Ref<Squares> self(this);
    return BotMove{WallPosition(w), [self, w] {
                       if (!self) return;
                       if (w.isVertical) self->OnLeftWallTapAreaTapped(w.row, w.column);
                       else self->OnTopWallTapAreaTapped(w.row, w.column);
                   }};
}

void Squares::TouchObject(engine::GameObject& object) {
    // Finds the wall by comparing the touched object with each tap area in turn. Removed places
    // give null and are passed over, and an object that is no tap area does nothing.
    for (int r = 0; r <= constants.rows; ++r)
        for (int c = 0; c <= constants.columns; ++c) {
            if (auto* area = WallTapArea({r, c, false}); area && &area->gameObject() == &object) {
                OnTopWallTapAreaTapped(r, c);
                return;
            }
            if (auto* area = WallTapArea({r, c, true}); area && &area->gameObject() == &object) {
                OnLeftWallTapAreaTapped(r, c);
                return;
            }
        }
}

} // namespace Quorrel::Frolix::Games::Squares
