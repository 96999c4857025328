/*
 * Checks the rules of the game manager, the level base and the menu timeline one at a time,
 * without launching the app. PolicyTest calls a bare GameManager whose services count requests,
 * with remote values put into ToolsSettings beforehand. LevelTest builds a challenge, a one-level
 * catalogue and a running TestLevel by hand, then calls its end directly and looks at the coins
 * and the recorded games. The timeline test needs neither and evaluates a track at chosen times.
 * Managers live in the shared world, so tests that loop over cases reset it before each one.
 */
#include <optional>

#include "core/menu/Timeline.h"
#include "services/ToolsManager.h"
#include "tests/spine/SpineFixture.h"

namespace spine {
namespace {

using Quorrel::MobileTools::ToolsManager;
using Quorrel::MobileTools::ToolsSettings;
using Type = ToolsSettings::RemoteConfigType;
using General::Enums::Players;

// A game manager that is never started: its policies alone, with recording services.
class PolicyTest : public SpineTest {
protected:
    // Without tools there is no ToolsManager in the world, which is how a test gets the rules that
    // apply when no remote configuration exists. The advert service is replaced after the
    // component is added. It counts a request before it may refuse it, so refused requests show up
    // in interstitialRequests too.
    GameManager* Manager(bool withTools) {
        if (withTools) engine::GameObject::Create("tools")->AddComponent<ToolsManager>();
        auto* go = engine::GameObject::Create("gm");
        auto* m = go->AddComponent<GameManager>();
        m->services.showInterstitialAd = [this](std::function<void()> onFinished) {
            ++interstitialRequests;
            if (!acceptInterstitials) return false;
            onFinished();  // closes at once
            return true;
        };
        return m;
    }
    // Replaces the whole list of default remote values, so a key that is not passed in is absent
    // rather than left over from an earlier call.
    static void Remote(std::vector<std::pair<const char*, int>> ints) {
        auto& d = ToolsSettings::Instance()->remoteConfigValueDefaults;
        d.clear();
        for (auto [key, value] : ints) d.push_back({key, Type::Int, "", false, value, 0});
    }
};

TEST_F(PolicyTest, AdvertPacingOverTheRemoteKeys) {
    // requestsAfterEachEnd is a running total, one entry for each level end. {0, 0, 1, 1, 1, 2}
    // therefore means that the third and the sixth end asked for an advert and the others did not.
    struct Case {
        const char* name;
        std::optional<int> mode, counter, timer;
        std::vector<bool> accepted;  // whether the advertising manager takes each request
        std::vector<int> requestsAfterEachEnd;
    };
    // Mode 1 goes by interstitialCounter and mode 2 by interstitialTimer: the counter of 5 in the
    // mode 2 rows does not hold back the adverts when the timer is 0. In the row with timer 120 no
    // frame runs between the ends, so the wait is never over.
    const std::vector<Case> cases = {
        {"no remote configuration", std::nullopt, std::nullopt, std::nullopt, {true}, {0, 1, 1, 2, 2, 3}},
        {"mode 1, every third", 1, 3, std::nullopt, {true}, {0, 0, 1, 1, 1, 2}},
        {"mode 1, n -1 always", 1, -1, std::nullopt, {true}, {1, 2, 3}},
        {"mode 1, n 0 never", 1, 0, std::nullopt, {true}, {0, 0, 0}},
        {"mode 7 never", 7, 2, 0, {true}, {0, 0, 0, 0}},
        {"mode 2, timer 0 always", 2, 5, 0, {true}, {1, 2, 3}},
        {"mode 2, timer 120 waits", 2, 5, 120, {true}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old manager carries its own advert counter and the settings instance its remote
        // values. Both have to go, or one case would start where the last one stopped.
        engine::World::Reset();
        ToolsSettings::ResetInstance();
        interstitialRequests = 0;
        std::vector<std::pair<const char*, int>> ints;
        if (c.mode) ints.push_back({"adsControlType", *c.mode});
        if (c.counter) ints.push_back({"interstitialCounter", *c.counter});
        if (c.timer) ints.push_back({"interstitialTimer", *c.timer});
        Remote(ints);
        auto* m = Manager(c.mode.has_value());
        for (std::size_t i = 0; i < c.requestsAfterEachEnd.size(); ++i) {
            m->ShowInterstitialAd();
            EXPECT_EQ(interstitialRequests, c.requestsAfterEachEnd[i]) << "end " << i + 1;
        }
    }
}

// The counter moves on after an end that asks for nothing and after an accepted advert, but stays
// put after a refusal. It goes 1 to 2, stays at 2 when refused, and reaches 3 once the second
// request is accepted.
TEST_F(PolicyTest, ARefusedAdvertIsAskedForAgainAtTheNextEnd) {
    auto* m = Manager(false);
    acceptInterstitials = false;
    EXPECT_FALSE(m->ShowInterstitialAd());  // counter 1: odd
    EXPECT_FALSE(m->ShowInterstitialAd());  // counter 2: asked, refused
    EXPECT_EQ(interstitialRequests, 1);
    acceptInterstitials = true;
    EXPECT_TRUE(m->ShowInterstitialAd());   // still 2: asked again
    EXPECT_EQ(interstitialRequests, 2);
    EXPECT_EQ(m->InterstitialCounter(), 3);
}

TEST_F(PolicyTest, BoardsAskAtEveryFifthRoundWithoutRemoteConfiguration) {
    auto* m = Manager(false);
    std::vector<int> asked;
    for (int round = 1; round <= 10; ++round)
        if (m->ShowInterstitialAdFromPuzzle()) asked.push_back(round);
    EXPECT_EQ(asked, (std::vector<int>{5, 10}));
}

TEST_F(PolicyTest, ReviewThresholdsGrowWithEachRequest) {
    // Counters below 0 are treated as 0 and those above 5 as 5, so -3 gives 10 and 9 gives 500.
    const int steps[][2] = {{-3, 10}, {0, 10}, {1, 25}, {2, 50}, {3, 100}, {4, 150}, {5, 500}, {9, 500}};
    for (auto [counter, step] : steps) EXPECT_EQ(GameManager::ReviewStep(counter), step) << counter;

    auto* m = Manager(false);
    auto& p = SaveManager::Personal();
    // reviewCup is the number of games at which the next request is due. Four games are short of 5
    // and change nothing. The fifth reaches it, and the step for counter 0 moves the cup from 5 to
    // 15.
    p.games = 4;
    p.reviewCup = 5;
    EXPECT_FALSE(m->RequestReview());
    EXPECT_EQ(p.reviewCup, 5);
    p.games = 5;
    EXPECT_TRUE(m->RequestReview());
    EXPECT_EQ(p.reviewCup, 15);
    EXPECT_EQ(p.reviewCounter, 1);
}

TEST_F(PolicyTest, TheDirectReviewFlowSetsTheCupFromTheStoreAnswer) {
    Remote({});
    // The fourth value is the one a Bool entry uses, so the key is present and false. The service
    // below checks that this reaches it as its pre argument.
    ToolsSettings::Instance()->remoteConfigValueDefaults.push_back({"usePreReviewRequest", Type::Bool, "", false, 0, 0});
    auto* m = Manager(true);
    // The answer is given inside the call, so its effect on the cup can be checked as soon as
    // RequestReview returns.
    m->services.requestReview = [](bool, bool pre, std::function<void(MobileServices::ReviewAnswer)> answer) {
        EXPECT_FALSE(pre);
        answer(MobileServices::ReviewAnswer::Store);
    };
    auto& p = SaveManager::Personal();
    p.games = 20;
    p.reviewCup = 5;
    bool continued = false;
    EXPECT_TRUE(m->RequestReview([&] { continued = true; }));
    // The step for a first request is only 10, so 120 comes from the Store answer and not from
    // ReviewStep. The continuation is not run for that answer.
    EXPECT_EQ(p.reviewCup, 120);
    EXPECT_FALSE(continued);
}

TEST_F(PolicyTest, PendingCoinsAddEveryGameAndAFinishedBoardsPrize) {
    auto* m = Manager(false);
    Challenge c(Challenge::Type::Quick);
    c.games.resize(2);
    c.games[0].coins = 20;
    c.games[1].coins = 0;
    m->SaveRewardedCoins(c);
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins), 20);
    int coins = 0;
    EXPECT_TRUE(m->GetRewardedCoins(coins));
    EXPECT_EQ(coins, 20);
    // Reading the coins also clears them, so they cannot be paid twice. The default of -1 tells a
    // stored 0 from a key that is missing.
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, -1), 0);
}

