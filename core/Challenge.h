#pragma once
// The current play: a quick game, a tournament or a board puzzle, with its seats, the minigames
// chosen for it, the games played so far and the inner tournament or board state.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/Players.h"
#include "core/Puzzle.h"
#include "core/Tournament.h"

namespace Quorrel::Frolix::General::Data {
class CharactersData;
class Puzzle;
} // namespace Quorrel::Frolix::General::Data

namespace Quorrel::Frolix::General::Common {

using Enums::Players;

class Challenge {
public:
    enum class Type : int { Quick = 0, Tournament = 1, Puzzle = 2 };

    struct Player {
        std::string id;
        Players player = Players::Blue;
        bool ai = false;

        bool operator==(const Player&) const = default;
    };

    Type type = Type::Quick;
    std::vector<Player> players;
    std::vector<std::string> levels;
    std::vector<Game> games;
    Tournament::Type typeTournament = Tournament::Type::Classic;
    std::unique_ptr<Common::Tournament> tournament;  // inner state, or none
    Common::Puzzle::Type typePuzzle = Common::Puzzle::Type::Classic;
    std::unique_ptr<Common::Puzzle> puzzle;  // inner state, or none

    Challenge() = default;
    explicit Challenge(Type type) : type(type) {}
    Challenge(const Challenge& other);
    Challenge& operator=(const Challenge& other);
    Challenge(Challenge&&) noexcept = default;
    Challenge& operator=(Challenge&&) noexcept = default;

    // False, and nothing added, when a seat with this look and colour exists.
    bool AddPlayer(const std::string& id, Players player, bool isAi);
    // Removes every seat with this look and colour; true when one was removed.
    bool RemovePlayer(const std::string& id, Players player);
    bool IsFinished() const;
    // Throws std::invalid_argument for a kind without a state class.
    void CreateTournament(Tournament::Type tournamentType);
    void CreatePuzzle(const Data::Puzzle& puzzle, bool withOutMiniGames);
    // Forgets the games played and resets the inner state; seats and levels stay.
    void Clear();

    // Fills each free colour whose bot switch is on with a bot wearing a look of a group no other
    // seat uses (catalogue of the running DataManager).
    void ApplyBots();
    void ApplyBots(const Data::CharactersData& characters);
    // Colours that ApplyBots would fill now.
    int ActiveBots() const;

    bool HasColour(Players player) const;
    // Seats ordered by colour, Blue first (stable).
    void SortPlayersByColour();

    static std::string BotPrefName(Players player);
    static bool BotEnabled(Players player);
    static void BotEnabled(Players player, bool enabled);
};

std::string_view ChallengeTypeName(Challenge::Type type);

// The outer stored form: the inner states are stored on their own.
void to_json(nlohmann::ordered_json& j, const Challenge::Player& p);
void from_json(const nlohmann::ordered_json& j, Challenge::Player& p);
void to_json(nlohmann::ordered_json& j, const Challenge& c);
void from_json(const nlohmann::ordered_json& j, Challenge& c);

} // namespace Quorrel::Frolix::General::Common
