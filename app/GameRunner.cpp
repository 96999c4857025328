/*
 * Decides from the parsed options what the runtime will run. PrepareGame answers listing requests,
 * checks ids and the assets folder, then stores its choice through SetFirstScene and
 * SetHeadlessMode; RunHeadless later calls the stored functions, which turn the options into a
 * request for HeadlessRun and its outcome into a RunResult. An answer of -1 means the run goes on,
 * while 0 or more is the exit code of a run that ends here. Without FROLIX_HAS_GAME a smaller
 * PrepareGame takes over and refuses the game runs.
 */
#include "app/GameRunner.h"

#include <cstdio>
#include <random>

#include "app/App.h"
#include "app/TestScene.h"
#include "engine/core/Scene.h"

#ifdef FROLIX_HAS_GAME
#include <filesystem>

#include "core/AchievementsManager.h"
#include "core/AppScenes.h"
#include "core/DataManager.h"
#include "core/HeadlessRun.h"
#include "core/level/LevelRegistry.h"
#include "platform/ads/AdsSimulation.h"
#include "ui/AdvertPlaceholder.h"
#endif

namespace app {

namespace {
// A registered scene loaded first, in place of the game's bootstrap (--scene).
int PrepareScene(const std::string& name) {
    // Comes before the check so that EngineTest itself can be named.
    RegisterTestScene();
    if (!engine::SceneManager::IsRegistered(name)) {
        std::fprintf(stderr, "frolix: --scene: unknown scene '%s'\n", name.c_str());
        return 2;
    }
    // The name is captured by value because LoadFirstScene calls this later, after the function
    // has returned.
    SetFirstScene([name] { engine::SceneManager::LoadScene(name); });
    return -1;
}
} // namespace

#ifdef FROLIX_HAS_GAME
namespace {
using Quorrel::Frolix::General::Common::AppScenes;
using Quorrel::Frolix::General::Common::HeadlessRun;

// The assets folder must hold the catalogues the game starts from, or nothing it shows makes sense.
std::string CheckAssets(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "--assets: '" + dir + "' is not a folder";
    using Quorrel::Frolix::General::Common::DataManager;
    // Gathers the missing names instead of stopping at the first, so one message lists them all.
    std::string missing;
    for (const char* key : {DataManager::LevelsKey, DataManager::CharactersKey, DataManager::PuzzlesKey,
                            Quorrel::Frolix::General::Common::AchievementsManager::DataKey})
        if (!fs::is_regular_file(fs::path(dir) / (std::string(key) + ".json"), ec))
            missing += (missing.empty() ? "" : ", ") + std::string(key) + ".json";
    if (missing.empty()) return {};
    return "--assets: '" + dir + "' lacks the catalogues " + missing;
}

HeadlessRun::BoardRequest BoardRequestOf(const AppOptions& o) {
    HeadlessRun::BoardRequest request;
    request.board = o.board;
    request.players = int(o.players);
    request.difficulty = o.difficulty;
    request.withoutMiniGames = o.withoutMiniGames;
    request.levels = o.levels;
    // Without --variant the request keeps its own default.
    if (o.variant) request.variant = int(*o.variant);
    request.maxSeconds = o.maxSeconds;
    request.skipAfter = o.skipAfter;
    request.seed = std::uint32_t(o.seed.value_or(0));
    request.quitAfter = o.quitAfter;
    request.leaveAfter = o.leaveAfter;
    request.resume = o.resume;
    return request;
}

// Needs o.tournament to hold a value, which the caller has tested. The variant and the switch for
// no minigames are not copied, as CheckCombination refuses both beside --tournament.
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

// The error goes to stderr here, while the json is left for RunHeadless to print on stdout, so a
// reader of stdout gets only the result.
RunResult ToResult(const HeadlessRun::Outcome& outcome) {
    if (!outcome.error.empty()) std::fprintf(stderr, "frolix: %s\n", outcome.error.c_str());
    return {outcome.exitCode, outcome.json};
}
} // namespace

int PrepareGame(AppOptions& options) {
    // Listings come before the checks, so they work even with an unusable --assets folder.
    if (options.listLevels) {
        for (const auto& id : Quorrel::Frolix::Games::LevelRegistry::Ids()) std::printf("%s\n", id.c_str());
        return 0;
    }
    if (options.listBoards) {
        for (const auto& id : Quorrel::Frolix::Games::LevelRegistry::BoardIds()) std::printf("%s\n", id.c_str());
        return 0;
    }
    if (!options.assetsDir.empty())
        if (auto problem = CheckAssets(options.assetsDir); !problem.empty()) return RefuseToStart(options, problem, 2);
    // Returning here installs neither the bootstrap nor a headless mode, so RunHeadless uses its
    // plain frame loop for the scene.
    if (options.scene) return PrepareScene(*options.scene);
    if (!options.level.empty()) {
        const auto* entry = Quorrel::Frolix::Games::LevelRegistry::Find(options.level);
        // One registry holds both minigames and boards, told apart by the entry's board mark: a
        // board id given to --level is refused as unknown, and a minigame id given to --board
        // likewise.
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
    // Serves twice, to decide on a seed here and as the `wants` test of the headless mode, so the
    // two agree.
    const auto headlessRun = [](const AppOptions& o) {
        return o.boot || !o.level.empty() || !o.board.empty() || o.tournament.has_value();
    };
    // The seed is written back into the options, so Setup and the game's request use the same one.
    // The mask keeps 31 bits: the number is not negative and survives the later cast to 32 bits
    // whole.
    if (options.headless && !options.seed && headlessRun(options))
        options.seed = std::int64_t(std::random_device{}() & 0x7fffffff);
    SetFirstScene([] { AppScenes::LoadBootstrap(); });
    // In the window a full-screen advert is a placeholder a person watches or closes.
    if (!options.headless) platform::SetAdPresenter(&Quorrel::Frolix::UI::AdvertPlaceholder::Present);
    SetHeadlessMode({headlessRun,
                     [](const AppOptions& o, const std::function<void()>& tick) {
                         // One of the four conditions in headlessRun holds here, so once boot,
                         // tournament and board are ruled out a level remains.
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
    if (options.scene) return PrepareScene(*options.scene);
    // The same four conditions as headlessRun in the build with the game.
    if (options.boot || !options.level.empty() || !options.board.empty() || options.tournament) {
        std::fprintf(stderr, "frolix: this build has no game library; --boot, --level, --board and --tournament are not available\n");
        return 1;
    }
    return -1;
}
#endif

} // namespace app
