#pragma once
// The headless bot run every minigame's tests share: the whole app on the simulated clock, a
// quick game of one registered level with bot seats (and optionally seats of people driven by
// scripted touches), played to its results or a cap. What a test checks comes back as one value.
//
//   BotRun::Request r{.level = "Race", .bots = 4, .difficulty = Difficult::Hard, .seed = 3};
//   const auto out = BotRun::Play(r);
//   EXPECT_TRUE(out.ended) << out.error;
//   EXPECT_EQ(out.endRuns, 1);
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppScenes.h"
#include "core/Challenge.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "core/MobileServices.h"
#include "core/SaveManager.h"
#include "core/Settings.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/native/AnrManagerPlugin.h"
#include "tests/core/CoreTest.h"
#include "ui/game/ScreenGame.h"
#include "ui/screens/ScreenLoading.h"

namespace Quorrel::Frolix::Testing {

using General::Common::Challenge;
using General::Common::Game;
using General::Common::GameManager;
using General::Enums::Difficult;
using General::Enums::Players;

class BotRun {
public:
    // A finger on the screen of the run, in screen pixels (y down), `at` seconds after the tap
    // that starts the match. A tap when `duration` is 0, else a drag from `from` to `to`.
    struct Touch {
        double at = 0;
        engine::Vec2 from, to;
        double duration = 0;
        int finger = 1;
    };
    struct Request {
        std::string level;
        int bots = 4;                      // bot seats, in colour order after the people
        Difficult difficulty = Difficult::Medium;
        std::uint32_t seed = 1;
        std::optional<int> variant;
        std::vector<Players> people;       // colours played by people (scripted or idle)
        std::vector<Touch> touches;        // the people's fingers
        std::function<void(double)> onFrame;  // more scripting: seconds since the match started
        double maxSeconds = 600;           // simulated seconds from the start tap to the results
        std::optional<double> skipAfter;   // press the offered skip after this many seconds
        double settleSeconds = 3;          // frames run after the results, to catch a late second end
        std::function<void()> afterBoot;   // e.g. catalogue records of a level of the tests
        bool keepPreferences = false;      // play on the preferences an earlier run stored
    };
    struct Result {
        bool ended = false;                // a Game reached the challenge
        std::string error;
        Game game;                         // the ranked Game handed over (players in seat order)
        int coins = 0;
        std::vector<std::string> results;  // result texts in seat order
        int endRuns = 0;                   // matches ended (ranked and booked)
        int handOvers = 0;
        int skipOffers = 0;                // times the skip button appeared
        int skipsPressed = 0;
        long frames = 0;
        double simSeconds = 0;             // from the start tap to the hand-over (frames / 60)
        int pendingCoins = 0;              // the coins the results will pay ("RawardedCoins")
        std::vector<std::string> errors;   // error lines logged from the launch to the end of the settle frames
        float timeScale = 1;               // after the settle frames

        // Everything that must repeat for one seed, as text.
        std::string Summary() const {
            std::ostringstream out;
            out << "ended=" << ended << " coins=" << coins << " frames=" << frames << " ends=" << endRuns;
            for (const auto& p : game.players)
                out << " | " << int(p.player) << ':' << p.id << " ai=" << p.ai << " rank=" << p.rank
                    << " result=" << p.result;
            return out.str();
        }
        int RankOf(Players colour) const {
            const auto* p = game.FindPlayer(colour);
            return p ? p->rank : -2;
        }
    };

    // Resets the whole app (data folder, preferences, random, scenes) before the run; the
    // caller's fixture (CoreTest) owns the data folder.
    static Result Play(const Request& request) {
        // A sink runs under the log's lock, on whichever thread logs: the lines are read once it is gone.
        std::vector<std::string> errors;
        const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        Result out = Run(request);
        engine::Log::RemoveSink(sink);
        out.errors = std::move(errors);
        return out;
    }

private:
    static Result Run(const Request& request) {
        Result out;
        engine::World::Reset();
        if (!request.keepPreferences) {
            // A seed replays whatever an earlier run of the same data folder stored.
            engine::Preferences::DeleteAll();
            engine::Preferences::Save();
        }
        engine::Random::Seed(request.seed);
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 20, 0, 0));
        General::Common::AppScenes::SetServices([] { return General::Common::MobileServices::Neutral(); });
        General::Common::AppScenes::LoadBootstrap();
        const auto tick = [&out] {
            engine::World::Tick(1.0 / 60.0);
            // As the headless app does: work asked for in a frame lands by the next, whatever the threads do.
            engine::WorkerPool::WaitIdle();
            platform::AnrManagerPlugin::Heartbeat();  // the app's end-of-frame sign of life
            ++out.frames;
        };
        const auto until = [&](double seconds, const std::function<bool()>& done) {
            for (int i = 0; i < int(seconds * 60); ++i) {
                if (done()) return true;
                General::Common::HeadlessRun::AnswerPopups();
                tick();
            }
            return done();
        };

        const auto* entry = Games::LevelRegistry::Find(request.level);
        if (!entry) return Fail(out, "level '" + request.level + "' is not registered");
        if (!until(120, [] { auto* m = GameManager::Existing(); return m && m->IsLaunched(); }))
            return Fail(out, "the launch did not reach the main screen");
        auto* manager = GameManager::Existing();
        if (request.afterBoot) request.afterBoot();

