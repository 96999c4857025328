// The headless board run: the road of the board list (a board challenge of bots, with or without
// minigames), its rounds and minigames played by the taps a person would give (the loading
// screen's prompt, Next on the results, Play on the board), Home from the podium, one JSON line.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Challenge.h"
#include "core/DataManager.h"
#include "core/Difficult.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "core/HeadlessScreens.h"
#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/FileStore.h"
#include "engine/base/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "puzzles/Map.h"
#include "puzzles/ScreenPuzzle.h"
#include "ui/ScreenManager.h"
#include "ui/game/ScreenGame.h"
#include "ui/popups/PopupTournamentContinuePuzzle.h"
#include "ui/screens/ScreenMain.h"
#include "ui/screens/ScreenPedestal.h"

namespace Quorrel::Frolix::General::Common {

namespace {

using Headless::ScreenOf;
using Headless::ShownPopup;
using Outcome = HeadlessRun::Outcome;

// Matches the exact lowercase names "easy" and "hard"; any other text, "medium" included, gives
// Medium without an error.
Enums::Difficult DifficultyFromName(const std::string& name) {
    return name == "easy" ? Enums::Difficult::Easy : name == "hard" ? Enums::Difficult::Hard : Enums::Difficult::Medium;
}

// Builds an outcome without a JSON line. In this run code 2 goes with a request that cannot be met
// (unknown board, bad count, no fitting save) and code 1 with a run that began and got stuck.
Outcome Refuse(int code, std::string message) { return {code, {}, std::move(message)}; }

bool Showing(const char* id) {
    auto* screens = UI::Screens::ScreenManager::Existing();
    return screens && screens->CurrentScreenId() == id;
}

// As the board list and the seat screen do: a board challenge of bots in the first colours.
void StartNewBoard(const HeadlessRun::BoardRequest& request, const General::Data::Puzzle& record) {
    // Builds the challenge locally, hands it to the manager and finishes it there. The caller must
    // already have found `record` in the catalogue, so the data manager exists by the time the
    // levels are asked for.
    const auto* data = DataManager::Existing();
    Challenge challenge(Challenge::Type::Puzzle);
    const auto* characters = data ? data->GetCharacters() : nullptr;
    // Each person takes the default character of the next group, wrapping round: with 3 groups the
    // fourth person gets group 0 again. Without character data a fixed id keeps the seat filled.
    for (std::size_t i = 0; i < request.people.size(); ++i) {
        const bool none = !characters || characters->Groups().empty();
        challenge.AddPlayer(none ? std::string("dino-green") : characters->Groups()[i % characters->Groups().size()].defaultId,
                            request.people[i], false);
    }
    // Bots fill the colours below the player count that no person holds. With 3 players and one
    // person on colour 0, colours 1 and 2 are enabled and colour 3 is passed false.
    for (int c = 0; c < 4; ++c)
        Challenge::BotEnabled(Enums::Players(c), c < request.players && !challenge.HasColour(Enums::Players(c)));
    challenge.CreatePuzzle(record, request.withoutMiniGames);
    challenge.levels.clear();
    // Levels named in the request win over a random draw from the catalogue; with no level
    // catalogue the list stays empty.
    if (!request.withoutMiniGames) {
        const auto* levels = data->GetLevels();
        challenge.levels = !request.levels.empty() ? request.levels
                           : levels                ? levels->GetRandomMany(false)
                                                   : std::vector<std::string>{};
    }
    auto* manager = GameManager::Existing();
    // The local challenge is moved from here, so the remaining steps work on the manager's own
    // object through `c`.
    manager->SetChallenge(std::move(challenge));
    auto& c = *manager->GetChallenge();
    c.ApplyBots();
    c.SortPlayersByColour();
    c.Clear();
    c.puzzle->Prepare(c);
    // Set after Prepare and before LoadPuzzle, so the requested variant stands whatever index
    // Prepare left.
    if (request.variant) c.puzzle->sceneIndex = *request.variant;
    manager->LoadPuzzle(true);
}

// The main menu's board button and Continue on the saved board; a refusal when there is none of this board.
std::optional<Outcome> ContinueSavedBoard(const std::string& id, const HeadlessRun::Tick& tick) {
    // This copy of the save serves the checks alone and is dropped on return; the board itself is
    // resumed through the menu and its popup, as a player would do it.
    std::unique_ptr<Challenge> saved;
    if (!SaveManager::Instance()->LoadPuzzle(saved) || !saved || !saved->puzzle)
        return Refuse(2, "--resume: no saved board to continue");
    if (saved->puzzle->id != id)
        return Refuse(2, "--resume: the saved board is '" + saved->puzzle->id + "', not '" + id + "'");
    auto* menu = ScreenOf<UI::Screens::ScreenMain>();
    if (!menu) return Refuse(1, "the main screen has no board button");
    menu->BoardGame();
    auto* manager = GameManager::Existing();
    // The popup may take some ticks to appear, so it is looked for on each one. The wait ends once
    // a board challenge is in place and its scene is loading, which lets the caller take the
    // manager's challenge straight away.
    if (!HeadlessRun::TickUntil(tick, 30, [manager] {
            if (auto* popup = ShownPopup<UI::Popup::PopupTournamentContinuePuzzle>()) popup->ContinuePuzzle();
            auto* c = manager->GetChallenge();
            return c && c->type == Challenge::Type::Puzzle && c->puzzle && manager->IsSceneLoading();
        }))
        return Refuse(1, "the continue popup did not resume the board");
    return std::nullopt;
}

} // namespace

// Tells the board kinds apart by their concrete type. The result is empty for a colour with no
// seat and for a board of another kind, and the JSON line then shows null.
std::optional<int> HeadlessRun::SeatProgress(Puzzle& puzzle, Enums::Players colour) {
    if (auto* classic = dynamic_cast<PuzzleClassic*>(&puzzle)) {
        for (const auto& p : classic->players)
            if (p.player == colour) return p.position;
    } else if (auto* hares = dynamic_cast<PuzzleHaresAndCarrots*>(&puzzle)) {
        for (const auto& p : hares->players) {
            if (p.player != colour) continue;
            std::optional<int> best;
            // The furthest living piece counts. Pieces at 5, 12 (dead) and 9 give 9; when every
            // piece is dead the result stays empty.
            for (const auto& piece : p.characters)
                if (!piece.dead) best = std::max(best.value_or(piece.position), piece.position);
            return best;
        }
    } else if (auto* ludo = dynamic_cast<PuzzleLudo*>(&puzzle)) {
        for (const auto& p : ludo->players) {
            if (p.player != colour) continue;
            int best = 0;
            // The first piece sets the starting value, so positions of -1 and -1 would give -1,
            // not 0. A seat without pieces gives 0.
            for (std::size_t i = 0; i < p.characters.size(); ++i)
                best = i == 0 ? p.characters[i].position : std::max(best, p.characters[i].position);
            return best;
        }
    }
    return std::nullopt;
}

// Checks what the registry can answer, waits for the launch, then checks what needs the catalogue.
// After that it starts or resumes the board, and one polling loop plays it until the podium, the
// requested stop, a failure or the time limit. The outcome carries either the JSON line with code
// 0 or a message with a non-zero code.
HeadlessRun::Outcome HeadlessRun::PlayBoard(const BoardRequest& request, const Tick& tick) {
    const auto* entry = Games::LevelRegistry::Find(request.board);
    if (!entry || !entry->board) return Refuse(2, "--board: unknown board '" + request.board + "'");
    if (request.players < 2 || request.players > 4)
        return Refuse(2, "--players: a board is played by 2 to 4 players, got " + std::to_string(request.players));
    // The names are checked even when the run goes on to use no minigames. A board is registered
    // too, but cannot serve as a minigame.
    for (const auto& level : request.levels) {
        const auto* game = Games::LevelRegistry::Find(level);
        if (!game || game->board) return Refuse(2, "--levels: unknown level '" + level + "'");
    }

    if (!TickUntil(tick, BootSeconds, [] {
            auto* m = GameManager::Existing();
            return m && m->IsLaunched() && !m->IsSceneLoading();
        }))
        return Refuse(1, "the launch did not reach the main screen");
    // The wait above succeeds only with a manager present, so this pointer needs no check.
    auto* manager = GameManager::Existing();
    if (request.afterBoot) request.afterBoot();
    const auto* data = DataManager::Existing();
    const auto* puzzles = data ? data->GetPuzzles() : nullptr;
    std::string id;
    // The first of the entry's scenes that the catalogue knows gives the id; the scenes after it
    // are skipped.
    for (const auto& scene : entry->scenes)
        if (id.empty() && puzzles) id = puzzles->GetIdByScene(scene);
    const auto* record = puzzles ? puzzles->GetPuzzle(id) : nullptr;
    if (!record) return Refuse(2, "--board: the board '" + request.board + "' has no catalogue record");
    if (request.withoutMiniGames && !record->canPlayWithoutMiniGames)
        return Refuse(2, "--without-minigames: the board '" + request.board + "' is played with minigames only");
    // Indices start at 0: a board with 3 scenes takes 0 to 2, and 3 is refused.
    if (request.variant && *request.variant >= int(record->scenes.size()))
        return Refuse(2, "--variant: the board '" + request.board + "' has " + std::to_string(record->scenes.size()) +
                             " variant(s), 0 to " + std::to_string(int(record->scenes.size()) - 1));

    SaveManager::Settings().difficult = DifficultyFromName(request.difficulty);
    // Taken before the board is started or resumed, so the time spent on the continue popup counts
    // towards the requested stop. `start` is taken later and measures the play alone.
    const double tappedAt = engine::Time::unscaledTimeAsDouble();
    std::size_t fromSave = 0;
    if (request.resume) {
        if (auto refused = ContinueSavedBoard(id, tick)) return *refused;
        // Games already in the save are counted now, before new ones join the same list.
        fromSave = manager->GetChallenge()->games.size();
    } else {
        StartNewBoard(request, *record);
    }
    auto& c = *manager->GetChallenge();

    nlohmann::ordered_json minigames = nlohmann::ordered_json::array();
    std::size_t booked = 0;
    std::optional<double> skipOffered;
    bool boardSeen = false;
    bool stopped = false;
    std::string failure;
    // When both times are given, quitting wins, here and in the ending below.
    const auto stopAt = request.quitAfter ? request.quitAfter : request.leaveAfter;
    const double start = engine::Time::unscaledTimeAsDouble();
    // The scene lookups scan the world when nothing is found, so each is asked only where its
    // object can be: the board in the board's scene, the minigame behind its loading prompt.
    const std::string boardScene = record->scenes[std::clamp(c.puzzle->sceneIndex, 0, int(record->scenes.size()) - 1)];
    // Returning true ends the wait for three different reasons: `stopped`, a text in `failure`, or
    // the podium. A false result means that the time ran out.
    const bool podium = TickUntil(tick, request.maxSeconds, [&] {
        // Tested first, so a stop can also fall in the middle of a scene load.
        if (stopAt && engine::Time::unscaledTimeAsDouble() - tappedAt >= *stopAt) {
            stopped = true;
            return true;
        }
        const bool onBoard = manager->CurrentScene() == boardScene;
        // Looked at before the loading check below, so a board that fails while its scene is still
        // loading ends the run at once instead of waiting for the time limit.
        if (auto* map = onBoard ? Puzzles::Map::Existing() : nullptr; map && map->HasFailed()) {
            failure = "the board '" + request.board + "' could not be built: " + map->Failure();
            return true;
        }
        if (manager->IsSceneLoading()) return false;
        // The run sets out from the home scene, so being there counts as a failure only after the
        // board has been seen.
        boardSeen = boardSeen || onBoard;
        if (boardSeen && manager->CurrentScene() == manager->homeScene) {
            failure = "the board '" + request.board + "' went home before its end";
            return true;
        }
        // A game is booked on the first settled tick after it joins the list, since LastVariant
        // describes the latest minigame load and a later one would replace it. `booked` is already
        // raised when compared: with 3 saved games the third gives 3 > 3 and a null variant, the
        // fourth gives 4 > 3 and its own.
        while (booked < c.games.size()) {
            const Game& game = c.games[booked++];
            nlohmann::ordered_json played;
            played["level"] = game.levelId;
            // Games of a resumed save were played by another process: their variant is not known here.
            played["variant"] = booked > fromSave ? nlohmann::ordered_json(manager->LastVariant()) : nlohmann::ordered_json();
            nlohmann::ordered_json ranks;
            for (int colour = 0; colour < 4; ++colour)
                if (const auto* p = game.FindPlayer(Enums::Players(colour)))
                    ranks[std::string(Enums::PlayersName(p->player))] = p->rank;
            played["ranks"] = std::move(ranks);
            minigames.push_back(std::move(played));
        }
        // LastScreen is set even where the screen itself is not built, so the podium is recognised
        // without a pedestal object.
        if (c.puzzle->IsFinished() && manager->LastScreen() == "pedestal") return true;
        if (Showing("puzzle"))
            if (auto* board = ScreenOf<UI::Screens::ScreenPuzzle>();
                board && board->CurrentState() == UI::Screens::ScreenPuzzle::State::NextGame) {
                // Play is pressed only while the board waits for its next game; the tick ends here
                // so that no other prompt is pressed along with it.
                board->Play();
                return false;
            }
        // `skipOffered` is kept outside the lambda so that its value carries over from tick to
        // tick.
        PressOn(request.skipAfter, skipOffered, !onBoard);
        return false;
    });
    // A failure also ends the wait with true, so it must be ruled out before the result is read as
    // a finish.
    if (!failure.empty()) return Refuse(1, failure);
    if (!podium)
        return Refuse(1, "the board '" + request.board + "' did not end within " +
                             std::to_string(int(engine::Time::unscaledTimeAsDouble() - start)) + " simulated seconds");

    auto& puzzle = *c.puzzle;
    nlohmann::ordered_json out;
    out["board"] = request.board;
    out["puzzle"] = puzzle.id;
    out["variant"] = puzzle.sceneIndex;
    out["seed"] = request.seed;
    out["withOutMiniGames"] = puzzle.withOutMiniGames;
    out["rounds"] = puzzle.currentRound;
    out["minigames"] = std::move(minigames);
    // Lists the seats in colour order, whatever order the puzzle keeps its players in, and passes
    // over null entries.
    const auto seatsOf = [&puzzle] {
        auto seats = nlohmann::ordered_json::array();
        for (int colour = 0; colour < 4; ++colour)
            for (auto* p : puzzle.GetPlayers())
                if (p && int(p->player) == colour) {
                    nlohmann::ordered_json seat;
                    seat["colour"] = std::string(Enums::PlayersName(p->player));
                    seat["character"] = p->id;
                    seat["bot"] = p->ai;
                    seat["rank"] = p->rank;
                    seat["win"] = p->win;
                    const auto progress = SeatProgress(puzzle, p->player);
                    seat["progress"] = progress ? nlohmann::ordered_json(*progress) : nlohmann::ordered_json();
                    seats.push_back(std::move(seat));
                }
        return seats;
    };
    if (stopped) {
        // As a phone closes the app (the managers save on the pause), or Home from where the run
        // stood; the line says where that was.
        auto seats = seatsOf();
        // The seats were collected before this call because `puzzle` refers into the manager's
        // challenge, which leaving may change.
        out[request.quitAfter ? "quit" : "left"] = LeaveWhereItStands(request.quitAfter.has_value(), tick);
        out["frames"] = engine::Time::frameCount();
        out["simSeconds"] = engine::Time::unscaledTimeAsDouble();
        out["seats"] = std::move(seats);
        engine::World::SendApplicationPause(true);
        tick();
        return {0, out.dump(), {}};
    }

    // The podium stands; the run is measured here, then the players go home from it.
    out["frames"] = engine::Time::frameCount();
    // This is the engine clock itself, not a difference from `start`, so the launch is included.
    out["simSeconds"] = engine::Time::unscaledTimeAsDouble();
    out["prize"] = puzzle.prize;
    // Read before going home, for `puzzle` belongs to the manager's challenge and is not touched
    // after that.
    auto seats = seatsOf();
    if (auto* pedestal = ScreenOf<UI::Screens::ScreenPedestal>()) pedestal->Home();
    else manager->BackToHome();
    // The result is not checked: if home is not reached in 60 seconds, the line is still written
    // with the coins stored by then.
    TickUntil(tick, 60, [manager] { return !manager->IsSceneLoading() && manager->CurrentScene() == manager->homeScene; });
    out["coins"] = engine::Preferences::GetInt(GameManager::RewardedCoins, 0);
    out["seats"] = std::move(seats);
    engine::World::SendApplicationPause(true);
    tick();
    return {0, out.dump(), {}};
}

} // namespace Quorrel::Frolix::General::Common
