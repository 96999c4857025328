/*
 * Plays a match on screen on top of a board model that settles each move in advance. TapSection
 * hands a tap to CollapseBoard::Tap and keeps the answer in _move, then replays it: AddDot shows
 * the dots, Explosion sends chips to the neighbours, Drop and Land settle each one, and Land may
 * lead back to AddDot for the next burst. Chip animations hold _matchCount through Matching; when
 * it falls to zero, MoveOver copies the model into the seats and ends the match or goes on to the
 * next turn. _move, _mover and _triggers must stay unchanged until the last callback has run.
 */
#include "games/table/collapse/Collapse.h"

#include <algorithm>

#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "games/table/TableGrid.h"
#include "games/table/collapse/CollapseBot.h"
#include "ui/game/ScreenGame.h"

namespace Quorrel::Frolix::Games::Collapse {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;

namespace {
// Taps, landings and bursts recolour a cell without delay over 0.1; a turn change waits 0.25 first
// and then takes 0.125.
constexpr float kFadeSquad = 0.1f;
constexpr float kRefreshDelay = 0.25f;
constexpr float kRefresh = 0.125f;
constexpr float kVoiceNoMin = 0.55f;
constexpr float kVoiceNoMax = 0.95f;

void TapFeedback() {
    SoundOneShot::Play(SoundType::Tap, 1, 0);
    VibrationManager::Play(VibrationType::Tap);
}
} // namespace

// --- Board ---

engine::Vec2 Collapse::CellPosition(int row, int column) const {
    const TableGrid::Grid grid{constants.rows, constants.columns, constants.distance, constants.distance,
                               constants.fieldYCenter};
    return TableGrid::CellPosition(grid, row, column);
}

// Row and column are checked apart because the flat index alone would accept column 7 of a
// seven-wide row as column 0 of the next.
engine::SpriteRenderer* Collapse::Squad(int row, int column) const {
    if (row < 0 || row >= constants.rows || column < 0 || column >= constants.columns) return nullptr;
    return _squads[std::size_t(row * constants.columns + column)].Get();
}

const Chip* Collapse::ChipAt(int row, int column) const {
    if (row < 0 || row >= constants.rows || column < 0 || column >= constants.columns) return nullptr;
    return _sections[std::size_t(row * constants.columns + column)].chip.Get();
}

int Collapse::ActiveChips() const {
    int n = 0;
    for (const auto& c : _chips)
        if (const auto* pooled = c.Get(); pooled && pooled->Activated()) ++n;
    return n;
}

void Collapse::BuildBoard() {
    CreateField();
    CreatePool();
}

void Collapse::CreateField() {
    _squads.assign(std::size_t(constants.rows * constants.columns), {});
    // Sized before the loop, since At() indexes _sections without a check.
    _sections.assign(_squads.size(), {});
    for (int r = 0; r < constants.rows; ++r)
        for (int c = 0; c < constants.columns; ++c) {
            const engine::Vec2 p = CellPosition(r, c);
            Section& s = At({r, c});
            // The position is stored ahead of the squad checks, so chips know where to go even
            // when a cell has no sprite.
            s.position = p;
            if (!squad) continue;
            auto* cell = squad(squadParent.Get());
            if (!cell) continue;
            auto& t = cell->transform();
            t.SetPosition({p.x, p.y, 0});
            t.SetLocalEulerAngles({});
            t.SetLocalScale(t.localScale() * constants.scale);
            cell->color = constants.normal;
            _squads[std::size_t(r * constants.columns + c)] = cell;
        }
}

void Collapse::CreatePool() {
    _chips.clear();
    // One chip per cell covers a board at rest; GetChip makes more when flying chips come on top.
    for (int i = 0; i < constants.rows * constants.columns; ++i)
        if (Chip* made = chip ? chip(chipParent.Get()) : nullptr) {
            made->Init();
            _chips.emplace_back(made);
        }
}

// Nothing is reserved here: until Activated() turns true, a second call can return the same chip,
// so show or fly it before asking again.
Chip* Collapse::GetChip() {
    for (auto& c : _chips)
        if (auto* pooled = c.Get(); pooled && !pooled->Activated()) return pooled;
    Chip* made = chip ? chip(chipParent.Get()) : nullptr;
    if (!made) return nullptr;
    made->Init();
    _chips.emplace_back(made);
    return made;
}

engine::Color Collapse::SeatColour(int seat) const {
    if (!ValidSeat(seat)) return engine::Color::White();
    return General::Enums::Global::ColorOf(SeatAt(seat).player);
}

// --- Seats ---

void Collapse::CreateGame() {
    TurnTable::CreateGame();
    _board.reset();
    // The model throws on a seat count of zero, so such a game has no board, and the methods that
    // need one test _board first.
    if (SeatCount() > 0) _board.emplace(constants.rows, constants.columns, SeatCount(), constants.NO_OWNER);
    _shown.assign(std::size_t(SeatCount()), 0);
}

// Without a board each seat counts as in play, while GameEnded reports the match as over.
bool Collapse::SeatInPlay(int index) const { return !_board || _board->Seat(index).InPlay(); }

void Collapse::SyncSeats() {
    if (!_board) return;
    for (int i = 0; i < SeatCount(); ++i) {
        auto& seat = SeatAs<CollapsePlayer>(i);
        const CollapseSeat& m = _board->Seat(i);
        seat.started = m.started;
        seat.score = m.score;
        seat.maxScore = m.maxScore;
        seat.rank = m.rank;
        // After a full replay ShowCount should already have brought _shown to the model's score;
        // this settles what differs, such as the scores that the model's Skip() sets to zero.
        if (_shown[std::size_t(i)] != m.score) {
            _shown[std::size_t(i)] = m.score;
            SetFlagCount(i, m.score);
        }
    }
}

// The cast holds because MakeSeat creates each seat as a CollapsePlayer.
int Collapse::ResultValue(const TurnTableSeat& seat) const { return static_cast<const CollapsePlayer&>(seat).maxScore; }

bool Collapse::GameEnded() { return !_board || _board->GameEnded(); }

bool Collapse::CanSkip() {
    if (!_board) return false;
    std::vector<bool> bots;
    for (int i = 0; i < SeatCount(); ++i) bots.push_back(IsBot(i));
    return _board->CanSkip(bots);
}

// Leaves only a mark and does not touch the model, so a chain that is still playing can finish
// before TurnBegins acts on it.
void Collapse::SkipGame() {
    if (!_gameStarted || IsEnded()) return;
    _skipped = true;
}

void Collapse::Skip() {
    if (_board) _board->Skip();
    // The ranks just given by the model must reach the seats before the match ends, because a
    // seat's Score() returns its rank.
    SyncSeats();
    EndGame(0.1f);
}

// --- Turns ---

bool Collapse::TurnBegins() {
    // The skip ends the match at the next turn, before it passes.
    if (!_skipped) return true;
    Skip();
    return false;
}

void Collapse::TurnPassed() { RefreshSquads(); }

void Collapse::RefreshSquads() {
    if (!_board) return;
    for (int r = 0; r < constants.rows; ++r)
        for (int c = 0; c < constants.columns; ++c) {
            auto* cell = Squad(r, c);
            if (!cell) continue;
            const bool own = _board->At(r, c).owner == _current;
            // Foreign and free cells already at the normal colour need no tween; one caught
            // halfway through a fade differs from it and is still brought back.
            if (!own && cell->color == constants.normal) continue;
            engine::Tween::Color(cell, own ? constants.selected : constants.normal, kRefresh)
                .SetDelay(kRefreshDelay)
                .SetLink(&cell->gameObject());
        }
}

void Collapse::FadeSquad(Tile at, bool on) {
    if (auto* cell = Squad(at.row, at.column))
        engine::Tween::Color(cell, on ? constants.selected : constants.normal, kFadeSquad).SetLink(&cell->gameObject());
}

std::optional<TurnTable::BotMove> Collapse::ChooseBotMove() {
    if (!_board || !ValidSeat(_current)) return std::nullopt;
    const std::optional<Tile> tile = CollapseBot::ChooseCell(*_board, _current, Difficulty(), _rng);
    // The move runs later, so it holds a Ref and tests it instead of relying on a bare this.
    engine::Ref<Collapse> self(this);
    if (!tile) {
        // No legal cell (a full board before the first chip): the turn goes on without a move.
        return BotMove{CellPosition(constants.rows / 2, constants.columns / 2), [self] {
                           if (self) self->MoveOver();
                       }};
    }
    const Tile t = *tile;
    return BotMove{At(t).position, [self, t] {
                       if (self) self->TapSection(t.row, t.column);
                   }};
}

void Collapse::TouchObject(engine::GameObject& object) {
    for (int r = 0; r < constants.rows; ++r)
        for (int c = 0; c < constants.columns; ++c)
            if (auto* cell = Squad(r, c); cell && &cell->gameObject() == &object) {
                TapSection(r, c);
                return;
            }
}

// --- A move and its replay ---

void Collapse::TapSection(int row, int column) {
    // The refusal comes before _mover and _move are written, so a refused tap changes nothing.
    if (!_board || !ValidSeat(_current) || !_board->CanTap(_current, row, column)) return;
    _mover = _current;
    _move = _board->Tap(_mover, row, column);
    // Which burst each landing starts: the model runs the chain breadth first, in this order.
    _triggers.assign(_move.bursts.size(), {});
    // The tapped cell's own burst is number 0, so landings count from 1. If the second and fourth
    // landings of burst 0 reach four dots they get 1 and 2, and the first to do so in burst 1 gets
    // 3. This must match the order in which Tap queues its cells.
    int next = _move.firstChip || _move.dots < CollapseBoard::kBurst ? 0 : 1;
    for (std::size_t k = 0; k < _move.bursts.size(); ++k)
        for (const Landing& l : _move.bursts[k].landings)
            _triggers[k].push_back(l.dots >= CollapseBoard::kBurst ? next++ : -1);

    // Held for the whole replay, so a callback that ends at once cannot close the move early.
    Matching(1, true);
    const Tile at{row, column};
    if (_move.firstChip) {
        NewChip(at, true);
    } else {
        AddDot(at, _move.dots, _move.dots >= CollapseBoard::kBurst ? 0 : -1);
    }
    TapFeedback();
    Matching(1, false);
}

// Works by steps because the model already holds the scores from the end of the chain, too early
// for the flags.
void Collapse::ShowCount(int seat, int delta) {
    if (seat < 0 || seat >= int(_shown.size())) return;
    _shown[std::size_t(seat)] += delta;
    SetFlagCount(seat, _shown[std::size_t(seat)]);
}

void Collapse::NewChip(Tile at, bool firstChip) {
    FadeSquad(at, true);
    ShowCount(_mover, 1);
    Section& s = At(at);
    Chip* made = GetChip();
    s.chip = made;
    if (!made) return;
    const engine::Color colour = SeatColour(_mover);
    engine::Ref<Collapse> self(this);
    // Each animation takes its own hold before it starts; a first chip takes two, one for
    // appearing and one for its three dots.
    Matching(1, true);
    made->Show(s.position, colour, [self](bool) {
        if (self) self->Matching(1, false);
    });
    if (!firstChip) return;
    Matching(1, true);
    made->Score(CollapseBoard::kFirstChipDots, colour, [self](bool) {
        if (self) self->Matching(1, false);
    });
}

void Collapse::AddDot(Tile at, int dots, int burst) {
    Section& s = At(at);
    Chip* own = s.chip.Get();
    const engine::Color colour = SeatColour(_mover);
    engine::Ref<Collapse> self(this);
    if (dots > CollapseBoard::kBurst) {
        engine::Log::Errorf("Bad score is {} for ({}, {})!", dots, s.position.x, s.position.y);
        return;
    }
    if (dots < CollapseBoard::kBurst) {
        if (!own) return;
        Matching(1, true);
        own->Score(dots, colour, [self](bool) {
            if (self) self->Matching(1, false);
        });
        return;
    }
    // Four dots: the cell is free at once and the chip bursts when its dots are shown.
    s.chip.Reset();
    ShowCount(_mover, -1);
    // This hold is handed on to Explosion, which releases it on each of its paths, so it is taken
    // even when there is no chip to show.
    Matching(1, true);
    engine::Ref<Chip> exploded(own);
    if (!own) {
        Explosion(burst, exploded);
        return;
    }
    own->Score(dots, colour, [self, burst, exploded](bool) {
        if (self) self->Explosion(burst, exploded);
    });
}

// Entered with one hold from AddDot. It is released after the loop, once each flight has its own;
// released earlier, the count could reach zero and pass the turn in mid-chain.
void Collapse::Explosion(int burst, engine::Ref<Chip> exploded) {
    if (auto* c = exploded.Get()) c->Hide();
    if (burst < 0 || burst >= int(_move.bursts.size())) {
        Matching(1, false);
        return;
    }
    const Burst& b = _move.bursts[std::size_t(burst)];
    const Section& from = At(b.at);
    // Another burst may have put a new chip here while the four dots were being shown; the cell
    // then stays lit.
    if (!from.chip) FadeSquad(b.at, false);
    const engine::Color colour = SeatColour(_mover);
    engine::Ref<Collapse> self(this);
    for (int j = 0; j < int(b.landings.size()); ++j) {
        const Tile to = b.landings[std::size_t(j)].to;
        Chip* flyer = GetChip();
        Matching(1, true);
        // Without a chip to fly the landing happens at once, and Drop releases the hold taken just
        // above.
        if (!flyer) {
            Drop(burst, j, {});
            continue;
        }
        const auto rotation = to.row == b.at.row ? Chip::FlyRotation::Horizontal : Chip::FlyRotation::Vertical;
        engine::Ref<Chip> ref(flyer);
        flyer->Fly(from.position, At(to).position, colour, rotation, [self, burst, j, ref](bool) {
            if (self) self->Drop(burst, j, ref);
        });
    }
    Matching(1, false);
    SoundOneShot::Play(SoundType::Flip, 1, 0);
}

void Collapse::Drop(int burst, int landing, engine::Ref<Chip> chipFly) {
    if (auto* c = chipFly.Get()) c->Hide();
    // Landing comes before the release, so that whatever it starts is already counted.
    Land(burst, landing);
    Matching(1, false);
}

void Collapse::Land(int burst, int landing) {
    const Landing& l = _move.bursts[std::size_t(burst)].landings[std::size_t(landing)];
    if (l.newChip) {
        NewChip(l.to, false);
        return;
    }
    FadeSquad(l.to, true);
    if (l.capturedFrom != constants.NO_OWNER && l.capturedFrom != _mover) {
        ShowCount(l.capturedFrom, -1);
        // seatsOut covers the whole chain, so the shown count picks the right moment: a seat
        // losing its last two cells goes from 2 to 1 silently, and from 1 to 0 with the sound.
        const bool out = std::find(_move.seatsOut.begin(), _move.seatsOut.end(), l.capturedFrom) != _move.seatsOut.end();
        if (out && _shown[std::size_t(l.capturedFrom)] == 0) {
            SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(kVoiceNoMin, kVoiceNoMax), 0);
            VibrationManager::Play(VibrationType::Tap);
        }
        ShowCount(_mover, 1);
    }
    // The captured chip stays in its section and is given the mover's colour along with the new
    // dots.
    AddDot(l.to, l.dots, _triggers[std::size_t(burst)][std::size_t(landing)]);
}

void Collapse::Matching(int count, bool positive) {
    _matchCount += positive ? count : -count;
    if (_matchCount > 0) return;
    MoveOver();
}

void Collapse::MoveOver() {
    // A bot without a legal cell comes straight here with no hold taken, so the count is set and
    // not assumed.
    _matchCount = 0;
    SyncSeats();
    if (!_gameStarted || IsEnded()) return;
    if (GameEnded()) {
        EndGame(1);
        return;
    }
    // Asked after each move, since the last person may just have gone out.
    if (CanSkip())
        if (auto* screen = GetScreenGame()) screen->ShowSkip();
    Logic(false);
}

} // namespace Quorrel::Frolix::Games::Collapse
