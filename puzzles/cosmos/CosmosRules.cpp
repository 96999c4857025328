/*
 * Works out moves, cards, traps and standings from plain values and keeps no state of its own. A
 * die face goes through ActionFromSteps and StepsOf to a step count, which Path and Target turn
 * into platforms. Platform numbers start at 1, leaving 0 free to mean the asteroid, no trap or no
 * move. Chance enters only through the draw function that the caller passes, and only the round
 * counter and the state given to Repair are changed in place.
 */
#include "puzzles/cosmos/CosmosRules.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace Quorrel::Frolix::Puzzles::Cosmos::CosmosRules {

using Character = General::Common::PuzzleHaresAndCarrots::Character;

std::vector<int> Path(int position, int steps, const std::vector<bool>& occupied) {
    std::vector<int> path;
    const int last = int(occupied.size()) - 1;
    if (steps <= 0) return path;
    int free = 0;
    // Hopped platforms join the path but do not use up a step. From 0 with 2 steps and platform 1
    // occupied, the path is 1, 2, 3. A negative position is read as the asteroid, and an empty
    // board gives no path.
    for (int n = std::max(position, 0) + 1; n <= last && free < steps; ++n) {
        path.push_back(n);
        if (!occupied[std::size_t(n)]) ++free;
    }
    return path;
}

int Target(int position, int steps, const std::vector<bool>& occupied) {
    const auto path = Path(position, steps, occupied);
    // Zero cannot be mistaken for a platform, since a path starts at 1 or higher.
    return path.empty() ? 0 : path.back();
}

// Faces and action names do not match one to one: face 5 gives Three, faces 3 and 4 change the
// trap, and 1, 6 and any value outside the die give One.
MoveAction ActionFromSteps(int steps) {
    switch (steps) {
    case 2: return MoveAction::Two;
    case 3:
    case 4: return MoveAction::Broke;
    case 5: return MoveAction::Three;
    default: return MoveAction::One;
    }
}

int StepsOf(MoveAction action) {
    switch (action) {
    case MoveAction::One: return 1;
    case MoveAction::Two: return 2;
    case MoveAction::Three: return 3;
    default: return 0;
    }
}

std::vector<int> Deck(const std::vector<StepsCount>& recipe, std::string* problem) {
    std::vector<int> deck;
    for (const auto& entry : recipe)
        if (entry.steps >= 1 && entry.steps <= 6)
            for (int i = 0; i < entry.count; ++i) deck.push_back(entry.steps);
    // Keeps the result from ever being empty, so a caller can draw from it without a check. A
    // recipe of {1, 2} and {5, 1} gives 1, 1, 5 and leaves the problem text untouched.
    if (deck.empty()) {
        if (problem) *problem = "the die deck's recipe holds no card; one card per face is used";
        for (int face = 1; face <= 6; ++face) deck.push_back(face);
    }
    return deck;
}

std::vector<std::string> SequenceProblems(const std::vector<int>& sequence, const std::vector<int>& broken,
                                          Difficult difficulty) {
    std::vector<std::string> problems;
    if (sequence.empty()) problems.push_back("the trap sequence is empty; no trap opens");
    std::set<int> distinct;
    for (int n : sequence) {
        // A zero is a valid entry that opens no trap, so it is neither checked nor counted as a
        // distinct one.
        if (n == 0) continue;
        if (std::find(broken.begin(), broken.end(), n) == broken.end())
            problems.push_back(fmt::format("the trap sequence names {}, which is no broken platform", n));
        distinct.insert(n);
    }
    // Outside Easy the trap just used is left out of the next draw, so a sequence of 4 and 4 would
    // have no candidate after 4.
    if (difficulty != Difficult::Easy && !sequence.empty() && distinct.size() < 2)
        problems.push_back(fmt::format("the trap sequence holds {} distinct trap(s); Medium and Hard need two",
                                       distinct.size()));
    return problems;
}

