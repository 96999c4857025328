#pragma once
// The inner state of a board puzzle inside a Challenge (not the board's catalogue record, which
// is Data::Puzzle). The boards read and change it while they play.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Players.h"

namespace Quorrel::Frolix::General::Data {
class PuzzlesData;
}

namespace Quorrel::Frolix::General::Common {

using Enums::Players;
class Challenge;
class Game;

class Puzzle {
public:
    enum class Type : int { Classic = 0, HaresAndCarrots = 1, Ludo = 2, Jackal = 3 };

    struct Player {
        std::string id;
        Players player = Players::Blue;
        bool ai = false;
        int rank = -1;
        bool win = false;

        bool operator==(const Player&) const = default;
    };

    std::string id;
    int sceneIndex = 0;
    bool withOutMiniGames = false;
    int currentRound = 0;
    int nextRound = 0;
    bool finished = false;
    int prize = 0;

    Puzzle() = default;
    Puzzle(std::string id, bool withOutMiniGames) : id(std::move(id)), withOutMiniGames(withOutMiniGames) {}
    virtual ~Puzzle() = default;

    virtual Type type() const = 0;
    virtual bool IsStarted() const { return nextRound > 0; }
    virtual bool IsFinished() const { return finished; }
    // The seats as the screens read them: the board's own seat objects.
    virtual std::vector<Player*> GetPlayers() = 0;
    // New seats from the challenge and a random scene of the board's catalogue record (read from
    // the running DataManager).
    void Prepare(const Challenge& challenge);
    virtual void Prepare(const Challenge& challenge, const Data::PuzzlesData* catalogue);
    virtual void Clear();
    // The minigame's ranking becomes the board's turn order.
    void GameEnded(Game& game);

    virtual std::unique_ptr<Puzzle> Clone() const = 0;

protected:
    // Replaces the seats with fresh ones made from the challenge's seats.
    virtual void ResetSeats(const Challenge& challenge) = 0;
    // Orders the seats stably by `order(seat)` ascending.
    virtual void ReorderSeats(const std::vector<int>& orderOfSeat) = 0;
};

std::string_view PuzzleTypeName(Puzzle::Type type);

class PuzzleClassic : public Puzzle {
public:
    struct PlayerClassic : Player {
        int position = 0;
        int skip = 0;  // the round in which the seat sits out
    };

    std::vector<PlayerClassic> players;

    using Puzzle::Puzzle;
    using Puzzle::Prepare;
    Type type() const override { return Type::Classic; }
    std::vector<Player*> GetPlayers() override;
    void Clear() override;
    std::unique_ptr<Puzzle> Clone() const override { return std::make_unique<PuzzleClassic>(*this); }

protected:
    void ResetSeats(const Challenge& challenge) override;
    void ReorderSeats(const std::vector<int>& orderOfSeat) override;
};

class PuzzleHaresAndCarrots : public Puzzle {
public:
    struct Character {
        int position = 0;
        bool dead = false;
        bool operator==(const Character&) const = default;
    };
    struct PlayerHaresAndCarrots : Player {
        std::vector<Character> characters;
    };

    std::vector<PlayerHaresAndCarrots> players;
    std::vector<int> steps;  // the board's deck of step cards
    int openPlatformRound = 0;
    int openPlatform = 0;

    using Puzzle::Puzzle;
    using Puzzle::Prepare;
    Type type() const override { return Type::HaresAndCarrots; }
    std::vector<Player*> GetPlayers() override;
    void Prepare(const Challenge& challenge, const Data::PuzzlesData* catalogue) override;
    void Clear() override;
    std::unique_ptr<Puzzle> Clone() const override { return std::make_unique<PuzzleHaresAndCarrots>(*this); }

protected:
    void ResetSeats(const Challenge& challenge) override;
    void ReorderSeats(const std::vector<int>& orderOfSeat) override;
};

class PuzzleLudo : public Puzzle {
public:
    struct Character {
        bool finished = false;  // reached home
        int tile = -1;          // -1 while not on the board
        int position = 0;       // steps walked
        bool operator==(const Character&) const = default;
    };
    struct PlayerLudo : Player {
        std::vector<Character> characters;
    };

    std::vector<PlayerLudo> players;

    using Puzzle::Puzzle;
    using Puzzle::Prepare;
    Type type() const override { return Type::Ludo; }
    std::vector<Player*> GetPlayers() override;
    void Clear() override;
    std::unique_ptr<Puzzle> Clone() const override { return std::make_unique<PuzzleLudo>(*this); }

protected:
    void ResetSeats(const Challenge& challenge) override;
    void ReorderSeats(const std::vector<int>& orderOfSeat) override;
};

// Pieces per seat on the Cosmos and Ludo boards.
inline constexpr int PiecesPerSeat = 4;

void to_json(nlohmann::ordered_json& j, const PuzzleClassic& p);
void from_json(const nlohmann::ordered_json& j, PuzzleClassic& p);
void to_json(nlohmann::ordered_json& j, const PuzzleHaresAndCarrots& p);
void from_json(const nlohmann::ordered_json& j, PuzzleHaresAndCarrots& p);
void to_json(nlohmann::ordered_json& j, const PuzzleLudo& p);
void from_json(const nlohmann::ordered_json& j, PuzzleLudo& p);

} // namespace Quorrel::Frolix::General::Common
