#pragma once
// The rules of the Cosmos board with no scene behind them: which platforms a move walks and
// where it ends, what each die face does, the deck of die cards, the next trap, who a trap
// kills, the final keys, the bot's choice, and the repair of a loaded board state.
#include <functional>
#include <string>
#include <vector>

#include "core/Difficult.h"
#include "core/Puzzle.h"

namespace Quorrel::Frolix::Puzzles::Cosmos {

using General::Enums::Difficult;

enum class MoveAction : int { One = 0, Two = 1, Three = 2, Broke = 3 };

struct StepsCount {
    int steps = 1;  // a die face, 1-6
    int count = 0;  // cards of that face in the deck
};

namespace CosmosRules {

// `occupied[n]` tells whether platform n (1..M, the ship M) holds a cosmonaut; index 0 is the
// asteroid. The platforms a move from `position` walks, occupied ones hopped over, up to the one
// where the count of free platforms reaches `steps`; a count that runs past the ship ends in it.
// Empty for no steps or from the ship.
std::vector<int> Path(int position, int steps, const std::vector<bool>& occupied);
// The path's last platform; 0 for none.
int Target(int position, int steps, const std::vector<bool>& occupied);

MoveAction ActionFromSteps(int steps);
// Free platforms a move goes: 1, 2 or 3; 0 for a trap change.
int StepsOf(MoveAction action);

// One pass of the deck, unshuffled, in the recipe's order. A recipe without a card (or with a
// face outside 1-6, which is left out) gives one card per face and a problem.
std::vector<int> Deck(const std::vector<StepsCount>& recipe, std::string* problem = nullptr);

// What keeps the trap sequence from working on this difficulty: an empty sequence, numbers
// that name no broken platform, or, on Medium and Hard, fewer than two distinct traps.
std::vector<std::string> SequenceProblems(const std::vector<int>& sequence, const std::vector<int>& broken,
                                          Difficult difficulty);

// The next open trap (0: none). Easy walks `sequence` from `round` (advanced by one; any
// integer, a negative one read as its non-negative remainder). Medium and Hard draw among the
// entries other than `previous` and 0 with `draw(count)` in 0..count-1; no candidate opens none.
int NextOpenPlatform(Difficult difficulty, const std::vector<int>& sequence, int& round, int previous,
                     const std::function<int(int)>& draw);

// The cosmonaut a trap opening on `platform` kills: the first living one standing there; -1.
int Victim(const std::vector<General::Common::PuzzleHaresAndCarrots::Character*>& characters, int platform);

// The final standing's keys: the win, then the best living position.
std::vector<int> RankKeys(bool win, const std::vector<General::Common::PuzzleHaresAndCarrots::Character>& characters);

// The bot's choice. `lands` tells for the selected cosmonaut (first) and the seat's other living
// ones (in list order) whether its move ends in the open trap. `shown` are the others it
// selects in turn, each for a look; `mover` is the index in `lands` of the one that moves.
struct BotChoice {
    std::vector<int> shown;
    int mover = 0;
};
BotChoice ChooseCosmonaut(Difficult difficulty, const std::vector<bool>& lands);

// Puts a loaded board state right for a board of `platforms` platforms whose broken ones are
// `broken`, and says what it changed: a position outside 0..M and a second living cosmonaut on
// one platform go back to the asteroid, a dead one stands nowhere, an open trap that is not a
// broken platform closes, a negative sequence position takes its non-negative remainder.
std::vector<std::string> Repair(General::Common::PuzzleHaresAndCarrots& state, int platforms,
                                const std::vector<int>& broken, int sequenceLength);

} // namespace CosmosRules

} // namespace Quorrel::Frolix::Puzzles::Cosmos
