/*
 * Picks a card for a bot seat by reading the board, without changing it. ChooseCard first draws a
 * random turnable card as its fallback, then lets the difficulty decide whether the known partner
 * or a never-seen card replaces it. What the bot "remembers" is the board's Flipped list, which
 * all seats' taps feed.
 */
#include "games/table/memory/MemoryBot.h"

#include <vector>

namespace Quorrel::Frolix::Games::Memory::MemoryBot {

namespace {

int Roll(engine::XorShift32& rng) { return rng.Range(0, 10); }

std::optional<int> NeverSeen(const MemoryBoard& board, engine::XorShift32& rng) {
    std::vector<int> cards;
    for (int i = 0; i < board.Count(); ++i)
        if (board.IsClosed(i) && !board.IsFlipped(i))
            cards.push_back(i);
    if (cards.empty())
        return std::nullopt;
    return cards[std::size_t(rng.Range(0, int(cards.size())))];
}

} // namespace

// The turned card is itself in Flipped, hence the idx != open test. A match found here is still
// closed, since matched cards leave play together.
std::optional<int> Partner(const MemoryBoard& board) {
    if (board.Active().size() != 1)
        return std::nullopt;
    const int open = board.Active()[0];
    for (int idx : board.Flipped())
        if (idx != open && board.Face(idx) == board.Face(open))
            return idx;
    return std::nullopt;
}

std::optional<int> ChooseCard(const MemoryBoard& board, int difficulty, engine::XorShift32& rng) {
    std::vector<int> closed;
    for (int i = 0; i < board.Count(); ++i)
        if (board.CanTap(i))
            closed.push_back(i);
    if (closed.empty())
        return std::nullopt;
    // Drawn before the difficulty is looked at, so this draw is used up even when another card is
    // chosen.
    const int random = closed[std::size_t(rng.Range(0, int(closed.size())))];
    // A roll of at least keepBelow swaps the random card for a never-seen one.
    auto neverSeenFrom = [&](int keepBelow) -> int {
        if (Roll(rng) < keepBelow)
            return random;
        return NeverSeen(board, rng).value_or(random);
    };
    const bool second = board.Active().size() == 1;
    const std::optional<int> partner = second ? Partner(board) : std::nullopt;
    switch (difficulty) {
    case 1:
        // Roll stands before partner in the test, so a second pick uses up a roll even with no
        // partner known.
        if (second && Roll(rng) == 9 && partner)
            return *partner;
        return neverSeenFrom(7);
    case 2:
        if (second && Roll(rng) >= 7 && partner)
            return *partner;
        return neverSeenFrom(5);
    case 3:
        if (!second) {
            Roll(rng); // the look for a known pair, which never finds one
            return NeverSeen(board, rng).value_or(random);
        }
        // Two separate rolls: 10 % succeed on the first, and half of the other 90 % on the second,
        // giving 10 + 45 = 55 %.
        if (Roll(rng) == 9 && partner)
            return *partner;
        if (Roll(rng) <= 4 || !partner)
            return NeverSeen(board, rng).value_or(random);
        return *partner;
    default:
        return random;
    }
}

} // namespace Quorrel::Frolix::Games::Memory::MemoryBot