        auto& settings = General::Common::SaveManager::Settings();
        settings.difficult = request.difficulty;
        Challenge challenge(Challenge::Type::Quick);
        const auto* characters = General::Common::DataManager::Existing()->GetCharacters();
        int group = 0;
        for (Players colour : request.people) {
            const auto& groups = characters->Groups();
            const std::string look = groups.empty() ? std::string("dino-green") : groups[group++ % groups.size()].defaultId;
            challenge.AddPlayer(look, colour, false);
        }
        int bots = request.bots;
        for (int c = 0; c < 4; ++c) {
            const bool taken = challenge.HasColour(Players(c));
            Challenge::BotEnabled(Players(c), !taken && bots > 0);
            if (!taken && bots > 0) --bots;
        }
        challenge.ApplyBots();
        challenge.SortPlayersByColour();
        challenge.levels = {request.level};
        manager->SetChallenge(std::move(challenge));
        if (request.variant) manager->SetNextVariant(*request.variant);
        manager->StartChallenge();

        if (!until(120, [manager] {
                return !manager->IsSceneLoading() && Games::Level::Existing() &&
                       manager->CurrentScene() != manager->homeScene;
            }))
            return Fail(out, "level '" + request.level + "' did not load");

        const auto ended = Games::Level::OnMatchEnded.Subscribe([&out](const Games::Level&) { ++out.endRuns; });
        const auto handed = Games::Level::OnHandOver.Subscribe([&out](const Games::Level&) { ++out.handOvers; });
        struct Unsubscribe {
            engine::Subscription a, b;
            ~Unsubscribe() {
                Games::Level::OnMatchEnded.Unsubscribe(a);
                Games::Level::OnHandOver.Unsubscribe(b);
            }
        } guard{ended, handed};

        if (auto* loading = manager->Loading(); loading && loading->State() == UI::Screens::ScreenLoading::LoadingState::Wait)
            loading->TapToStart();
        else
            manager->StartGame();

        const double start = engine::Time::unscaledTimeAsDouble();
        const long startFrame = out.frames;
        std::vector<bool> down(request.touches.size(), false), up(request.touches.size(), false);
        bool skipShown = false;
        std::optional<double> skipSince;
        const auto frame = [&] {
            const double t = engine::Time::unscaledTimeAsDouble() - start;
            Drive(request.touches, t, down, up);
            if (request.onFrame) request.onFrame(t);
            auto* level = Games::Level::Existing();
            auto* screen = level ? level->GetScreenGame() : nullptr;
            const bool shown = screen ? screen->IsSkipShowed() : false;
            if (shown && !skipShown) ++out.skipOffers;
            skipShown = shown;
            if (!shown) skipSince.reset();
            else if (!skipSince) skipSince = t;
            else if (request.skipAfter && t - *skipSince >= *request.skipAfter) {
                skipSince.reset();
                ++out.skipsPressed;
                screen->Skip();
            }
        };
        const bool done = until(request.maxSeconds, [&] {
            if (!manager->GetChallenge()->games.empty()) return true;
            frame();
            return false;
        });
        out.frames -= startFrame;
        // Counted in whole frames, so one seed gives the very same figure on every run.
        out.simSeconds = double(out.frames) / 60.0;
        if (!done) return Fail(out, "level '" + request.level + "' did not end within " +
                                        std::to_string(int(request.maxSeconds)) + " simulated seconds");
        out.ended = true;
        out.game = manager->GetChallenge()->games.back();
        out.coins = out.game.coins;
        for (const auto& p : out.game.players) out.results.push_back(p.result);
        const long counted = out.frames;
        until(request.settleSeconds, [&] {
            frame();
            return false;
        });
        out.frames = counted;
        out.pendingCoins = engine::Preferences::GetInt(GameManager::RewardedCoins, 0);
        out.timeScale = engine::Time::timeScale();
        return out;
    }

    static Result& Fail(Result& out, std::string why) {
        out.error = std::move(why);
        return out;
    }

    static void Drive(const std::vector<Touch>& touches, double t, std::vector<bool>& down, std::vector<bool>& up) {
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const Touch& touch = touches[i];
            if (up[i] || t < touch.at) continue;
            if (touch.duration <= 0) {
                engine::Input::Tap(touch.from, touch.finger);
                up[i] = true;
                continue;
            }
            if (!down[i]) {
                engine::Input::Inject({touch.finger, engine::PointerPhase::Down, touch.from});
                down[i] = true;
                continue;
            }
            const double k = std::min(1.0, (t - touch.at) / touch.duration);
            const engine::Vec2 p{float(touch.from.x + (touch.to.x - touch.from.x) * k),
                                 float(touch.from.y + (touch.to.y - touch.from.y) * k)};
            engine::Input::Inject({touch.finger, k < 1 ? engine::PointerPhase::Move : engine::PointerPhase::Up, p});
            if (k >= 1) up[i] = true;
        }
    }
};

// The usual fixture: a fresh data folder per test.
class BotRunTest : public ::CoreTest {
protected:
    void TearDown() override {
        General::Common::AppScenes::SetServices(nullptr);
        ::CoreTest::TearDown();
    }
};

} // namespace Quorrel::Frolix::Testing
