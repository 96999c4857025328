/*
 * Joins the board rules to the scene. CreateField builds the cells and their positions, CreateGame
 * makes the board for the seats, and both touches and bot moves go through TapSection to
 * PlaceDotOnTile, which updates the board first and the scene after it. _markRenders,
 * _placedPieces and _positions share the index from Index(), so constants.rows and
 * constants.columns must not change once the field exists. Without a _board, taps and bot moves do
 * nothing.
 */
#include "games/table/tictactoe/TicTacToe.h"

#include <fmt/format.h>

#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "games/table/TableGrid.h"
#include "games/table/tictactoe/TicTacToeBot.h"

namespace Quorrel::Frolix::Games::TicTacToe {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;
using engine::Tween;

namespace {
constexpr float kFadeIn = 0.25f;
constexpr float kScoreTween = 0.1f;

// The entry for a seat index; the last one stands in for a list shorter than the seats.
template <class T> T ForSeat(const std::vector<T>& list, int seat, T fallback) {
    // A list of two entries gives seat 3 the entry at min(3, 1) = 1. The fallback serves an empty
    // list only, and seat must not be negative.
    if (list.empty()) return fallback;
    return list[std::size_t(std::min(seat, int(list.size()) - 1))];
}
} // namespace

engine::Vec2 TicTacToe::CellPosition(int row, int column) const {
    const TableGrid::Grid grid{constants.rows, constants.columns, constants.distance, constants.distance,
                               constants.fieldYCenter};
    return TableGrid::CellPosition(grid, row, column);
}

engine::SpriteRenderer* TicTacToe::Squad(int row, int column) const {
    // The column has to be checked before Index: with 7 columns, (0, 7) would give 7, which is the
    // cell (1, 0).
    if (row < 0 || row >= constants.rows || column < 0 || column >= constants.columns) return nullptr;
    const std::size_t i = Index(row, column);
    return i < _markRenders.size() ? _markRenders[i].Get() : nullptr;
}

engine::SpriteRenderer* TicTacToe::Piece(int row, int column) const {
    if (row < 0 || row >= constants.rows || column < 0 || column >= constants.columns) return nullptr;
    const std::size_t i = Index(row, column);
    // Null also for a cell inside the board that has no piece yet, so callers must test the
    // result.
    return i < _placedPieces.size() ? _placedPieces[i].Get() : nullptr;
}

// False without a board, so bad data does not count as an ended game here; StartGame ends that
// match itself.
bool TicTacToe::GameEnded() { return _board && _board->GameEnded(); }

void TicTacToe::CreateField() {
    _markRenders.clear();
    _placedPieces.clear();
    _positions.clear();
    _dataError.clear();
    if (constants.rows <= 0 || constants.columns <= 0) {
        _dataError = fmt::format("TicTacToe: a board of {}x{} holds no cell", constants.rows, constants.columns);
        engine::Log::Error(_dataError);
        return;
    }
    const std::size_t cells = std::size_t(constants.rows * constants.columns);
    _markRenders.resize(cells);
    _placedPieces.resize(cells);
    _positions.resize(cells);
    for (int row = 0; row < constants.rows; ++row)
        for (int column = 0; column < constants.columns; ++column) {
            const engine::Vec2 p = CellPosition(row, column);
            // Stored before the cell is made, so pieces and bot moves have a position even where
            // no cell sprite was created.
            _positions[Index(row, column)] = p;
            auto* cell = squad ? squad(squadParent.Get()) : nullptr;
            if (!cell) continue;
            auto& t = cell->transform();
            cell->gameObject().SetName(fmt::format("Squad row{}-{}", row, column));
            t.SetPosition({p.x, p.y, 0});
            // Multiplies the scale the cell came with, so a sprite made at 0.5 with
            // constants.scale 2 ends at 1.
            t.SetLocalScale(t.localScale() * constants.scale);
            _markRenders[Index(row, column)] = cell;
        }
}

void TicTacToe::CreateGame() {
    TurnTable::CreateGame();
    _board.reset();
    // The board constructor throws on a bad size or on a seat count outside 1 to 4, so these cases
    // leave _board empty instead.
    if (!_dataError.empty() || SeatCount() == 0 || SeatCount() > 4) return;
    // The same range that the board constructor refuses with an exception; checked here, it
    // becomes a logged error and a match that StartGame ends.
    if (constants.NO_OWNER >= 0 && constants.NO_OWNER <= 3) {
        _dataError = fmt::format("TicTacToe: the no-owner value {} is a seat index", constants.NO_OWNER);
        engine::Log::Error(_dataError);
        return;
    }
    const int seats = SeatCount();
    // Short lists are reported but do not stop the game, because ForSeat supplies a value for each
    // seat.
    if (int(constants.sprites.size()) < seats || int(constants.colors.size()) < seats ||
        int(constants.scales.size()) < seats)
        engine::Log::Error(fmt::format("TicTacToe: symbols, tints and scales are needed for {} seats; the last "
                                       "entry stands in for the missing ones",
                                       seats));
    _board.emplace(constants.rows, constants.columns, seats, constants.NO_OWNER);
}

void TicTacToe::StartGame() {
    TurnTable::StartGame();
    // Data that cannot make a game: the match ends at once, every seat tied.
    if (!_board) EndGame(1);
}

void TicTacToe::TouchObject(engine::GameObject& object) {
    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    for (int row = 0; row < constants.rows; ++row)
        for (int column = 0; column < constants.columns; ++column)
            if (Squad(row, column) == renderer) {
                TapSection(row, column);
                return;
            }
}

void TicTacToe::TapSection(int row, int column) {
    // Bot moves pass these checks too, at the moment of the tap rather than when the cell was
    // chosen.
    if (!_board || !ValidSeat(_current) || !_board->IsFree(row, column)) return;
    PlaceDotOnTile(row, column);
}

void TicTacToe::PlaceDotOnTile(int row, int column) {
    const int seat = _current;
    // The board decides first; a refused move returns before any object is created, so board and
    // scene stay in step.
    const auto placed = _board->Place(row, column, seat);
    if (!placed.placed) return;

    const engine::Vec2 p = _positions[Index(row, column)];
    auto* go = engine::GameObject::Create(fmt::format("TicTacToe_{} row{}-column{}", seat, row, column),
                                          symbolParent.Get());
    go->transform().SetPosition({p.x, p.y, 0});
    go->transform().SetLocalScale(go->transform().localScale() * ForSeat(constants.scales, seat, 1.f));
    auto* piece = go->AddComponent<engine::SpriteRenderer>();
    piece->SetSpriteName(ForSeat(constants.sprites, seat, std::string("shape/circle")));
    // The colour comes from the seat's player, while symbol and scale come from its place in the
    // turn order. Alpha starts at 0 for the fade to 1 below.
    engine::Color colour = General::Enums::Global::ColorOf(SeatAt(seat).player);
    colour.a = 0;
    piece->color = colour;
    piece->sortingOrder = 3;
    Tween::Fade(piece, 1, kFadeIn).SetLink(go);
    // Must be stored before Match, which finds pieces through Piece(); otherwise the new piece
    // would be missing from its own line's punch.
    _placedPieces[Index(row, column)] = piece;

    if (placed.points > 0) {
        Match(placed.line, seat);
        // Copied from the board's total rather than added up here, so the two scores cannot drift
        // apart.
        SeatAt(seat).score = _board->Score(seat);
        SetFlagCount(seat, SeatAt(seat).score);
        SoundOneShot::Play(SoundType::Good, 1, 0.1f);
        VibrationManager::Play(VibrationType::Good);
    } else {
        VibrationManager::Play(VibrationType::Tap);
    }
    SoundOneShot::Play(SoundType::Pencil, 1, 0);
    // Last, so that the board, the seat's score and the flag already show this move when the turn
    // logic runs.
    AfterMove();
}

void TicTacToe::Match(const std::vector<Tile>& goods, int seat) {
    // Looked up once for the whole line; with no colours set the cells turn white.
    const engine::Color tint = ForSeat(constants.colors, seat, engine::Color{1, 1, 1, 1});
    for (const Tile& t : goods) {
        if (auto* piece = Piece(t.row, t.column))
            Tween::PunchScale(&piece->transform(), constants.punch, kScoreTween, 6, 0.5f).SetLink(&piece->gameObject());
        if (auto* cell = Squad(t.row, t.column))
            Tween::Color(cell, tint, kScoreTween).SetLink(&cell->gameObject());
    }
}

std::optional<TurnTable::BotMove> TicTacToe::ChooseBotMove() {
    if (!_board || !ValidSeat(_current)) return std::nullopt;
    const std::optional<Tile> tile = TicTacToeBot::ChooseCell(*_board, _current, Difficulty(), _rng);
    if (!tile) return std::nullopt;
    // The tap may run after this call has returned, so the callback tests the reference before
    // using the level.
    engine::Ref<TicTacToe> self(this);
    const Tile chosen = *tile;
    return BotMove{_positions[Index(chosen.row, chosen.column)], [self, chosen] {
                       if (self) self->TapSection(chosen.row, chosen.column);
                   }};
}

} // namespace Quorrel::Frolix::Games::TicTacToe
