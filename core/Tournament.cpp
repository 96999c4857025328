/*
 * Keeps the cup count of a classic tournament and converts it to and from JSON. Prepare makes an
 * entry for each seat, GameEnded adds cups after a minigame, and IsStarted and IsFinished are
 * worked out from those counts on each call, so no separate progress flag has to be kept in step.
 */
#include "core/Tournament.h"

#include <algorithm>

#include "core/Challenge.h"
#include "core/Game.h"
#include "core/utils/JsonRead.h"
#include "engine/base/Log.h"

namespace Quorrel::Frolix::General::Common {

std::string_view TournamentTypeName(Tournament::Type type) {
    switch (type) {
    case Tournament::Type::Classic: return "Classic";
    case Tournament::Type::TwoVsTwo: return "TwoVsTwo";
    case Tournament::Type::Outside: return "Outside";
    }
    return {};
}

bool TournamentClassic::IsStarted() const {
    return std::any_of(players.begin(), players.end(), [](const Player& p) { return p.wins > 0; });
}

bool TournamentClassic::IsFinished() const {
    // One seat at the target is enough. An empty list is never finished, but with winCups still 0
    // any entry counts as finished, so the target must be set first.
    return std::any_of(players.begin(), players.end(), [this](const Player& p) { return p.wins >= winCups; });
}

void TournamentClassic::Prepare(const Challenge& challenge) {
    for (const auto& seat : challenge.players) players.push_back(Player{seat.id, seat.player, 0});
}

void TournamentClassic::Clear() {
    for (auto& p : players) p.wins = 0;
}

int TournamentClassic::WinsOf(Players colour) const {
    for (const auto& p : players)
        if (p.player == colour) return p.wins;
    return 0;
}

void TournamentClassic::GameEnded(Game& game) {
    if (players.empty()) {
        engine::Log::Warning("Empty");
        return;
    }
    for (const auto& seat : game.players) {
        if (seat.rank != 0) continue;
        // Seats are matched by colour, not by id. Several seats may share rank 0 and each gets a
        // cup; one without an entry gets none.
        auto it = std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.player == seat.player; });
        if (it != players.end()) ++it->wins;
    }
    // Runs after the cups are added, so ties use the new counts: two seats of rank 0 with 2 and 3
    // cups are listed 3 first. Seats equal in both keep their order.
    std::stable_sort(game.players.begin(), game.players.end(), [this](const Game::Player& a, const Game::Player& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return WinsOf(a.player) > WinsOf(b.player);
    });
}

void to_json(nlohmann::ordered_json& j, const Tournament::Player& p) {
    j = nlohmann::ordered_json{{"id", p.id}, {"player", static_cast<int>(p.player)}, {"wins", p.wins}};
}

void from_json(const nlohmann::ordered_json& j, Tournament::Player& p) {
    Json::Read(j, "id", p.id);
    Json::Read(j, "player", p.player);
    Json::Read(j, "wins", p.wins);
}

void to_json(nlohmann::ordered_json& j, const TournamentClassic& t) {
    j = nlohmann::ordered_json{{"winCups", t.winCups}, {"players", t.players}};
}

void from_json(const nlohmann::ordered_json& j, TournamentClassic& t) {
    Json::Read(j, "winCups", t.winCups);
    Json::Read(j, "players", t.players);
}

} // namespace Quorrel::Frolix::General::Common
