/*
 * Compares seats for ranking, settles the final ranks and converts a played game to and from JSON.
 * Two comparisons work side by side: Before gives the exact order for sorting, while ScoreEquals
 * applies the tolerance to decide whether neighbours in that order share a rank. FinishAssign
 * comes last, after the walk has written the ranks.
 */
#include "core/Game.h"

#include <cmath>

#include "core/utils/JsonRead.h"

namespace Quorrel::Frolix::General::Common {

namespace {
bool Within(double a, double b) {
    // A difference that is not a number fails this test, so NaN never ties.
    return std::fabs(a - b) <= Game::Tolerance;
}

// Total order of the managed runtime's double comparison: NaN below every number.
int Compare(double a, double b) {
    // Plain < and > are both false against NaN, which would make it equal to every number and
    // break the ordering std::stable_sort requires.
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

Game::Player* Game::FindPlayer(Players colour) {
    for (auto& p : players)
        if (p.player == colour) return &p;
    return nullptr;
}

const Game::Player* Game::FindPlayer(Players colour) const {
    for (auto& p : players)
        if (p.player == colour) return &p;
    return nullptr;
}

bool Game::ScoreEquals(const IPlayer& first, const IPlayer& second) {
    const bool scores = Within(first.Score(), second.Score());
    const auto a = first.SubScore(), b = second.SubScore();
    if (!a || !b) return scores;
    return scores && Within(*a, *b);
}

bool Game::Before(const IPlayer& a, const IPlayer& b, bool descending) {
    // A missing sub-score sorts past every present one in either direction.
    const double missing = descending ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    int c = Compare(a.Score(), b.Score());
    // The sub-score is consulted only when the scores match exactly; the tolerance plays no part
    // in sorting.
    if (c == 0) c = Compare(a.SubScore().value_or(missing), b.SubScore().value_or(missing));
    return descending ? c > 0 : c < 0;
}

void Game::FinishAssign(bool walkedAny, int counter) {
    // The counter starts at -1 and steps up for each new rank, so 0 means no seat differed from
    // the one before it: three tied seats hold rank 0 and are set to -1. A lone seat also ends at
    // 0 and loses its rank.
    if (walkedAny && counter == 0)
        for (auto& p : players) p.rank = -1;
    // Seats with rank -1 come before rank 0, and equal ranks keep their former order.
    std::stable_sort(players.begin(), players.end(), [](const Player& a, const Player& b) { return a.rank < b.rank; });
}

void to_json(nlohmann::ordered_json& j, const Game::Player& p) {
    j = nlohmann::ordered_json{
        {"id", p.id}, {"player", static_cast<int>(p.player)}, {"result", p.result}, {"rank", p.rank}, {"ai", p.ai}};
}

void from_json(const nlohmann::ordered_json& j, Game::Player& p) {
    Json::Read(j, "id", p.id);
    Json::Read(j, "player", p.player);
    Json::Read(j, "result", p.result);
    Json::Read(j, "rank", p.rank);
    Json::Read(j, "ai", p.ai);
}

void to_json(nlohmann::ordered_json& j, const Game& g) {
    j = nlohmann::ordered_json{{"levelId", g.levelId},
                               {"startGame", g.startGame},
                               {"endGame", g.endGame},
                               {"coins", g.coins},
                               {"players", g.players}};
}

void from_json(const nlohmann::ordered_json& j, Game& g) {
    Json::Read(j, "levelId", g.levelId);
    Json::Read(j, "startGame", g.startGame);
    Json::Read(j, "endGame", g.endGame);
    Json::Read(j, "coins", g.coins);
    Json::Read(j, "players", g.players);
}

} // namespace Quorrel::Frolix::General::Common
