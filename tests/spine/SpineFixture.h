/*
 * Boot loads the app with the services installed by SetUp, answers popups until the manager is
 * launched and puts in a catalogue that holds only the test level. A test then starts a challenge,
 * and LoadAndTap and PlayToResults step frames until the level is there and its game is recorded.
 * TestLevel takes its behaviour from static fields, which outlive a test, so SetUp puts them back
 * each time and a test changes them afterwards, before the level starts. Simulated time runs at 60
 * frames a second throughout.
 */
#pragma once
// The whole app in a fresh world: the bootstrap scene with recording mobile services, and a
// minigame of the tests' own whose seats' scores the test sets.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppScenes.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/Analytics.h"
#include "ui/game/ScreenGame.h"
#include "services/ToolsSettings.h"
#include "tests/core/CoreTest.h"

namespace spine {

using namespace Quorrel::Frolix;
using General::Common::Challenge;
using General::Common::Game;
using General::Common::GameManager;
using General::Common::MobileServices;
using General::Common::SaveManager;

// Ends `endAfter` seconds after play starts, ranking the seats by the scores the test set.
class TestLevel : public Games::Level {
public:
    // A seat holds the score to be ranked, and its colour leads back to the player in the game
    // record. It has no sub-score, so nothing separates seats with equal scores.
    struct Seat : General::Common::IPlayer {
        Seat(General::Enums::Players c, float s) : colour(c), score(s) {}
        General::Enums::Players colour;
        float score = 0;
        double Score() const override { return score; }
        std::optional<double> SubScore() const override { return std::nullopt; }
    };
    // These are static because the scene builders create the level themselves, and a test has no
    // instance to set up before Start runs.
    static inline std::vector<float> scores;  // by seat, in colour order
    static inline float endAfter = 2;
    static inline float endDelay = 1;
    static inline bool neverReady = false;
    static inline bool offerSkip = false;  // shows the skip button as soon as play runs

    std::vector<Seat> seats;
    float elapsed = 0;

    void Start() override {
        Level::Start();
        CreateGame();
    }
    void CreateGame() override {
        Level::CreateGame();
        // Clearing first keeps a second call from doubling the seats. The base call has filled the
        // players from the challenge by now. With scores {1, 4} and three players the third seat
        // gets 0.
        seats.clear();
        for (std::size_t i = 0; i < _game.players.size(); ++i)
            seats.emplace_back(_game.players[i].player, i < scores.size() ? scores[i] : 0.f);
        _isReady = !neverReady;
    }
    void Update() override {
        if (!_gameStarted) return;
        // Levels built without a game screen come through here too, so the screen is checked for
        // null. IsSkipShowed keeps the button from being shown again on each frame.
        if (offerSkip && GetScreenGame() && !GetScreenGame()->IsSkipShowed()) GetScreenGame()->ShowSkip();
        elapsed += engine::Time::deltaTime();
        if (GameEnded()) EndGame(endDelay);
    }
    bool GameEnded() override { return elapsed >= endAfter; }
    bool CanSkip() override { return true; }
    void SkipGame() override { EndGame(0.1f); }
    void EndGame(float delay) override {
        // The natural end, the skip and direct calls from tests all arrive here, and CanEnd lets
        // just the first one through. Without it a second call would rank the seats again and
        // count twice in rankings.
        if (!CanEnd()) return;
        ++rankings;
        _game.endGame = GameClock();
        // The end time and the ranks are filled in before the base class takes over, so it finds a
        // finished game record. The first function finds the player for a seat by colour. The
        // second makes the result text and cuts off the fraction, so 2.9 becomes "2".
        _game.Assign(seats, resultDescending, [this](const Seat& s) { return _game.FindPlayer(s.colour); },
                     [](const Seat& s) { return std::to_string(int(s.score)); });
        Level::EndGame(delay);
    }
    // Lets a test resume play as a counter callback would.
    void Resume() { ResumePlay(); }
    static inline int rankings = 0;
};

inline void RegisterTestLevel() {
    // Both variants build the same level. There are two so that tests can ask for variant 1 and
    // have 2 refused.
    Games::LevelRegistry::Register("TestLevel", {{"TestLevelA", [](engine::Scene&) {
                                                      auto* go = engine::GameObject::Create("TestLevel");
                                                      go->AddComponent<TestLevel>()->id = "TestLevel";
                                                  }},
                                                 {"TestLevelB", [](engine::Scene&) {
                                                      auto* go = engine::GameObject::Create("TestLevel");
                                                      go->AddComponent<TestLevel>()->id = "TestLevel";
                                                  }}});
}

class SpineTest : public CoreTest {
protected:
    struct Notification {
        std::string title, body;
        engine::DateTime fire;
    };
    std::vector<Notification> notifications;
    int cancels = 0;
    int interstitialRequests = 0;
    bool acceptInterstitials = true;
    // Callbacks of accepted adverts, kept uncalled. An advert stays open until the test runs its
    // callback.
    std::vector<std::function<void()>> openAdverts;

