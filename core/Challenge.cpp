/*
 * Describes one play session: who sits at which colour, which games were played, and the
 * tournament or puzzle state that goes with it. The type decides which of these parts tells
 * whether the session is finished. People are seated first, then bots fill the free colours whose
 * setting allows them, each from a character group not yet in use. The JSON form carries the
 * settings and results but not the tournament or puzzle state.
 */
#include "core/Challenge.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

#include "core/DataManager.h"
#include "core/data/CharactersData.h"
#include "core/data/Puzzle.h"
#include "core/utils/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"

namespace Quorrel::Frolix::General::Common {

namespace {
// Shows the name, or the number when the value has no name: an unnamed 7 gives "7 invalid enum
// argument!".
template <class E>
[[noreturn]] void InvalidEnum(std::string_view name, E value) {
    const std::string shown = name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
    throw std::invalid_argument(fmt::format("{} invalid enum argument!", shown));
}
} // namespace

std::string_view ChallengeTypeName(Challenge::Type type) {
    switch (type) {
    case Challenge::Type::Quick: return "Quick";
    case Challenge::Type::Tournament: return "Tournament";
    case Challenge::Type::Puzzle: return "Puzzle";
    }
    return {};
}

// The tournament and puzzle are owned through pointers, so they are cloned; the copy can be played
// on without changing the original.
Challenge::Challenge(const Challenge& o)
    : type(o.type), players(o.players), levels(o.levels), games(o.games), typeTournament(o.typeTournament),
      tournament(o.tournament ? o.tournament->Clone() : nullptr), typePuzzle(o.typePuzzle),
      puzzle(o.puzzle ? o.puzzle->Clone() : nullptr) {}

Challenge& Challenge::operator=(const Challenge& o) {
    // The copy is completed in a temporary before it is moved in, so a clone that throws leaves
    // this object as it was.
    if (this != &o) *this = Challenge(o);
    return *this;
}

// Only the pair of id and colour must be new. The same character under another colour, or another
// character under the same colour, is accepted.
bool Challenge::AddPlayer(const std::string& id, Players player, bool isAi) {
    auto same = [&](const Player& p) { return p.id == id && p.player == player; };
    if (std::any_of(players.begin(), players.end(), same)) return false;
    players.push_back(Player{id, player, isAi});
    return true;
}

bool Challenge::RemovePlayer(const std::string& id, Players player) {
    return std::erase_if(players, [&](const Player& p) { return p.id == id && p.player == player; }) > 0;
}

// A quick session is over after its first recorded game. The other two need their state object,
// and without one they count as unfinished.
bool Challenge::IsFinished() const {
    switch (type) {
    case Type::Quick: return !games.empty();
    case Type::Tournament: return tournament && tournament->IsFinished();
    case Type::Puzzle: return puzzle && puzzle->IsFinished();
    }
    return false;
}

// Throws before anything changes. The session's own type is not set here, and IsFinished goes by
// that type.
void Challenge::CreateTournament(Tournament::Type tournamentType) {
    if (tournamentType != Tournament::Type::Classic) InvalidEnum(TournamentTypeName(tournamentType), tournamentType);
    typeTournament = tournamentType;
    tournament = std::make_unique<TournamentClassic>();
}

void Challenge::CreatePuzzle(const Data::Puzzle& record, bool withOutMiniGames) {
    // Built apart from the members, so an unknown type throws while the earlier puzzle and its
    // type are still intact.
    std::unique_ptr<Common::Puzzle> state;
    switch (record.type) {
    case Common::Puzzle::Type::Classic: state = std::make_unique<PuzzleClassic>(record.id, withOutMiniGames); break;
    case Common::Puzzle::Type::HaresAndCarrots:
        state = std::make_unique<PuzzleHaresAndCarrots>(record.id, withOutMiniGames);
        break;
    case Common::Puzzle::Type::Ludo: state = std::make_unique<PuzzleLudo>(record.id, withOutMiniGames); break;
    default: InvalidEnum(PuzzleTypeName(record.type), record.type);
    }
    typePuzzle = record.type;
    puzzle = std::move(state);
}

// Resets the results for another round; players, levels and the chosen tournament or puzzle
// objects stay.
void Challenge::Clear() {
    games.clear();
    if (tournament) tournament->Clear();
    if (puzzle) puzzle->Clear();
}

bool Challenge::HasColour(Players player) const {
    return std::any_of(players.begin(), players.end(), [&](const Player& p) { return p.player == player; });
}

// Players sharing a colour keep the order in which they were added.
void Challenge::SortPlayersByColour() {
    std::stable_sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
        return static_cast<int>(a.player) < static_cast<int>(b.player);
    });
}

