/*
 * Plays the scripted test level through the bot runner and checks the outcome it returns: whether
 * the game ended, ranks, coins, skips and errors. Request builds a common starting point, and each
 * test adjusts it together with the static settings of TestLevel before calling Play.
 */
#include "core/AchievementEvents.h"
#include "core/AchievementsManager.h"
#include "tests/spine/SpineFixture.h"
#include "tests/support/BotRun.h"

namespace spine {
namespace {

using Testing::BotRun;
using General::Enums::Players;

class BotRunFixtureTest : public SpineTest {
protected:
    static BotRun::Request Request(int bots) {
        BotRun::Request r;
        r.level = "TestLevel";
        r.bots = bots;
        r.seed = 5;
        // Run as a hook after the boot, because the records go into DataManager::Existing(). The
        // prize of 30 is the amount the winning person is expected to earn below.
        r.afterBoot = [] {
            General::Data::LevelsData levels;
            General::Data::Level record;
            record.id = "TestLevel";
            record.prize = 30;
            record.scenes = {"TestLevelA", "TestLevelB"};
            levels.levels.push_back(record);
            General::Common::DataManager::Existing()->SetLevels(levels);
        };
        return r;
    }
};

TEST_F(BotRunFixtureTest, BotsOnlyEndOnceHandOverOnceAndEarnNothing) {
    // Ranks count from 0: Green has the highest score, 3, and gets rank 0, while Pink has 0 and
    // gets rank 3.
    TestLevel::scores = {1, 3, 2, 0};
    const auto out = BotRun::Play(Request(4));
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.coins, 0);
    EXPECT_EQ(out.RankOf(Players::Green), 0);
    EXPECT_EQ(out.RankOf(Players::Pink), 3);
    EXPECT_NEAR(out.simSeconds, TestLevel::endAfter + TestLevel::endDelay, 0.5);
    // The ended game reached the achievements.
    const auto* achievements = General::Common::AchievementsManager::Existing();
    ASSERT_TRUE(achievements && achievements->GetAchievementsSave());
    const auto* first = achievements->GetAchievementsSave()->Get(General::Common::AchievementEvents::FirstGame);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->status, General::Common::AchievementStatus::Locked);

    // The request carries a fixed seed, so a second run must give the same summary.
    EXPECT_EQ(out.Summary(), BotRun::Play(Request(4)).Summary());
}

TEST_F(BotRunFixtureTest, APersonWhoWinsEarnsThePrizeAndAnUnknownLevelFails) {
    TestLevel::scores = {5, 1};
    // One bot and the person in Blue make two players, matching the two scores.
    auto request = Request(1);
    request.people = {Players::Blue};
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_EQ(out.game.players.size(), 2u);
    EXPECT_FALSE(out.game.players[0].ai);
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_EQ(out.coins, 30);

    auto unknown = Request(2);
    unknown.level = "Nowhere";
    const auto failed = BotRun::Play(unknown);
    EXPECT_FALSE(failed.ended);
    EXPECT_FALSE(failed.error.empty());
}

TEST_F(BotRunFixtureTest, TheOfferedSkipIsPressedAfterItsDelay) {
    TestLevel::endAfter = 1000;  // only the skip ends it
    auto request = Request(3);
    request.skipAfter = 0.5;
    // The level's own end at 1000 lies far beyond this limit, so the run can only end through the
    // skip.
    request.maxSeconds = 60;
    TestLevel::offerSkip = true;
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_GE(out.skipOffers, 1);
    EXPECT_EQ(out.skipsPressed, 1);
    EXPECT_EQ(out.endRuns, 1);
}

} // namespace
} // namespace spine
