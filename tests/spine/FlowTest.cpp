/*
 * Drives the game manager from launch through games, restarts and scene changes to the podium or
 * the menu. Tests that play choose the bots, move a Challenge into the manager, start it and wait
 * for the results. They then check what is left behind: pending coins, save files, events, adverts
 * and the current scene. Boot comes before any challenge, since players and levels come from the
 * loaded data.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "core/Tournament.h"
#include "engine/base/Preferences.h"
#include "ui/screens/ScreenLoading.h"
#include "tests/spine/SpineFixture.h"

namespace spine {
namespace {

using General::Enums::Players;

TEST_F(SpineTest, BootReachesMainWithRemindersAndOpenGame) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->LastScreen(), "main");
    EXPECT_EQ(m->AsyncCount(), 0);
    EXPECT_EQ(m->CurrentScene(), General::Common::AppScenes::Home);
    ASSERT_TRUE(General::Common::DataManager::Existing()->GetCharacters());
    EXPECT_TRUE(HasEvent("open_game"));
    // Fatal, because the loop below indexes three reminders.
    ASSERT_EQ(notifications.size(), 3u);
    EXPECT_EQ(cancels, 1);
    const auto now = engine::Clock::NowLocal();
    // One, three and seven days ahead. The tolerance of 0.1 hours, or six minutes, covers the time
    // between scheduling and this check.
    const double hours[] = {24, 72, 168};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(engine::DateTime::SecondsBetween(now, notifications[i].fire) / 3600.0, hours[i], 0.1) << i;
    EXPECT_TRUE(SaveManager::Personal().IsNotificationScheduled());
}

TEST_F(SpineTest, BootProgressClimbsThroughTheQuartersToOne) {
    // Loads the first scene directly instead of calling Boot, so that progress can be sampled on
    // each poll of the launch.
    General::Common::AppScenes::LoadBootstrap();
    std::vector<float> seen;
    ASSERT_TRUE(RunUntil([&] {
        auto* m = GameManager::Existing();
        // The manager and its loading screen may not exist yet in the early frames, so both are
        // checked before a sample is taken.
        if (auto* loading = m ? m->Loading() : nullptr) seen.push_back(loading->Progress());
        return m && m->IsLaunched();
    }));
    ASSERT_FALSE(seen.empty());
    // Equal neighbours pass, so progress may pause but never fall back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.f);
    // Each range leaves out its lower end: 0.5 stands for values above 0.25 up to 0.5. A bar that
    // jumped straight from 0 to 1 would fail all three. The last quarter is covered by the final
    // value of 1.
    for (float quarter : {0.25f, 0.5f, 0.75f})
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](float p) { return p > quarter - 0.25f && p <= quarter; }))
            << "a value in the quarter up to " << quarter;
}

TEST_F(SpineTest, BootWithTheSwitchOffSchedulesNoReminders) {
    // The switch is stored off before the launch reads the settings.
    General::Common::Settings settings;
    settings.notification = false;
    nlohmann::ordered_json j = settings;
    // The folder may not exist before the first launch. The stream below is a temporary that
    // closes at the end of its statement, so the file is complete before Boot reads it.
    std::filesystem::create_directories(Dir());
    std::ofstream(Dir() / "settings.json") << j.dump();
    auto* m = Boot();
    ASSERT_TRUE(m);
    // Proves that the stored file was really read before the absence of reminders is taken as a
    // result.
    ASSERT_FALSE(SaveManager::Settings().notification);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(cancels, 0);
}

TEST_F(SpineTest, QuickGameOfFourBotsPaysNothingAndAsksForAnAdvertAtTheSecondEnd) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, true);
    TestLevel::scores = {1, 2, 3, 4};
    Challenge c(Challenge::Type::Quick);
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    ASSERT_TRUE(PlayToResults(m));

    const auto* challenge = m->GetChallenge();
    ASSERT_EQ(challenge->players.size(), 4u);
    // Collects the character group of each player. Two players from one group would leave fewer
    // than four entries, so this shows that the bots were drawn from different groups.
    std::set<std::string> groups;
    const auto* characters = General::Common::DataManager::Existing()->GetCharacters();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(challenge->players[i].player, Players(i));
        EXPECT_TRUE(challenge->players[i].ai);
        if (const auto* g = characters->GetCharacterGroupByCharacter(challenge->players[i].id)) groups.insert(g->id);
    }
    EXPECT_EQ(groups.size(), 4u);
    // Refers into the list of played games, which RestartGame empties, so it must not be used
    // after the restart below.
    const Game& game = challenge->games.back();
    EXPECT_EQ(game.coins, 0);
    EXPECT_EQ(game.players.front().player, Players::Pink);  // the highest score ranks first
    EXPECT_EQ(game.players.front().rank, 0);
    EXPECT_TRUE(HasEvent("start_level"));
    EXPECT_TRUE(HasEvent("end_level"));
    EXPECT_EQ(m->LastScreen(), "finishers");
    EXPECT_EQ(interstitialRequests, 0);

    m->RestartGame();
    ASSERT_TRUE(PlayToResults(m));
    // The first end asked for no advert and the second for one, so the count carries over a
    // restart.
    EXPECT_EQ(interstitialRequests, 1);
    EXPECT_EQ(TestLevel::rankings, 2);  // each match ranks once
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins), 0);
}

TEST_F(SpineTest, ReplayAndHomeAddThePrizesToThePendingCoinsOnce) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    // Only Green is a bot and Blue is added as a person, so two players take the two scores. Blue
    // wins 5 to 1 and earns the prize of 30.
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, p == Players::Green);
    TestLevel::scores = {5, 1};  // the person in Blue wins
    Challenge c(Challenge::Type::Quick);
    c.AddPlayer(General::Common::DataManager::Existing()->GetCharacters()->Characters().front().id, Players::Blue, false);
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    ASSERT_TRUE(PlayToResults(m));
    EXPECT_EQ(m->GetChallenge()->games.back().coins, 30);

    m->RestartGame();
    // The coins are added inside RestartGame, before a frame runs. The replay is won too, so
    // BackToHome adds another 30 and the total is 60.
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins), 30);
    ASSERT_TRUE(PlayToResults(m));
    ASSERT_EQ(m->GetChallenge()->games.size(), 1u);  // the replay emptied the played games
    m->BackToHome();
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins), 60);
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }));
    EXPECT_EQ(m->LastScreen(), "main");
    EXPECT_EQ(m->CurrentScene(), General::Common::AppScenes::Home);

    int coins = 0;
    // Reading the coins also clears them: the first call returns true with 60, the second returns
    // false and sets the argument to 0.
    EXPECT_TRUE(m->GetRewardedCoins(coins));
    EXPECT_EQ(coins, 60);
    EXPECT_FALSE(m->GetRewardedCoins(coins));
    EXPECT_EQ(coins, 0);
}

TEST_F(SpineTest, LeavingFromThePauseMenuPaysNothing) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, p == Players::Green);
    TestLevel::scores = {5, 1};
    // Keeps the level from ending by itself during the frames below, so the player leaves an
    // unfinished game.
    TestLevel::endAfter = 1000;
    Challenge c(Challenge::Type::Quick);
    c.AddPlayer(General::Common::DataManager::Existing()->GetCharacters()->Characters().front().id, Players::Blue, false);
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    ASSERT_TRUE(LoadAndTap(m));
    Frames(30);
    m->BackToHome();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, -1), -1);
}

TEST_F(SpineTest, ThePauseMenuButtonsReachTheChallengeFlow) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, p != Players::Blue);
    TestLevel::endAfter = 1000;
    Challenge c(Challenge::Type::Quick);
    c.AddPlayer(General::Common::DataManager::Existing()->GetCharacters()->Characters().front().id, Players::Blue, false);
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    ASSERT_TRUE(LoadAndTap(m));
    Frames(30);
    auto* screen = TestLevel::Existing()->GetScreenGame();
    ASSERT_NE(screen, nullptr);
    // The callback may be unset, so it is tested before it is called.
    ASSERT_TRUE(screen->canPauseGame && screen->canPauseGame());

    // Restart: the same minigame loads again.
    screen->Pause(true);
    EXPECT_TRUE(TestLevel::Existing()->GamePaused());
    screen->Restart();
    // The old level had already started, so waiting for one that has not started makes sure this
    // is the reloaded level.
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && TestLevel::Existing() && !TestLevel::Existing()->GameStarted(); }));
    ASSERT_TRUE(LoadAndTap(m));
    Frames(30);

    // Home: back to the menu, nothing paid.
    screen = TestLevel::Existing()->GetScreenGame();
    ASSERT_NE(screen, nullptr);
    screen->Pause(true);
    screen->Home();
    EXPECT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == General::Common::AppScenes::Home; }));
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, 0), 0);
}

TEST_F(SpineTest, TournamentToThePodiumWritesItsSaveBeforeEachGameAndDeletesItAtTheEnd) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, p != Players::Pink);
    TestLevel::scores = {3, 2, 1};
    Challenge c(Challenge::Type::Tournament);
    c.CreateTournament(General::Common::Tournament::Type::Classic);
    // The cast holds because the tournament was created as Classic on the line above. Blue has the
    // top score in both games, so with two cups needed the first game leaves the tournament open
    // and the second finishes it.
    static_cast<General::Common::TournamentClassic&>(*c.tournament).winCups = 2;
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    const auto save = Dir() / "tournament.json";
    const auto inner = Dir() / "tournament_inner.json";
    // Checked before any frame runs, so both files must be written inside StartChallenge.
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_TRUE(std::filesystem::exists(inner));
    ASSERT_TRUE(PlayToResults(m));
    EXPECT_FALSE(m->GetChallenge()->IsFinished());

    m->NextGame(false);  // the results' next button
    EXPECT_TRUE(std::filesystem::exists(save));
    ASSERT_TRUE(PlayToResults(m));
    EXPECT_TRUE(m->GetChallenge()->IsFinished());

    // The same call that led to the next game now opens the podium, because the challenge is
    // finished, and removes both save files.
    m->NextGame(false);
    EXPECT_EQ(m->LastScreen(), "pedestal");
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_FALSE(std::filesystem::exists(inner));
}

TEST_F(SpineTest, ASecondSceneChangeWhileOneRunsIsRefused) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    m->RunLoadScene(General::Common::AppScenes::Home, GameManager::SceneState::Menu, "");
    ASSERT_TRUE(m->IsSceneLoading());
    // Requested while the first change still runs. It must be dropped and not queued: once loading
    // ends, the scene is Home and no level exists.
    m->RunLoadScene("TestLevelA", GameManager::SceneState::Game, "TestLevel");
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }));
    EXPECT_EQ(m->CurrentScene(), General::Common::AppScenes::Home);
    EXPECT_FALSE(TestLevel::Existing());
}

TEST_F(SpineTest, ASceneThatCannotLoadClearsTheLoadingFlagAndGoesHome) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    // The flag is raised even for an unknown scene. If it stayed up, later changes would be
    // refused, which is why another load is tried at the end.
    m->RunLoadScene("NoSuchScene", GameManager::SceneState::Game, "NoSuchLevel");
    ASSERT_TRUE(m->IsSceneLoading());
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == General::Common::AppScenes::Home; }, 30));
    EXPECT_EQ(m->LastScreen(), "main");
    m->RunLoadScene("TestLevelA", GameManager::SceneState::Game, "TestLevel");
    EXPECT_TRUE(m->IsSceneLoading());  // the next change is accepted
}

TEST_F(SpineTest, ALevelThatIsNeverReadyIsOfferedAfterTenSeconds) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    TestLevel::neverReady = true;
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, true);
    Challenge c(Challenge::Type::Quick);
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    ASSERT_TRUE(RunUntil([] { return TestLevel::Existing() != nullptr; }));
    // Timing starts when the level appears, so the time spent loading the scene does not count.
    // The bound of 9.5 leaves half a second of slack.
    const double appeared = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }, 30));
    EXPECT_GE(engine::Time::unscaledTimeAsDouble() - appeared, 9.5);
}

TEST_F(SpineTest, VariantsAvoidRepeatingTheLastSceneAndCanBeChosen) {
    auto* m = Boot();
    ASSERT_TRUE(m);
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, true);
    Challenge c(Challenge::Type::Quick);
    c.levels = {"TestLevel"};
    m->SetChallenge(std::move(c));
    // Set before StartChallenge, which picks the scene. Variants count from 0, so 1 means
    // TestLevelB.
    m->SetNextVariant(1);
    m->StartChallenge();
    ASSERT_TRUE(PlayToResults(m));
    EXPECT_EQ(m->LastVariant(), 1);
    EXPECT_EQ(m->CurrentScene(), "TestLevelB");
    int repeats = 0;
    // The current scene is TestLevelB, so each draw has to avoid it. Fifty draws make it very
    // unlikely that a random choice passes by luck.
    for (int i = 0; i < 50; ++i) repeats += m->GetNextScene({"TestLevelA", "TestLevelB"}) == "TestLevelB";
    EXPECT_EQ(repeats, 0);  // ten misses in a row fall back to the first scene, never to the last
}

} // namespace
} // namespace spine

#include "platform/notifications/NotificationCenter.h"

namespace spine {
namespace {

TEST_F(SpineTest, TheRunningToolsKeepTheThreeRemindersInTheNotificationFile) {
    General::Common::AppScenes::SetServices(nullptr);  // the app's own services
    // Set before Boot, because the reminders are scheduled during the launch.
    Quorrel::MobileTools::ToolsSettings::Instance()->notificationEnabled = true;
    auto* m = Boot();
    ASSERT_TRUE(m);
    const auto scheduled = platform::NotificationCenter::Scheduled();
    // Fatal, since three entries are indexed below. They are also expected in order of their fire
    // time.
    ASSERT_EQ(scheduled.size(), 3u);
    const auto now = engine::Clock::NowLocal();
    const double hours[] = {24, 72, 168};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scheduled[i].title, "Frolix");
        EXPECT_EQ(scheduled[i].smallIcon, "ic_small");
        EXPECT_EQ(scheduled[i].largeIcon, "ic_large");
        EXPECT_NEAR(engine::DateTime::SecondsBetween(now, scheduled[i].fireTime) / 3600.0, hours[i], 0.1) << i;
    }
}

} // namespace
} // namespace spine