// ---- The level base ----

class LevelTest : public SpineTest {
protected:
    // A level with the given seats (ai flags), in colour order, outside any scene change.
    TestLevel* MakeLevel(std::vector<bool> ai, std::vector<float> scores, int prize = 30) {
        // Inactive managers: no launch, no catalogue load replacing the test's own.
        auto* gmObject = engine::GameObject::Create("gm");
        gmObject->SetActive(false);
        auto* gm = gmObject->AddComponent<GameManager>();
        // The challenge, the catalogue and the scores have to be in place before the frame below,
        // because that frame runs the level's Start, which copies the seats and reads the scores.
        // Seat i gets colour i, and a seat without a score gets 0.
        Challenge c(Challenge::Type::Quick);
        for (std::size_t i = 0; i < ai.size(); ++i) c.players.push_back({"c" + std::to_string(i), Players(i), ai[i]});
        gm->SetChallenge(std::move(c));
        auto* dataObject = engine::GameObject::Create("data");
        dataObject->SetActive(false);
        auto* data = dataObject->AddComponent<General::Common::DataManager>();
        General::Data::LevelsData levels;
        General::Data::Level record;
        record.id = "TestLevel";
        record.prize = prize;
        levels.levels.push_back(record);
        data->SetLevels(levels);
        TestLevel::scores = std::move(scores);
        // Keeps the level from ending by itself, so the only end is the one a test calls.
        TestLevel::endAfter = 1000;
        auto* level = engine::GameObject::Create("level")->AddComponent<TestLevel>();
        level->id = "TestLevel";
        Frames(1);
        level->StartGame();
        return level;
    }
};

