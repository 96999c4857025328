/*
 * Plays the game with nobody at it: each wait goes through TickUntil, which calls the caller's
 * tick until a condition holds or a simulated deadline passes, and answers the privacy popup
 * before every tick. Boot stops once the launch is done; PlayLevel goes on to set up a challenge,
 * start it, and wait for its first booked game. A run that succeeds writes its JSON first, then
 * pauses the app for one last frame. PressOn and LeaveWhereItStands hold the taps and the early
 * stop that longer challenges need. Popup taps keep their state in statics, so the runs of one
 * process share it.
 */
#include "core/HeadlessRun.h"

#include <nlohmann/json.hpp>

#include "core/Challenge.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "puzzles/ScreenPuzzle.h"
#include "services/ads/MobileAdsManager.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"
#include "ui/ScreenManager.h"
#include "ui/game/ScreenGame.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/screens/ScreenFinishers.h"
#include "ui/screens/ScreenLoading.h"

namespace Quorrel::Frolix::General::Common {

// The condition is tested before the deadline: one that already holds costs no frame, and one met
// by the last tick counts even if that tick passed the end. Time is the engine's unscaled clock,
// so `tick` must advance it or the loop does not end.
bool HeadlessRun::TickUntil(const Tick& tick, double seconds, const std::function<bool()>& done) {
    const double end = engine::Time::unscaledTimeAsDouble() + seconds;
    while (!done()) {
        if (engine::Time::unscaledTimeAsDouble() >= end) return false;
        // Ahead of the tick, so an injected touch is waiting when the frame runs.
        AnswerPopups();
        tick();
    }
    return true;
}

namespace {

// The match is exact and any other word plays medium: "hard" gives Hard, while "Hard" or an empty
// string gives Medium without an error.
Enums::Difficult DifficultyOf(const std::string& name) {
    if (name == "easy") return Enums::Difficult::Easy;
    if (name == "hard") return Enums::Difficult::Hard;
    return Enums::Difficult::Medium;
}

HeadlessRun::Outcome Failure(int code, std::string message) { return {code, {}, std::move(message)}; }

// One seat of a game that needs two would wait out --max-seconds: refused as a bad request.
std::optional<HeadlessRun::Outcome> RefuseAlone(const HeadlessRun::LevelRequest& request) {
    if (request.players > 1) return std::nullopt;
    const auto* data = DataManager::Existing();
    const auto* record = data && data->GetLevels() ? data->GetLevels()->GetLevel(request.level) : nullptr;
    // Only a catalogue record that denies playing alone refuses the run; without a catalogue or a
    // record the level goes ahead.
    if (!record || record->canAlone) return std::nullopt;
    return Failure(2, "--players 1: level '" + request.level + "' needs at least two players; give --players 2 or more");
}

void PauseAndQuit(const HeadlessRun::Tick& tick) {
    // As a phone does before it closes the app: the managers save on the pause.
    engine::World::SendApplicationPause(true);
    tick();
}
} // namespace

// Works in two steps over two calls. The call that sends Down sets `pressed`; the next one sends
// Up and looks at no popup. Being static, a press made on the last frame of one wait is released
// by the first call of the next.
void HeadlessRun::AnswerPopups() {
    // A person's tap on the privacy popup's confirm button: pressed on one frame, released on the
    // next, at the button's place on screen, once the popup has finished coming in.
    static bool pressed = false;
    // Kept from the press, so the release lands on the same point even if the button has moved or
    // gone.
    static engine::Vec2 tapAt;
    constexpr int finger = 9;
    if (pressed) {
        engine::Input::Inject({finger, engine::PointerPhase::Up, tapAt});
        pressed = false;
        return;
    }
    // Set for a popup that is still coming in too, which keeps the direct consent below from
    // overtaking the real tap.
    bool shown = false;
    if (auto* popups = UI::Popup::PopupManager::Existing())
        for (auto* popup : popups->ActivePopups()) {
            auto* privacy = dynamic_cast<UI::Popup::PopupPrivacy*>(popup);
            if (!privacy) continue;
            shown = true;
            auto* button = privacy->ConfirmButton();
            // Not ready is no failure: nothing is pressed, and the next frame looks again.
            if (privacy->GetState() != UI::Popup::Popup::State::Shown || !button || !button->IsInteractable()) continue;
            const auto r = engine::ui::RectTransformUtility::ScreenRect(button->rectTransform(), nullptr);
            tapAt = r.center();
            engine::Input::Inject({finger, engine::PointerPhase::Down, tapAt});
            pressed = true;
            return;
        }
    // No popup on screen yet the consent is awaited: the tap its confirm button would give.
    auto* ads = MobileTools::MobileAdsManager::Instance();
    // With the template registered the popup can still appear, so the run waits for it; only
    // without one is the consent given directly.
    if (!shown && ads && ads->IsWaitingForConsent() && !engine::Templates::IsRegistered("popups/privacy"))
        ads->ConfirmConsent(ads->Age());
}

// `offeredSince` is the caller's memory between frames and must be the same variable each time.
// With skipAfter 5, a skip first offered at 100 is pressed on the first frame at or past 105; if
// the offer goes away at 103, the count starts again with the next offer.
void HeadlessRun::PressSkipWhenDue(Games::Level& level, double skipAfter, std::optional<double>& offeredSince) {
    auto* screen = level.GetScreenGame();
    // Where there is a game screen its visible button decides, as for a person; the level's own
    // rule is asked only without one.
    const bool offered = screen ? screen->IsSkipShowed() : level.CanSkip();
    const double now = engine::Time::unscaledTimeAsDouble();
    if (!offered) offeredSince.reset();
    else if (!offeredSince) offeredSince = now;
    else if (now - *offeredSince >= skipAfter) {
        // Cleared before the press, so a skip still on offer afterwards waits its full time again
        // instead of being pressed every frame.
        offeredSince.reset();
        if (screen) screen->Skip();
        else level.SkipGame();
    }
}

void HeadlessRun::PressOn(const std::optional<double>& skipAfter, std::optional<double>& skipOffered, bool inMiniGame) {
    auto* screens = UI::Screens::ScreenManager::Existing();
    // Looked at before `inMiniGame`, so Next is pressed whatever the caller passes. The return
    // holds the frame to one tap.
    if (screens && screens->CurrentScreenId() == "finishers") {
        if (auto* results = screens->GetScreen<UI::Screens::ScreenFinishers>()) results->Next();
        return;
    }
    if (!inMiniGame) return;
    auto* manager = GameManager::Existing();
    // The prompt is tapped only when the loading screen waits and a Level already exists to be
    // started.
    if (auto* loading = manager ? manager->Loading() : nullptr;
        loading && loading->State() == UI::Screens::ScreenLoading::LoadingState::Wait && Games::Level::Existing()) {
        loading->TapToStart();
        return;
    }
    // No `skipAfter` leaves `level` null, so nothing is skipped; an ended level is left alone as
    // well.
    if (auto* level = skipAfter ? Games::Level::Existing() : nullptr; level && !level->IsEnded())
        PressSkipWhenDue(*level, *skipAfter, skipOffered);
}

std::string HeadlessRun::LeaveWhereItStands(bool quit, const Tick& tick) {
    auto* manager = GameManager::Existing();
    if (!manager) return {};
    auto* screens = UI::Screens::ScreenManager::Existing();
    // Read before anything is pressed, because going home changes the current screen.
    const std::string stood = screens ? screens->CurrentScreenId() : manager->LastScreen();
    if (quit) return stood;
    // Tests `screens` as well as the name: `stood` may come from LastScreen, and the branches
    // below dereference `screens`.
    const auto on = [screens, &stood](const char* id) { return screens && stood == id; };
    if (auto* game = on("game") ? screens->GetScreen<UI::Screens::ScreenGame>() : nullptr) {
        game->Pause(true);
        game->Home();
    } else if (auto* board = on("puzzle") ? screens->GetScreen<UI::Screens::ScreenPuzzle>() : nullptr) {
        board->Pause(true);
        board->Home();
    } else if (auto* results = on("finishers") ? screens->GetScreen<UI::Screens::ScreenFinishers>() : nullptr) {
        results->Home();
    } else {
        // Also reached when the name matches but the screen itself is not found.
        manager->BackToHome();
    }
    // The result is not looked at: after 60 simulated seconds the name is returned even if home
    // was not reached.
    TickUntil(tick, 60, [manager] { return !manager->IsSceneLoading() && manager->CurrentScene() == manager->homeScene; });
    return stood;
}

HeadlessRun::Outcome HeadlessRun::Boot(const Tick& tick) {
    const bool launched = TickUntil(tick, BootSeconds, [] {
        auto* manager = GameManager::Existing();
        return manager && manager->IsLaunched();
    });
    if (!launched) return Failure(1, "the launch did not reach the main screen");
    auto* manager = GameManager::Existing();
    // Filled before PauseAndQuit, so its extra frame is not in the counts.
    nlohmann::ordered_json out;
    out["screen"] = manager->LastScreen();
    out["frames"] = engine::Time::frameCount();
    out["simSeconds"] = engine::Time::unscaledTimeAsDouble();
    PauseAndQuit(tick);
    return {0, out.dump(), {}};
}

HeadlessRun::Outcome HeadlessRun::PlayLevel(const LevelRequest& request, const Tick& tick) {
    const auto* entry = Games::LevelRegistry::Find(request.level);
    // A board is in the registry too, but is refused here like an unknown name. These checks come
    // before the first tick, so a bad request costs no launch.
    if (!entry || entry->board) return Failure(2, "--level: unknown level '" + request.level + "'");
    const auto scenes = GameManager::ScenesOf(request.level);
    // With 3 scenes, variant 2 is the last one taken and 3 is refused.
    if (request.variant && *request.variant >= int(scenes.size()))
        return Failure(2, "--variant: level '" + request.level + "' has " + std::to_string(scenes.size()) +
                              " variant(s), 0 to " + std::to_string(int(scenes.size()) - 1));

    const bool launched = TickUntil(tick, BootSeconds, [] {
        auto* m = GameManager::Existing();
        return m && m->IsLaunched();
    });
    auto* manager = GameManager::Existing();
    if (!launched || !manager) return Failure(1, "the launch did not reach the main screen");
    if (const auto refused = RefuseAlone(request)) return *refused;

    // The road of the menu: a quick game of bots in the first N colours.
    SaveManager::Settings().difficult = DifficultyOf(request.difficulty);
    // All four seats are written, so no earlier choice stays on: with 2 players colours 0 and 1
    // become bots, 2 and 3 are switched off.
    for (int c = 0; c < 4; ++c) Challenge::BotEnabled(Players(c), c < request.players);
    Challenge challenge(Challenge::Type::Quick);
    challenge.levels = {request.level};
    manager->SetChallenge(std::move(challenge));
    if (request.variant) manager->SetNextVariant(*request.variant);
    manager->StartChallenge();

    // A set-up failure counts only when the level will not start in spite of it.
    const auto failedSetUp = [] {
        const auto* level = Games::Level::Existing();
        return level && !level->SetUpFailure().empty() && !level->StartsAfterFailedSetUp();
    };
    // A failed set-up ends the wait at once instead of using up the 120 seconds. It also makes
    // `ready` true, so the failure has to be tested first below.
    const bool ready = TickUntil(tick, 120, [manager, &failedSetUp] {
        if (failedSetUp()) return true;
        return !manager->IsSceneLoading() && Games::Level::Existing() && manager->CurrentScene() != manager->homeScene;
    });
    if (failedSetUp())
        return Failure(1, "the level '" + request.level + "' could not be set up: " +
                              Games::Level::Existing()->SetUpFailure());
    if (!ready) return Failure(1, "the level '" + request.level + "' did not load");
    // The tap on the loading screen's prompt.
    if (auto* loading = manager->Loading(); loading && loading->State() == UI::Screens::ScreenLoading::LoadingState::Wait)
        loading->TapToStart();
    else
        manager->StartGame();

    std::optional<double> skipOffered;
    const double start = engine::Time::unscaledTimeAsDouble();
    const bool ended = TickUntil(tick, request.maxSeconds, [&] {
        // A booked game is the sign of the end; the level itself may be gone by then, so it is
        // looked up anew each frame.
        if (!manager->GetChallenge()->games.empty()) return true;
        if (auto* level = Games::Level::Existing(); request.skipAfter && level)
            PressSkipWhenDue(*level, *request.skipAfter, skipOffered);
        return false;
    });
    if (!ended)
        return Failure(1, "the level '" + request.level + "' did not end within " +
                              std::to_string(int(engine::Time::unscaledTimeAsDouble() - start)) + " simulated seconds");

    // `ended` is true only once `games` has an entry, so back() has one to return.
    const Game& game = manager->GetChallenge()->games.back();
    nlohmann::ordered_json out;
    out["level"] = request.level;
    out["variant"] = manager->LastVariant();
    out["seed"] = request.seed;
    out["frames"] = engine::Time::frameCount();
    out["simSeconds"] = engine::Time::unscaledTimeAsDouble();
    out["coins"] = game.coins;
    auto seats = nlohmann::ordered_json::array();
    // Seats are listed in colour order, and colours that took no part are left out.
    for (int c = 0; c < 4; ++c)
        if (const auto* p = game.FindPlayer(Players(c))) {
            nlohmann::ordered_json seat;
            seat["colour"] = std::string(Enums::PlayersName(p->player));
            seat["character"] = p->id;
            seat["bot"] = p->ai;
            seat["rank"] = p->rank;
            seat["result"] = p->result;
            seats.push_back(std::move(seat));
        }
    out["seats"] = std::move(seats);
    PauseAndQuit(tick);
    return {0, out.dump(), {}};
}

} // namespace Quorrel::Frolix::General::Common
