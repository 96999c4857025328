#pragma once
// The Memory bot's choice of a card, by difficulty (Easy 1, Medium 2, Hard 3). With the
// partner of its first card seen, it takes it on its second pick 10 %, 30 % or 55 % of the
// time, besides luck; otherwise it leans to cards it has never seen.
#include <optional>

#include "engine/base/XorShift32.h"
#include "games/table/memory/MemoryBoard.h"

namespace Quorrel::Frolix::Games::Memory::MemoryBot {

// With one card turned: the first seen card (in the order first seen) with its face, other than it.
std::optional<int> Partner(const MemoryBoard& board);

// None only when no card can be turned.
std::optional<int> ChooseCard(const MemoryBoard& board, int difficulty, engine::XorShift32& rng);

} // namespace Quorrel::Frolix::Games::Memory::MemoryBot