TEST_F(LevelTest, PrizeRules) {
    struct Case {
        const char* name;
        std::vector<bool> ai;
        std::vector<float> scores;
        int coins;
    };
    // The prize goes to a person who is first alone among at least two seats. Scores of 5 and 1
    // pay 30 coins and raise the profile's score by 25. A bot in front, a full tie or a single
    // seat pays nothing and leaves the score as it was.
    const Case cases[] = {
        {"a person first of two", {false, true}, {5, 1}, 30},
        {"only bots first", {false, true, true, true}, {1, 5, 2, 2}, 0},
        {"all tied", {false, true}, {3, 3}, 0},
        {"alone", {false}, {9}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Reset();
        SaveManager::Personal() = {};
        auto* level = MakeLevel(c.ai, c.scores);
        const int before = SaveManager::Personal().score;
        level->EndGame(0.5f);
        EXPECT_EQ(level->GetGame().coins, c.coins);
        EXPECT_EQ(SaveManager::Personal().score - before, c.coins ? 25 : 0);
    }
}

// rankings and coins are settled at the first EndGame, while the game joins the challenge only
// after the delay. The first 120 frames are two seconds and cover the delay of one. The second 120
// would show a late duplicate.
TEST_F(LevelTest, ALevelEndsOnceWhateverCallsItsEndAgain) {
    auto* level = MakeLevel({false, true}, {5, 1});
    auto* gm = GameManager::Existing();
    level->EndGame(1);
    level->EndGame(1);    // the skip and the natural end together
    level->Resume();      // a resume during the end delay
    EXPECT_FALSE(level->GameStarted());
    level->EndGame(0);    // a late knock-out
    EXPECT_EQ(TestLevel::rankings, 1);
    EXPECT_EQ(level->GetGame().coins, 30);
    Frames(120);
    EXPECT_EQ(gm->GetChallenge()->games.size(), 1u);
    Frames(120);
    EXPECT_EQ(gm->GetChallenge()->games.size(), 1u);
}

TEST_F(LevelTest, APauseDuringTheEndDelayStretchesIt) {
    auto* level = MakeLevel({false, true}, {5, 1});
    auto* gm = GameManager::Existing();
    level->EndGame(1);
    level->PauseGame(true);
    // 180 frames are three seconds, well past the delay of one, and nothing may be recorded while
    // paused. After the pause 70 frames are enough for the 60 that the delay takes.
    Frames(180);
    EXPECT_TRUE(gm->GetChallenge()->games.empty());
    level->PauseGame(false);
    Frames(70);
    EXPECT_EQ(gm->GetChallenge()->games.size(), 1u);
}

// Seats keep the order of the challenge, and a rank of -1 marks a seat that has not been ranked
// yet.
TEST_F(LevelTest, CreateGameCopiesTheChallengesSeats) {
    auto* level = MakeLevel({false, true, true}, {});
    const auto& players = level->GetGame().players;
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(level->GetGame().levelId, "TestLevel");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(players[i].player, Players(i));
        EXPECT_EQ(players[i].rank, -1);
        EXPECT_EQ(players[i].ai, i > 0);
    }
}

// ---- The menu timeline ----

TEST(MenuTimeline, AClipFiresOnceWhenItBecomesDominantAndAgainAfterAnother) {
    // This test has no fixture, so it clears the world itself, before and after.
    engine::World::Reset();
    auto* go = engine::GameObject::Create("animator");
    auto* animator = go->AddComponent<General::Common::Animator>();
    AnimatorTrack track;
    track.binding = animator;
    AnimatorClip a, b;
    a.start = 0;
    a.duration = 1;
    // With an ease-in of 0.5 the weight at 0.25 is 0.25 / 0.5 = 0.5, and a clip has to be above
    // one half to fire. At 0.6 the ease-in is over and the weight is full.
    a.easeIn = 0.5;
    a.behaviour.actions = {{AnimatorBehaviour::Type::Int, "n", 1.9f}};
    b.start = 1.5;
    b.duration = 1;
    b.behaviour.actions = {{AnimatorBehaviour::Type::Int, "n", 2}};
    track.clips = {a, b};
    track.Evaluate(0.25);  // weight exactly 0.5: nothing
    EXPECT_EQ(animator->parameters.GetInteger("n"), 0);
    track.Evaluate(0.6);
    EXPECT_EQ(animator->parameters.GetInteger("n"), 1);  // truncated
    // 7 is a value that neither clip sets. If the clip fired again at 0.8 it would put 1 back in
    // its place.
    animator->SetInteger("n", 7);
    track.Evaluate(0.8);  // still dominant: does not fire again
    EXPECT_EQ(animator->parameters.GetInteger("n"), 7);
    track.Evaluate(2);
    EXPECT_EQ(animator->parameters.GetInteger("n"), 2);
    track.Evaluate(0.6);  // a fired again after b
    EXPECT_EQ(animator->parameters.GetInteger("n"), 1);
    engine::World::Reset();
}

} // namespace
} // namespace spine
