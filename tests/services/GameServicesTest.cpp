/*
 * Runs the game services manager against a simulated platform: sign-in, leaderboards, saved games
 * and the local user. Calls return tasks that finish on later frames, and one of them also needs a
 * worker thread, so the tests pass them to Await, which runs frames until the answer is there. The
 * platform's state is static and is reset around each test, before the advert fixture is torn
 * down.
 */
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/GameObject.h"
#include "platform/games/GameServicesPlatform.h"
#include "services/GameServicesManager.h"
#include "tests/services/AdsFixture.h"

using namespace Quorrel::MobileTools;
using platform::GameServicesPlatform;
using Span = GameServicesPlatform::Span;

namespace {
// Empty because the typed calls use the type alone to tell which save is meant; the data itself is
// passed as text.
struct CloudRecord {};

class GameServicesTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        GameServicesPlatform::Reset();
    }
    void TearDown() override {
        GameServicesPlatform::Reset();
        AdsFixture::TearDown();
    }
    GameServicesManager* SignedIn() {
        // Has to be set before the component exists, because the manager signs in by itself during
        // the frames below.
        GameServicesPlatform::SetSignIn(true, true);
        auto* m = engine::GameObject::Create("GameServices")->AddComponent<GameServicesManager>();
        m->defaultLeaderBoardId = "board";
        Frames(2);
        return m;
    }
    // Gives up after 500 rounds of a frame and a 2 ms sleep, which is at least one second, so a
    // task that hangs fails the test instead of blocking the run.
    template <class T> static T Await(engine::Task<T> task) {
        // The local-user read runs on a worker: give it real time as well as frames.
        for (int i = 0; i < 500 && !task.IsCompleted(); ++i) {
            Frames(1);
            // Checked again so that a task finished by the frame costs no sleep.
            if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // Ranks Ann first with 500, Bob second with 300 and the local player third with 100, so a
    // limit of two rows leaves the local player out. Ann is the friend of the two.
    static void Scores(Span span) {
        GameServicesPlatform::AddPlayer({"a", "Ann", true, false});
        GameServicesPlatform::AddPlayer({"b", "Bob", false, false});
        GameServicesPlatform::SetScore("board", span, "a", 500);
        GameServicesPlatform::SetScore("board", span, "b", 300);
        GameServicesPlatform::SetScore("board", span, "local-player", 100);
    }
};
} // namespace