void Challenge::ApplyBots() {
    auto* data = DataManager::Instance();
    const Data::CharactersData* characters = data ? data->GetCharacters() : nullptr;
    if (!characters) {
        // Warns only when at least one bot would have been seated.
        if (ActiveBots() > 0) engine::Log::Warning("No character catalogue: free seats stay empty");
        return;
    }
    ApplyBots(*characters);
}

void Challenge::ApplyBots(const Data::CharactersData& characters) {
    for (Players colour : Enums::AllPlayers) {
        if (HasColour(colour) || !BotEnabled(colour)) continue;
        // Gathered anew for each colour, so that bots seated earlier in this loop also block their
        // groups.
        std::vector<std::string> picked;
        for (const auto& p : players) picked.push_back(p.id);
        const auto groups = characters.GetFreeGroupIds(picked);
        // A catalogue too small for the seats leaves the colour empty rather than failing.
        if (groups.empty()) {
            engine::Log::Warningf("No free character group for the {} bot", Enums::PlayersName(colour));
            continue;
        }
        const auto* group = characters.GetCharacterGroup(groups[std::size_t(engine::Random::Range(0, int(groups.size())))]);
        if (!group || group->ids.empty()) {
            engine::Log::Warningf("Character group without looks for the {} bot", Enums::PlayersName(colour));
            continue;
        }
        const auto& id = group->ids[std::size_t(engine::Random::Range(0, int(group->ids.size())))];
        AddPlayer(id, colour, true);
    }
}

// Counts free colours with bots enabled, the same test ApplyBots uses. Once a bot is seated, its
// colour no longer counts.
int Challenge::ActiveBots() const {
    int n = 0;
    for (Players colour : Enums::AllPlayers)
        if (!HasColour(colour) && BotEnabled(colour)) ++n;
    return n;
}

// This is the key the setting is stored under, so renaming a colour would lose the player's
// choice.
std::string Challenge::BotPrefName(Players player) { return fmt::format("{}BotEnable", Enums::PlayersName(player)); }

// Bots are on until switched off, since a missing setting reads as 1. A stored value other than 1
// means off.
bool Challenge::BotEnabled(Players player) { return engine::Preferences::GetInt(BotPrefName(player), 1) == 1; }

void Challenge::BotEnabled(Players player, bool enabled) {
    engine::Preferences::SetInt(BotPrefName(player), enabled ? 1 : 0);
}

void to_json(nlohmann::ordered_json& j, const Challenge::Player& p) {
    j = nlohmann::ordered_json{{"id", p.id}, {"player", static_cast<int>(p.player)}, {"ai", p.ai}};
}

void from_json(const nlohmann::ordered_json& j, Challenge::Player& p) {
    Json::Read(j, "id", p.id);
    Json::Read(j, "player", p.player);
    Json::Read(j, "ai", p.ai);
}

// Enumerations are written as numbers, so renumbering them would change the meaning of saved
// sessions.
void to_json(nlohmann::ordered_json& j, const Challenge& c) {
    j = nlohmann::ordered_json{{"type", static_cast<int>(c.type)},
                               {"players", c.players},
                               {"levels", c.levels},
                               {"games", c.games},
                               {"typeTournament", static_cast<int>(c.typeTournament)},
                               {"typePuzzle", static_cast<int>(c.typePuzzle)}};
}

// Restores only the kinds of tournament and puzzle and leaves both state pointers untouched. A
// fresh object read as a tournament therefore stays unfinished until CreateTournament has run and
// the tournament is played.
void from_json(const nlohmann::ordered_json& j, Challenge& c) {
    Json::Read(j, "type", c.type);
    Json::Read(j, "players", c.players);
    Json::Read(j, "levels", c.levels);
    Json::Read(j, "games", c.games);
    Json::Read(j, "typeTournament", c.typeTournament);
    Json::Read(j, "typePuzzle", c.typePuzzle);
}

} // namespace Quorrel::Frolix::General::Common
