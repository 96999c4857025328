#pragma once
// The inner state of a tournament: minigames follow one another until a seat has won the chosen
// number of cups.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Players.h"

namespace Quorrel::Frolix::General::Common {

using Enums::Players;
class Challenge;
class Game;

class Tournament {
public:
    enum class Type : int { Classic = 0, TwoVsTwo = 1, Outside = 2 };

    struct Player {
        std::string id;
        Players player = Players::Blue;
        int wins = 0;  // cups

        bool operator==(const Player&) const = default;
    };

    virtual ~Tournament() = default;

    virtual bool IsStarted() const = 0;
    virtual bool IsFinished() const = 0;
    virtual std::vector<Player>& GetPlayers() = 0;
    virtual void Prepare(const Challenge& challenge) = 0;
    virtual void Clear() = 0;
    virtual void GameEnded(Game& game) = 0;

    virtual std::unique_ptr<Tournament> Clone() const = 0;
};

std::string_view TournamentTypeName(Tournament::Type type);

class TournamentClassic : public Tournament {
public:
    int winCups = 0;
    std::vector<Player> players;

    bool IsStarted() const override;
    bool IsFinished() const override;
    std::vector<Player>& GetPlayers() override { return players; }
    // Appends one entry per seat of the challenge; the list is not emptied first.
    void Prepare(const Challenge& challenge) override;
    // Wins back to 0; entries and the cup target stay.
    void Clear() override;
    // Every seat ranked first wins a cup; the game's seats are then listed by rank, then cups.
    void GameEnded(Game& game) override;

    std::unique_ptr<Tournament> Clone() const override { return std::make_unique<TournamentClassic>(*this); }

    // Cups of the seat of that colour; a seat without an entry has none.
    int WinsOf(Players colour) const;
};

void to_json(nlohmann::ordered_json& j, const Tournament::Player& p);
void from_json(const nlohmann::ordered_json& j, Tournament::Player& p);
void to_json(nlohmann::ordered_json& j, const TournamentClassic& t);
void from_json(const nlohmann::ordered_json& j, TournamentClassic& t);

} // namespace Quorrel::Frolix::General::Common