int NextOpenPlatform(Difficult difficulty, const std::vector<int>& sequence, int& round, int previous,
                     const std::function<int(int)>& draw) {
    if (difficulty == Difficult::Easy) {
        if (sequence.empty()) return 0;
        const int n = int(sequence.size());
        // The remainder of a negative number is negative in C++, hence the second step: round -1
        // with 10 entries gives -1, then 9. The counter itself is not wrapped.
        const int at = ((round % n) + n) % n;
        ++round;
        return sequence[std::size_t(at)];
    }
    std::vector<int> candidates;
    // Repeated entries stay in and weigh the draw: from 4, 8, 8, 12 with 4 open before, 8 comes up
    // in two cases of three.
    for (int n : sequence)
        if (n != previous && n != 0) candidates.push_back(n);
    if (candidates.empty()) return 0;
    const int pick = std::clamp(draw(int(candidates.size())), 0, int(candidates.size()) - 1);
    return candidates[std::size_t(pick)];
}

int Victim(const std::vector<Character*>& characters, int platform) {
    // Several living cosmonauts may share the asteroid at position 0, and none of them may be hit
    // when no trap opens.
    if (platform <= 0) return -1;
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i] && !characters[i]->dead && characters[i]->position == platform) return int(i);
    return -1;
}

std::vector<int> RankKeys(bool win, const std::vector<Character>& characters) {
    int best = 0;
    for (const auto& c : characters)
        if (!c.dead) best = std::max(best, c.position);
    return {win ? 1 : 0, best};
}

BotChoice ChooseCosmonaut(Difficult difficulty, const std::vector<bool>& lands) {
    BotChoice choice;
    // The selected cosmonaut moves without a look around if it misses the trap, if it has no
    // companion, or on Easy.
    if (lands.empty() || !lands[0] || difficulty == Difficult::Easy || lands.size() == 1) return choice;
    // Stops at the first one that misses the trap: for true, true, false it shows 1 and 2, and 2
    // moves.
    for (std::size_t i = 1; i < lands.size(); ++i) {
        choice.shown.push_back(int(i));
        choice.mover = int(i);
        if (!lands[i]) return choice;
    }
    // Every one would land in the trap: the one looked at last walks in.
    return choice;
}

std::vector<std::string> Repair(General::Common::PuzzleHaresAndCarrots& state, int platforms,
                                const std::vector<int>& broken, int sequenceLength) {
    std::vector<std::string> changes;
    std::set<int> taken;
    for (auto& seat : state.players)
        for (auto& c : seat.characters) {
            // The dead are moved off before the duplicate check, so they never block a platform
            // for the living, and this is not reported.
            if (c.dead) {
                c.position = 0;
                continue;
            }
            if (c.position < 0 || c.position > platforms) {
                changes.push_back(fmt::format("a {} cosmonaut stood on platform {}, outside 1..{}; it starts again",
                                              General::Enums::PlayersName(seat.player), c.position, platforms));
                // Whoever comes first in seat and list order keeps a shared platform, because the
                // insert fails for later ones.
                c.position = 0;
            } else if (c.position > 0 && !taken.insert(c.position).second) {
                changes.push_back(fmt::format("a second cosmonaut stood on platform {}; the {} one starts again",
                                              c.position, General::Enums::PlayersName(seat.player)));
                c.position = 0;
            }
        }
    if (state.openPlatform != 0 && std::find(broken.begin(), broken.end(), state.openPlatform) == broken.end()) {
        changes.push_back(fmt::format("the open trap {} is no broken platform; no trap is open", state.openPlatform));
        state.openPlatform = 0;
    }
    if (state.openPlatformRound < 0 && sequenceLength > 0) {
        // Same remainder rule as in NextOpenPlatform: -3 with length 10 becomes 7. A length of 0
        // is skipped above, since it cannot divide.
        const int fixed = ((state.openPlatformRound % sequenceLength) + sequenceLength) % sequenceLength;
        changes.push_back(fmt::format("the trap sequence position {} is negative; {} is used",
                                      state.openPlatformRound, fixed));
        state.openPlatformRound = fixed;
    }
    return changes;
}

} // namespace Quorrel::Frolix::Puzzles::Cosmos::CosmosRules
