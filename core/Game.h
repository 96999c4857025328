#pragma once
// The record of one played minigame and the one ranking rule that every minigame shares.
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/IPlayer.h"
#include "core/Players.h"

namespace Quorrel::Frolix::General::Common {

using Enums::Players;

class Game {
public:
    // One seat's outcome.
    struct Player {
        std::string id;
        Players player = Players::Blue;
        std::string result;
        int rank = -1;  // 0 is best; -1 is no rank
        bool ai = false;

        bool operator==(const Player&) const = default;
    };

    static constexpr double Tolerance = 0.001;

    std::string levelId;
    float startGame = 0;
    float endGame = 0;
    int coins = 0;
    std::vector<Player> players;

    // First seat of that colour, or null.
    Player* FindPlayer(Players colour);
    const Player* FindPlayer(Players colour) const;

    // Whether two seats tie: scores within the tolerance and, when both have one, sub-scores too.
    static bool ScoreEquals(const IPlayer& first, const IPlayer& second);

    // Ranks the seats by score (sub-score breaks ties), writes each seat's result and re-orders
    // `players` by rank. `levelPlayers` holds seat records (objects or pointers to them) that
    // implement IPlayer; `findPlayer(seat)` answers the seat's Game::Player (pointer), `setResult(seat)`
    // its result text.
    template <class Range, class TFind, class TResult>
    void Assign(const Range& levelPlayers, bool descending, TFind&& findPlayer, TResult&& setResult);

    // Same, taking the order of `levelPlayers` as the ranking order.
    template <class Range, class TFind, class TResult>
    void Assign(const Range& levelPlayers, TFind&& findPlayer, TResult&& setResult);

private:
    template <class T> static auto& Deref(T& e) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>) return *e;
        else if constexpr (requires { e.get(); *e; }) return *e;
        else return e;
    }
    static Player* AsPointer(Player* p) { return p; }
    static Player* AsPointer(Player& p) { return &p; }
    template <class Seat, class TFind, class TResult>
    void RankInOrder(const std::vector<Seat*>& ordered, TFind& findPlayer, TResult& setResult);
    // Steps after the walk: everyone tied clears all ranks; then players are ordered by rank.
    void FinishAssign(bool walkedAny, int counter);
    // Order of two seats for the directed sort (true when a goes first).
    static bool Before(const IPlayer& a, const IPlayer& b, bool descending);
};

void to_json(nlohmann::ordered_json& j, const Game::Player& p);
void from_json(const nlohmann::ordered_json& j, Game::Player& p);
void to_json(nlohmann::ordered_json& j, const Game& g);
void from_json(const nlohmann::ordered_json& j, Game& g);

template <class Seat, class TFind, class TResult>
void Game::RankInOrder(const std::vector<Seat*>& ordered, TFind& findPlayer, TResult& setResult) {
    int counter = -1;
    const IPlayer* previous = nullptr;
    for (Seat* seat : ordered) {
        const IPlayer& current = *seat;
        if (!previous || !ScoreEquals(current, *previous)) ++counter;
        previous = &current;
        // A seat that maps to no record has nothing to write into; the walk goes on.
        if (Player* p = AsPointer(findPlayer(*seat))) {
            p->rank = counter;
            p->result = setResult(*seat);
        }
    }
    FinishAssign(!ordered.empty(), counter);
}

template <class Range, class TFind, class TResult>
void Game::Assign(const Range& levelPlayers, bool descending, TFind&& findPlayer, TResult&& setResult) {
    using Seat = std::remove_reference_t<decltype(Deref(*std::begin(levelPlayers)))>;
    std::vector<Seat*> ordered;
    for (auto& e : levelPlayers) ordered.push_back(&Deref(e));
    std::stable_sort(ordered.begin(), ordered.end(),
                     [descending](Seat* a, Seat* b) { return Before(*a, *b, descending); });
    RankInOrder(ordered, findPlayer, setResult);
}

template <class Range, class TFind, class TResult>
void Game::Assign(const Range& levelPlayers, TFind&& findPlayer, TResult&& setResult) {
    using Seat = std::remove_reference_t<decltype(Deref(*std::begin(levelPlayers)))>;
    std::vector<Seat*> ordered;
    for (auto& e : levelPlayers) ordered.push_back(&Deref(e));
    RankInOrder(ordered, findPlayer, setResult);
}

} // namespace Quorrel::Frolix::General::Common