TEST_F(GameServicesTest, FailedSilentSignInTriesOneManualAttempt) {
    GameServicesPlatform::SetSignIn(false, false);
    auto* m = engine::GameObject::Create("GameServices")->AddComponent<GameServicesManager>();
    Frames(5);
    EXPECT_FALSE(m->IsInitialized());
    // Exactly one attempt after five frames: a refused sign-in is not repeated, so the player is
    // not asked over and over.
    EXPECT_EQ(GameServicesPlatform::ManualSignInAttempts(), 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[GameServicesManager] Failed to SignIn Game Services."));
    // Without a sign-in the task still completes, with false, so a caller waiting for it is not
    // left hanging.
    EXPECT_FALSE(Await(m->PostScore(10)));
}

TEST_F(GameServicesTest, LeaderboardRowsWithTheAllTimeSpacer) {
    auto* m = SignedIn();
    ASSERT_TRUE(m->IsInitialized());
    // Both spans get the same scores, so a difference between the two lists can come from the time
    // span alone.
    Scores(Span::Weekly);
    Scores(Span::AllTime);
    auto [okWeek, weekly] = Await(m->LoadLeaderboard(GameServicesManager::TimeSpan::Weekly, GameServicesManager::Scope::Global, 2));
    ASSERT_TRUE(okWeek);
    // The weekly list stops at the two rows asked for, although the local player has a score in
    // third place.
    ASSERT_EQ(weekly.size(), 2u);
    EXPECT_EQ(weekly[0].Profile->userName, "Ann");
    EXPECT_TRUE(weekly[0].IsFriend);
    EXPECT_EQ(weekly[1].Rank, 2);

    auto [okAll, all] = Await(m->LoadLeaderboard(GameServicesManager::TimeSpan::AllTime, GameServicesManager::Scope::Global, 2));
    ASSERT_TRUE(okAll);
    // Two rows were asked for and four come back: Ann, Bob, a spacer and the local player with the
    // real rank of 3. Code that walks the rows must allow for the extra two.
    ASSERT_EQ(all.size(), 4u);
    // The spacer has no profile, so a reader has to check for that, or for rank -1, before using
    // the row.
    EXPECT_FALSE(all[2].Profile);
    EXPECT_EQ(all[2].Rank, -1);
    EXPECT_EQ(all[2].Score, 0);
    EXPECT_TRUE(all[3].IsLocal);
    EXPECT_EQ(all[3].Rank, 3);
    EXPECT_EQ(all[3].Score, 100);

    // Listed already: no spacer.
    auto [okBig, big] = Await(m->LoadLeaderboard(GameServicesManager::TimeSpan::AllTime, GameServicesManager::Scope::Global, 10));
    ASSERT_TRUE(okBig);
    EXPECT_EQ(big.size(), 3u);
    EXPECT_TRUE(big[2].IsLocal);

    // Cached scores are not accepted: the manager answers false for this status despite its name.
    GameServicesPlatform::SetScoresStatus(platform::GamesStatus::SuccessCached);
    EXPECT_FALSE(Await(m->LoadLeaderboard(GameServicesManager::TimeSpan::Daily, GameServicesManager::Scope::Global, 5)).first);
}

// The device's account signs in by itself, and its all-time best outlives a restart of the app.
TEST_F(GameServicesTest, TheLocalAccountKeepsItsBestAcrossARestart) {
    GameServicesPlatform::Reset();
    auto* m = engine::GameObject::Create("GameServices")->AddComponent<GameServicesManager>();
    m->defaultLeaderBoardId = "board";
    Frames(2);
    ASSERT_TRUE(m->IsInitialized());
    EXPECT_TRUE(Await(m->PostScore(120)));
    EXPECT_TRUE(Await(m->PostScore(80)));  // a lower score keeps the best
    GameServicesPlatform::Reset();         // the restart: nothing in memory
    using TimeSpan = GameServicesManager::TimeSpan;
    auto [ok, rows] = Await(m->LoadLeaderboard(TimeSpan::AllTime, GameServicesManager::Scope::Global, 5));
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].IsLocal);
    EXPECT_EQ(rows[0].Score, 120);
    // The day's scores do not survive the restart, but the load still completes with an empty
    // list.
    EXPECT_TRUE(Await(m->LoadLeaderboard(TimeSpan::Daily, GameServicesManager::Scope::Global, 5)).second.empty());
}

TEST_F(GameServicesTest, SavedGamesInTheCloudFolder) {
    auto* m = SignedIn();
    // Empty data is refused before anything is written, so not even the cloud folder appears.
    EXPECT_FALSE(Await(m->SaveData("Personal", "")));
    EXPECT_FALSE(std::filesystem::exists(dir / "cloud"));
    // A save that does not exist yet loads as true with empty text. The flag is what tells this
    // apart from a failed load, which gives false with the same empty text.
    EXPECT_EQ(Await(m->LoadData("Personal")), (std::pair<bool, std::string>{true, ""}));
    EXPECT_TRUE(Await(m->SaveData("Personal", R"({"saveCounter":3})")));
    EXPECT_EQ(Await(m->LoadData("Personal")), (std::pair<bool, std::string>{true, R"({"saveCounter":3})"}));
    // The typed calls hand over a key that dies before the steps that follow the first wait.
    auto save = m->SaveData<CloudRecord>("typed");
    // Started before the save has been awaited, yet it returns "typed", so a load begun after a
    // save sees that save's data.
    auto load = m->LoadData<CloudRecord>();
    EXPECT_TRUE(Await(std::move(save)));
    EXPECT_EQ(Await(std::move(load)), (std::pair<bool, std::string>{true, "typed"}));
    // Hits the next step of a saved-game call, here the opening, and the log line names both the
    // step and the status.
    GameServicesPlatform::FailNextSavedGameStep(platform::GamesStatus::Timeout);
    EXPECT_EQ(Await(m->LoadData("Personal")), (std::pair<bool, std::string>{false, ""}));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[GameServicesManager] Error loading for Personal at open: Timeout"));
}

TEST_F(GameServicesTest, LocalUserAndProfileScreen) {
    auto* m = SignedIn();
    auto [ok, user] = Await(m->LoadLocalUser());
    ASSERT_TRUE(ok);
    EXPECT_EQ(user->userName, "Player");
    EXPECT_TRUE(Await(m->PostScore(42)));
    m->OpenUserProfile();
    EXPECT_TRUE(GameServicesPlatform::ProfilesShown().empty());  // on a later frame
    Frames(2);
    // The call takes no id; the manager itself passes on that of the signed-in player.
    EXPECT_EQ(GameServicesPlatform::ProfilesShown(), std::vector<std::string>{"local-player"});
}
