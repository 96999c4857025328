/*
 * Turns events of the game, such as a finished match, a tournament, a puzzle or a new coin total,
 * into calls to the achievements manager. The public methods look the manager up anew and do
 * nothing without one, then pass through small helpers that decide whether a goal still needs the
 * news. The helpers read the manager's save first, so reached goals and repeated values cause no
 * further write. No state is kept here besides a constant table that sorts minigames into
 * families.
 */
#include "core/AchievementEvents.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "core/AchievementsManager.h"
#include "engine/base/Clock.h"

namespace Quorrel::Frolix::General::Common {

namespace {

using Data::AchievementType;

// The minigames of each family, by id without regard to case; the Bombers variants share a prefix.
struct Family {
    const char* achievement;
    // Families with fewer than eight games leave null pointers at the end, which FamilyOf skips.
    std::array<const char*, 8> ids;
};
constexpr std::array<Family, 5> kFamilies{{
    {AchievementEvents::FamilyTable, {"memory", "tictactoe", "collapse", "squares", "stacks", "mathematics", "pipes"}},
    {AchievementEvents::FamilyArena, {"tanks", "break", "bombers", "battlecity"}},
    {AchievementEvents::FamilyOneButton,
     {"barrels", "wagons", "darts", "snipers", "waterking", "race", "music", "boomerangs"}},
    {AchievementEvents::FamilySurvival,
     {"nonstop", "escape", "highway", "falling", "zuma", "pantoon", "cosmos", "cannons"}},
    {AchievementEvents::FamilySteering, {"maze", "drive", "scrabble", "lawnmower", "football", "snake"}},
}};

// The characters pass through unsigned char because std::tolower is undefined for negative values,
// which a plain char may hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

AchievementsManager* Manager() { return AchievementsManager::Existing(); }

// The goal has not been reached yet: no record, or one still locked.
bool Pending(AchievementsManager& m, const char* id) {
    const auto* save = m.GetAchievementsSave();
    const Achievement* a = save ? save->Get(id) : nullptr;
    return !a || a->status == AchievementStatus::Locked;
}

// Sends 1 per event, while Track sends a whole total through the same overload; choose between
// them by what the goal counts.
void Count(AchievementsManager& m, const char* id) {
    if (Pending(m, id)) m.Unlock(id, 1);
}

void Reach(AchievementsManager& m, const char* id) {
    if (Pending(m, id)) m.Unlock(id);
}

// A Value goal follows a count; the record is written only when the count moved.
void Track(AchievementsManager& m, const char* id, int value) {
    if (!Pending(m, id)) return;
    const auto* save = m.GetAchievementsSave();
    const Achievement* a = save ? save->Get(id) : nullptr;
    // An equal amount is dropped, but a lower one is still sent: while the goal is pending, coins
    // falling from 120 to 90 pass on 90.
    if (a && a->amount == value) return;
    m.Unlock(id, value);
}

void Collect(AchievementsManager& m, const char* id, const std::string& value) {
    const auto* save = m.GetAchievementsSave();
    const Achievement* a = save ? save->Get(id) : nullptr;
    // A value already in the record is dropped, so playing the same minigame twice adds it once.
    if (a && a->HasValue(value)) return;
    // Unique goals close once reached; easter eggs keep taking new values.
    const auto* data = m.GetAchievementsData();
    // Without an entry in the data the type is unknown, and the value is passed on even if the
    // goal was reached.
    const auto* info = data ? data->Get(id) : nullptr;
    if (info && info->type != AchievementType::EasterEggs && !Pending(m, id)) return;
    m.Unlock(id, value);
}

} // namespace

const char* AchievementEvents::FamilyOf(std::string_view levelId) {
    const std::string id = Lower(levelId);
    for (const auto& family : kFamilies)
        for (const char* name : family.ids) {
            if (!name) continue;
            const std::string_view n(name);
            // Ids beginning with "bomber" match the "bombers" entry, so BomberIce would land in
            // the arena family; other names must match in full. An id in no family gives null.
            if (id == n || (n == "bombers" && id.starts_with("bomber"))) return family.achievement;
        }
    return nullptr;
}

void AchievementEvents::GameEnded(const Game& game, int gamesPlayed) {
    auto* m = Manager();
    if (!m) return;
    // The batch lives until the method returns, so the easter eggs reported further down fall
    // within it as well.
    const AchievementsManager::SaveBatch batch(*m);
    Reach(*m, FirstGame);
    Track(*m, Games10, gamesPlayed);
    Track(*m, Games100, gamesPlayed);

    const auto& seats = game.players;
    // A win needs at least two seats and a person at rank 0, so playing alone does not count.
    const bool personFirst = seats.size() >= 2 && std::any_of(seats.begin(), seats.end(), [](const Game::Player& p) {
                                 return p.rank == 0 && !p.ai;
                             });
    if (personFirst) {
        Reach(*m, FirstWin);
        Count(*m, Wins25);
    }
    // Stored in lower case, so that "Race" and "race" are one value in the family's record.
    if (const char* family = FamilyOf(game.levelId)) Collect(*m, family, Lower(game.levelId));

    // The size test matters because all_of is true for an empty list; a tie among all means two or
    // more seats, each with rank -1.
    if (seats.size() >= 2 && std::all_of(seats.begin(), seats.end(), [](const Game::Player& p) { return p.rank == -1; }))
        EasterEggFound(EggAllTie);
    if (seats.size() == 4 && std::none_of(seats.begin(), seats.end(), [](const Game::Player& p) { return p.ai; }))
        EasterEggFound(EggFullHouse);
    // Local hours 0 to 4 count, from midnight until just before five.
    if (engine::Clock::NowLocal().Hour() < 5) EasterEggFound(EggNightOwl);
}

void AchievementEvents::TournamentEnded(bool personWon) {
    auto* m = Manager();
    if (m && personWon) Reach(*m, TournamentWon);
}

void AchievementEvents::PuzzleFinished(const std::string& puzzleId) {
    auto* m = Manager();
    if (!m) return;
    const AchievementsManager::SaveBatch batch(*m);
    Reach(*m, BoardFinished);
    // A puzzle without an id still counts as a finished board, but adds nothing to the collection.
    if (!puzzleId.empty()) Collect(*m, BoardsAll, puzzleId);
}

void AchievementEvents::CoinsChanged(int coins) {
    if (auto* m = Manager()) Track(*m, CoinsSaved, coins);
}

void AchievementEvents::CharactersOpenedChanged(int openedCount) {
    if (auto* m = Manager()) Track(*m, CharactersOpened, openedCount);
}

// Names go into one shared record, which Collect leaves open after it is reached, so later finds
// are still added.
void AchievementEvents::EasterEggFound(const std::string& name) {
    if (auto* m = Manager(); m && !name.empty()) Collect(*m, Secrets, name);
}

} // namespace Quorrel::Frolix::General::Common
