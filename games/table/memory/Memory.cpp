/*
 * Deals the cards and carries each tap from the board model to the screen and on to the next turn.
 * TapCard, used by touches and bots alike, asks the board at once, keeps the answer in _pending
 * and starts the flip; when the flip calls back, Matching resolves that answer through Logic or
 * EndGame. Card i, face i and the board's index i mean the same card throughout. CreateGame makes
 * the board from the dealt faces, so CreateCards has to have run by then.
 */
#include "games/table/memory/Memory.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "games/table/TableGrid.h"
#include "games/table/memory/MemoryBot.h"

namespace Quorrel::Frolix::Games::Memory {

Card* Memory::CardAt(int idx) const {
    if (idx < 0 || idx >= CardCount()) return nullptr;
    return _cards[std::size_t(idx)].Get();
}

bool Memory::GameEnded() { return _board && _board->GameEnded(); }

void Memory::BuildBoard() { CreateCards(); }

void Memory::CreateCards() {
    _cards.clear();
    _faces.clear();
    _board.reset();
    _pending.reset();
    _dataError = CheckCardData(constants.rows, constants.columns, sprites);
    if (!_dataError.empty()) {
        engine::Log::Error(_dataError);
        return;
    }
    std::vector<int> faces = ChooseFaces(constants.rows, constants.columns, int(sprites.size()), _rng);
    const TableGrid::Grid grid{constants.rows, constants.columns, constants.distanceX, constants.distanceY,
                               constants.fieldYCenter};
    for (int row = 0; row < constants.rows; ++row)
        for (int column = 0; column < constants.columns; ++column) {
            // Cells are numbered row by row: with 5 columns, row 2, column 3 gets 2 * 5 + 3 = 13.
            // The number picks the face and becomes the card's index, so the order of these loops
            // must match the order of _cards.
            const int n = int(_cards.size());
            Card* c = card ? card(cardParent.Get()) : nullptr;
            if (!c) {
                _dataError = "Memory: the card template made no card";
                engine::Log::Error(_dataError);
                // _faces is still empty here, as it is filled after the last card, so CreateGame
                // makes no board and StartGame ends the match.
                _cards.clear();
                return;
            }
            auto& t = c->transform();
            const engine::Vec2 p = TableGrid::CellPosition(grid, row, column);
            t.SetPosition({p.x, p.y, 0});
            t.SetLocalScale(t.localScale() * constants.scale);
            c->Fill(sprites[std::size_t(faces[std::size_t(n)])]);
            c->SetIdx(n);
            _cards.emplace_back(c);
        }
    _faces = std::move(faces);
}

void Memory::CreateGame() {
    TurnTable::CreateGame();
    // The board model counts pairs per seat: it is made once the seats are known.
    _board.reset();
    // The board is made for 1 to 4 seats; with any other count it stays empty, and taps and bot
    // moves do nothing.
    if (!_faces.empty() && SeatCount() > 0 && SeatCount() <= 4) _board.emplace(_faces, SeatCount());
}

void Memory::StartGame() {
    TurnTable::StartGame();
    // Data that cannot make a game that ends: the match ends at once, every seat tied.
    if (!_board || SeatCount() == 0) EndGame(1);
}

void Memory::TouchObject(engine::GameObject& object) {
    auto* c = object.GetComponent<Card>();
    // The index alone is not enough: the card must be the very one this level holds there. An
    // undealt card has index -1, for which CardAt gives null.
    if (!c || !_board || CardAt(c->Idx()) != c) return;
    if (_board->IsOpened(c->Idx()) || _board->IsActive(c->Idx())) return;
    TapCard(c->Idx());
}

void Memory::TapCard(int idx) {
    if (!_board || !ValidSeat(_current)) return;
    Card* c = CardAt(idx);
    if (!c || !_board->CanTap(idx)) return;
    // The seat is kept with the result, so the score goes to whoever tapped, whatever _current is
    // when the card has turned.
    Pending pending{_board->Tap(idx, _current), _current};
    if (pending.result.outcome == MemoryBoard::Outcome::Refused) return;
    _pending = pending;
    // Both _pending and the count must be in place before Flip, because its callback reads them.
    Matching(1, true);
    engine::Ref<Memory> self(this);
    c->Flip([self] {
        if (self) self->Matching(1, false);
    });
}

void Memory::Matching(int count, bool positive) {
    _matchCount += positive ? count : -count;
    // A tap takes the count from 0 to 1 and returns here; the flip's callback takes it back to 0
    // and goes on to resolve the tap.
    if (_matchCount > 0 || !_pending) return;
    // Copied and cleared before resolving, so a tap made from within Logic can store its own
    // result without this one wiping it.
    const Pending pending = *_pending;
    _pending.reset();
    if (pending.result.outcome == MemoryBoard::Outcome::FirstCard) {
        Logic(true);
        return;
    }
    GoodPairs(pending);
}

void Memory::GoodPairs(const Pending& pending) {
    Card* first = CardAt(pending.result.first);
    Card* second = CardAt(pending.result.second);
    if (pending.result.outcome == MemoryBoard::Outcome::Pair) {
        if (first) first->Open();
        if (second) second->Open();
        if (ValidSeat(pending.seat)) {
            // The board has already counted the pair, so its total is copied, not added to.
            SeatAt(pending.seat).score = _board->Score(pending.seat);
            SetFlagCount(pending.seat, SeatAt(pending.seat).score);
        }
        if (GameEnded()) EndGame(1);
        else Logic(true);
        return;
    }
    // The turn passes at once, while both cards are still turning back.
    if (first) first->UnFlip(nullptr);
    // Neither UnFlip touches _matchCount, so no resolution waits for these cards. If one is tapped
    // again early, Card::Begin completes its turn back first.
    if (second) second->UnFlip(nullptr);
    Logic(false);
}

std::optional<TurnTable::BotMove> Memory::ChooseBotMove() {
    if (!_board) return std::nullopt;
    const std::optional<int> idx = MemoryBot::ChooseCard(*_board, Difficulty(), _rng);
    Card* c = idx ? CardAt(*idx) : nullptr;
    if (!c) return std::nullopt;
    engine::Ref<Memory> self(this);
    // The move keeps the index, not the card, and TapCard checks it again when the move is carried
    // out.
    const int chosen = *idx;
    return BotMove{c->transform().position().xy(), [self, chosen] {
                       if (self) self->TapCard(chosen);
                   }};
}

} // namespace Quorrel::Frolix::Games::Memory