    void SetUp() override {
        CoreTest::SetUp();
        platform::AnalyticsApp::Reset();
        // A fixed clock keeps results that depend on the date or the hour the same on each run.
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 20, 0, 0));
        TestLevel::scores = {};
        TestLevel::endAfter = 2;
        TestLevel::endDelay = 1;
        TestLevel::neverReady = false;
        TestLevel::offerSkip = false;
        TestLevel::rankings = 0;
        RegisterTestLevel();
        General::Common::AppScenes::SetServices([this] {
            auto s = MobileServices::Neutral();
            s.adsInitialized = [] { return true; };
            s.sendNotification = [this](const std::string& title, const std::string& body, const std::string&,
                                        const std::string&, engine::DateTime fire) {
                notifications.push_back({title, body, fire});
            };
            s.cancelNotifications = [this](bool) { ++cancels; };
            // The request is counted before the refusal, so tests can tell an advert that was
            // refused from one that was not asked for.
            s.showInterstitialAd = [this](std::function<void()> onFinished) {
                ++interstitialRequests;
                if (!acceptInterstitials) return false;
                openAdverts.push_back(std::move(onFinished));
                return true;
            };
            return s;
        });
    }
    void TearDown() override {
        // The service functions hold a pointer to this fixture, so they have to be taken out
        // before it is destroyed.
        General::Common::AppScenes::SetServices(nullptr);
        Games::LevelRegistry::Unregister("TestLevel");
        CoreTest::TearDown();
    }

    GameManager* Boot() {
        General::Common::AppScenes::LoadBootstrap();
        // At most 3600 frames, one minute of simulated time. A failed launch is reported below,
        // yet the manager is still returned and may be null, so callers that go on using it should
        // check it.
        for (int i = 0; i < 60 * 60; ++i) {
            auto* m = GameManager::Existing();
            if (m && m->IsLaunched()) break;
            General::Common::HeadlessRun::AnswerPopups();  // the privacy consent, as a person taps it
            Frames(1);
        }
        auto* m = GameManager::Existing();
        EXPECT_TRUE(m && m->IsLaunched());
        // Done after the launch, so that the catalogue loaded by the app does not replace this
        // one. The scene names match the two registered variants.
        if (auto* data = General::Common::DataManager::Existing()) {
            General::Data::LevelsData levels;
            General::Data::Level record;
            record.id = "TestLevel";
            record.prize = 30;
            record.scenes = {"TestLevelA", "TestLevelB"};
            levels.levels.push_back(record);
            data->SetLevels(levels);
        }
        return m;
    }

    // Frames until `done`, at most `seconds` of simulated time; true when it held.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 120) {
        // The condition is tested before each frame, so one that already holds costs no frames,
        // and once more after the last. The default of 120 seconds makes 7200 frames. Popups are
        // answered on the way, so none of them is left waiting for a person.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            General::Common::HeadlessRun::AnswerPopups();
            Frames(1);
        }
        return done();
    }

    // Waits for the level behind the loading screen and taps its prompt.
    bool LoadAndTap(GameManager* m) {
        if (!RunUntil([m] { return !m->IsSceneLoading() && TestLevel::Existing(); })) return false;
        m->StartGame();
        return true;
    }

    // Plays the running level to its results; true when a game was recorded.
    bool PlayToResults(GameManager* m) {
        // The number of games is taken before the level starts and compared afterwards, so this
        // also works for the later levels of a challenge.
        const auto before = m->GetChallenge()->games.size();
        if (!LoadAndTap(m)) return false;
        return RunUntil([&] { return m->GetChallenge()->games.size() > before; });
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        // A file that does not exist yet gives an empty list, not an error.
        std::ifstream in(Dir() / platform::Analytics::EventsFile);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    bool HasEvent(const std::string& name) const {
        // The quotes are part of the search, so "level" does not match "level_start". The name is
        // found anywhere in the line, as a key or as a value.
        for (const auto& e : Events())
            if (e.find("\"" + name + "\"") != std::string::npos) return true;
        return false;
    }
};

} // namespace spine
