#include "app/GameRunner.h"

#include <cstdio>
#include <random>

#include "app/App.h"

#ifdef FROLIX_HAS_GAME
#include "core/AppScenes.h"
#include "core/HeadlessRun.h"
#include "core/level/LevelRegistry.h"
#include "platform/ads/AdsSimulation.h"
#include "ui/AdvertPlaceholder.h"
#endif

namespace app {

#ifdef FROLIX_HAS_GAME
namespace {
using Quorrel::Frolix::General::Common::AppScenes;
using Quorrel::Frolix::General::Common::HeadlessRun;

HeadlessRun::BoardRequest BoardRequestOf(const AppOptions& o) {
    HeadlessRun::BoardRequest request;
    request.board = o.board;
    request.players = int(o.players);
    request.difficulty = o.difficulty;
    request.withoutMiniGames = o.withoutMiniGames;
    request.levels = o.levels;
    if (o.variant) request.variant = int(*o.variant);
    request.maxSeconds = o.maxSeconds;
    request.skipAfter = o.skipAfter;
    request.seed = std::uint32_t(o.seed.value_or(0));
    return request;
}

HeadlessRun::TournamentRequest TournamentRequestOf(const AppOptions& o) {
    HeadlessRun::TournamentRequest request;
    request.cups = int(*o.tournament);
    request.players = int(o.players);
    request.difficulty = o.difficulty;
    request.levels = o.levels;
    request.maxSeconds = o.maxSeconds;
    request.skipAfter = o.skipAfter;
    request.seed = std::uint32_t(o.seed.value_or(0));
    request.quitAfter = o.quitAfter;
    request.leaveAfter = o.leaveAfter;
    request.resume = o.resume;
    return request;
}

RunResult ToResult(const HeadlessRun::Outcome& outcome) {
    if (!outcome.error.empty()) std::fprintf(stderr, "frolix: %s\n", outcome.error.c_str());
    return {outcome.exitCode, outcome.json};
}
} // namespace

int PrepareGame(AppOptions& options) {
    if (options.listLevels) {
        for (const auto& id : Quorrel::Frolix::Games::LevelRegistry::Ids()) std::printf("%s\n", id.c_str());
        return 0;
    }
    if (options.listBoards) {
        for (const auto& id : Quorrel::Frolix::Games::LevelRegistry::BoardIds()) std::printf("%s\n", id.c_str());
        return 0;
    }
    if (!options.level.empty()) {
        const auto* entry = Quorrel::Frolix::Games::LevelRegistry::Find(options.level);
        if (!entry || entry->board) {
            std::fprintf(stderr, "frolix: --level: unknown level '%s'\nTry 'frolix --list-levels'.\n", options.level.c_str());
            return 2;
        }
    }
    if (!options.board.empty()) {
        const auto* entry = Quorrel::Frolix::Games::LevelRegistry::Find(options.board);
        if (!entry || !entry->board) {
            std::fprintf(stderr, "frolix: --board: unknown board '%s'\nTry 'frolix --list-boards'.\n", options.board.c_str());
            return 2;
        }
    }
    const auto headlessRun = [](const AppOptions& o) {
        return o.boot || !o.level.empty() || !o.board.empty() || o.tournament.has_value();
    };
    if (options.headless && !options.seed && headlessRun(options))
        options.seed = std::int64_t(std::random_device{}() & 0x7fffffff);
    SetFirstScene([] { AppScenes::LoadBootstrap(); });
    // In the window a full-screen advert is a placeholder a person watches or closes.
    if (!options.headless) platform::SetAdPresenter(&Quorrel::Frolix::UI::AdvertPlaceholder::Present);
    SetHeadlessMode({headlessRun,
                     [](const AppOptions& o, const std::function<void()>& tick) {
                         if (o.boot) return ToResult(HeadlessRun::Boot(tick));
                         if (o.tournament) return ToResult(HeadlessRun::PlayTournament(TournamentRequestOf(o), tick));
                         if (!o.board.empty()) return ToResult(HeadlessRun::PlayBoard(BoardRequestOf(o), tick));
                         HeadlessRun::LevelRequest request;
                         request.level = o.level;
                         if (o.variant) request.variant = int(*o.variant);
                         request.players = int(o.players);
                         request.difficulty = o.difficulty;
                         request.maxSeconds = o.maxSeconds;
                         request.skipAfter = o.skipAfter;
                         request.seed = std::uint32_t(o.seed.value_or(0));
                         return ToResult(HeadlessRun::PlayLevel(request, tick));
                     }});
    return -1;
}
#else
int PrepareGame(AppOptions& options) {
    if (options.listLevels || options.listBoards) return 0;  // no game: no minigames, no boards
    if (options.boot || !options.level.empty() || !options.board.empty() || options.tournament) {
        std::fprintf(stderr, "frolix: this build has no game library; --boot, --level, --board and --tournament are not available\n");
        return 1;
    }
    return -1;
}
#endif

} // namespace app
