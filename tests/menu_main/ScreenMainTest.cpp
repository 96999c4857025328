/*
 * Plays the main menu screen through injected taps and simulated time, then reads the outcome from
 * the personal save, the popups now open and the current challenge. Showing the screen starts a
 * delayed check that opens at most one step of a popup chain, and closing that popup starts the
 * wait for the next. The tests steer the chain through shared static state: the personal save, the
 * pending coins and the preferences. That state therefore has to be set before the screen is
 * shown. The button tests follow a tap on to the popup, challenge, back screen or link it leads
 * to.
 */
#include "MenuMainTest.h"
#include "core/Tournament.h"
#include "ui/screens/ScreenShop.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/SharePlugin.h"
#include "services/ToolsManager.h"
#include "ui/popups/PopupDaily.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/popups/PopupReview.h"
#include "ui/popups/PopupShare.h"

namespace menu_main {
namespace {

using General::Common::Challenge;

// The step is how many games must pass before the next offer. Counters of zero or less fall back
// to the first step, 25, and 4 or more stay at the last, 500, so neither end can run out of the
// table.
TEST(ScreenMainShare, StepsGrowWithTheOffersMade) {
    const struct { int counter; int step; } cases[] = {{-3, 25}, {0, 25}, {1, 50}, {2, 100}, {3, 150}, {4, 500}, {12, 500}};
    for (const auto& c : cases) EXPECT_EQ(ScreenMain::ShareStep(c.counter), c.step) << c.counter;
}

// Builds the screen but leaves it hidden, so that each test can arrange the save first and start
// the delayed check itself with Show.
class ScreenMainTest : public MenuMainTest {
protected:
    void SetUp() override {
        MenuMainTest::SetUp();
        // With today's reward marked as picked, the daily popup stays out of the chain. Tests that
        // want it move the date back to yesterday.
        SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today());
        main = MakeMain();
        // The share plug-in answers the tools manager as the app routes it.
        platform::NativeBridge::Reset();
        // The manager is looked up for each message rather than captured, so a message that
        // arrives while there is none is dropped instead of reaching a dead object.
        platform::NativeBridge::SetMessageSink([](const std::string&, const std::string& method, const std::string& message) {
            if (auto* tools = Quorrel::MobileTools::ToolsManager::Instance()) tools->ReceiveMessage(method, message);
        });
        engine::GameObject::Create("ToolsManager")->AddComponent<Quorrel::MobileTools::ToolsManager>();
    }
    void TearDown() override {
        // The sink is static and would outlive the test, so it goes before the base fixture takes
        // the world down.
        platform::NativeBridge::SetMessageSink(nullptr);
        platform::NativeBridge::Reset();
        MenuMainTest::TearDown();
    }
    ScreenMain* main = nullptr;
};

TEST_F(ScreenMainTest, TheShareOfferIsPacedByTheGamesPlayed) {
    auto& personal = SaveManager::Personal();
    // 9 games are short of the threshold of 10: no offer is made and the threshold stays put.
    personal.games = 9;
    personal.shareCup = 10;
    EXPECT_FALSE(main->ShareCheck());
    EXPECT_EQ(personal.shareCup, 10);

    personal.games = 30;
    personal.shareCounter = 0;
    personal.reviewCup = 1000;  // no review request in the way
    main->Show(true);
    Run(ScreenMain::CheckDelay + 0.1);
    auto* share = Active<UI::Popup::PopupShare>("share");
    ASSERT_NE(share, nullptr);
    // Making the offer already moves the threshold: 30 games plus the step for counter 0, which is
    // 25, gives 55. The counter then goes up to 1.
    EXPECT_EQ(personal.shareCup, 55);
    EXPECT_EQ(personal.shareCounter, 1);

    // Shared through an app: the next offer waits a hundred games.
    Tap(ButtonNamed(share->gameObject(), "Share"), 1);
    Frame();
    // A successful share counts again from the games played, 30 + 100 = 130, and replaces the 55
    // instead of adding to it.
    EXPECT_EQ(personal.shareCup, 130);
    EXPECT_EQ(Active("share"), nullptr);
    ASSERT_EQ(platform::SharePlugin::Registered()->Shares().size(), 1u);
    EXPECT_FALSE(platform::SharePlugin::Registered()->Shares()[0].message.empty());
}

TEST_F(ScreenMainTest, AFailedShareKeepsTheThresholdOfTheOffer) {
    auto& personal = SaveManager::Personal();
    personal.games = 12;
    personal.shareCup = 10;
    personal.shareCounter = 4;
    // The check is called directly here, so there is no delay to wait for. Counter 4 gives the
    // step 500, hence 12 + 500 = 512.
    ASSERT_TRUE(main->ShareCheck());
    EXPECT_EQ(personal.shareCup, 512);
    Frame();
    auto* share = Active<UI::Popup::PopupShare>("share");
    ASSERT_NE(share, nullptr);
    auto plugin = platform::SharePlugin::Registered();
    // Holding the answer back makes the time between the share and its result visible to the test.
    plugin->answerAtOnce = false;
    share->Share();
    Frame();
    EXPECT_NE(Active("share"), nullptr);  // open until the answer comes
    EXPECT_TRUE(plugin->Answer("false"));
    Frame();
    EXPECT_EQ(Active("share"), nullptr);
    // After a refused share the popup closes all the same, but the threshold is still the 512 set
    // by the offer, not 12 + 100 = 112.
    EXPECT_EQ(personal.shareCup, 512);
}

TEST_F(ScreenMainTest, TheChainRunsDailyThenPendingCoinsThenReview) {
    // All three steps are due at once: yesterday's pick makes the daily reward ready, 20 coins are
    // pending, and 6 games are past the review threshold of 5. Only the order of the chain decides
    // what opens first.
    SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today().AddDays(-1));
    SaveManager::Personal().games = 6;
    SaveManager::Personal().reviewCup = 5;
    SetPending(20);
    main->Show(true);
    // The two runs bracket the delay: nothing may be open after 0.3 seconds, and the popup must be
    // there after 0.55. The same pair is repeated after each closing, which shows that every step
    // waits anew.
    Run(0.3);
    EXPECT_TRUE(popups->ActivePopups().empty());
    Run(0.25);
    auto* daily = Active<UI::Popup::PopupDaily>("daily-reward");
    ASSERT_NE(daily, nullptr);
    Tap(daily->pickButton.Get());
    Run(0.3);
    EXPECT_EQ(Active("rewarded-coins"), nullptr);
    Run(0.25);
    auto* coins = Active<UI::Popup::PopupRewardedCoins>("rewarded-coins");
    ASSERT_NE(coins, nullptr);
    Tap(coins->pickButton.Get(), 3);
    // The 20 is the pending sum set above, so both rewards are in the balance before the review is
    // asked for.
    EXPECT_EQ(SaveManager::Personal().coins, 500 + 25 + 20);
    Run(0.3);
    EXPECT_EQ(Active("review"), nullptr);
    Run(0.25);
    EXPECT_NE(Active<UI::Popup::PopupReview>("review"), nullptr);
    // The threshold has moved past the 6 games played, so the same count does not bring the
    // request up again.
    EXPECT_EQ(SaveManager::Personal().reviewCup, 16);
}

TEST_F(ScreenMainTest, LeavingTheMenuBeforeTheFirstCheckOpensNoPopup) {
    SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today().AddDays(-1));
    SetPending(20);
    main->Show(true);
    // 0.2 seconds is shorter than the check delay, so the screen is hidden while the check is
    // still waiting. The full second that follows would reveal a check that outlived the screen.
    Run(0.2);
    main->Hide(false);
    Run(1);
    EXPECT_TRUE(popups->ActivePopups().empty());
    EXPECT_EQ(PendingPreference(), 20);  // still owed, paid at the next showing
    main->Show(true);
    Run(ScreenMain::CheckDelay + 0.1);
    EXPECT_NE(Active("daily-reward"), nullptr);
}

// Stands in for the tournament popups of the seat road: records what it was shown with.
class StubPopup : public UI::Popup::Popup {
public:
    // A copy is kept because the test looks at the values after the showing is over.
    Values shownWith;
    void OnShowing(const Values& in) override { shownWith = in; }
};

TEST_F(ScreenMainTest, TheTournamentButtonOffersTheSavedOneThenTheCups) {
    for (const char* id : {"tournament-continue", "tournament-cups"}) {
        const std::string key = std::string("test/") + id;
        // The factory runs when the popup is shown, long after this loop has moved on, so it owns
        // its copy of the id.
        engine::Templates::Register(key, [id = std::string(id)](engine::Transform* parent) {
            auto* rt = UI::UIFactory::Stretch(id, parent);
            rt->gameObject().AddComponent<StubPopup>()->id = id;
            return &rt->gameObject();
        });
        // Any entry that already has this id is removed first, so the lookup can only find the
        // stub.
        std::erase_if(popups->popupsDataReference, [&](const auto& e) { return e.id == id; });
        popups->popupsDataReference.push_back({id, key});
    }
    main->Show(true);
    auto* tournament = ButtonNamed(main->gameObject(), "Tournament");

    // Nothing saved: straight to the cups.
    Tap(tournament);
    auto* cups = Active<StubPopup>("tournament-cups");
    ASSERT_NE(cups, nullptr);
    // The 5 is the popup's answer, the number of cups to win, and it must turn up as winCups in
    // the new tournament.
    cups->Hide(false, Values{5}, false);
    auto* challenge = game->GetChallenge();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->type, Challenge::Type::Tournament);
    auto* classic = dynamic_cast<General::Common::TournamentClassic*>(challenge->tournament.get());
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->winCups, 5);
    Run(0.5);

    // A saved one is offered first; declining it asks for the cups and keeps the saved files.
    Challenge saved(Challenge::Type::Tournament);
    saved.AddPlayer("cat", General::Enums::Players::Red, false);
    saved.CreateTournament(General::Common::Tournament::Type::Classic);
    ASSERT_TRUE(saves->SaveTournament(&saved));
    Tap(tournament, 2);
    auto* resume = Active<StubPopup>("tournament-continue");
    ASSERT_NE(resume, nullptr);
    ASSERT_EQ(resume->shownWith.size(), 1u);
    // The pointer form of any_cast gives null for another type, so a wrong payload fails the
    // assertion below instead of throwing.
    const auto* offered = std::any_cast<Challenge>(&resume->shownWith[0]);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->players, saved.players);
    resume->Hide(false, Values{false}, false);
    Frame();
    EXPECT_NE(Active("tournament-cups"), nullptr);
    // Loading still succeeds, which proves that declining did not delete the saved tournament.
    std::unique_ptr<Challenge> still;
    EXPECT_TRUE(saves->LoadTournament(still));
}

TEST_F(ScreenMainTest, QuickGameRetypesTheChallengeAndKeepsItsSeats) {
    Challenge old(Challenge::Type::Tournament);
    old.AddPlayer("cat", General::Enums::Players::Green, false);
    old.levels = {"Memory"};
    // The old challenge carries a type, a level and a seat, so the test can tell what is replaced
    // from what is kept: type and levels go, the one seat stays.
    game->SetChallenge(std::move(old));
    main->Show(true);
    Tap(ButtonNamed(main->gameObject(), "QuickGame"), 1);
    auto* challenge = game->GetChallenge();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->type, Challenge::Type::Quick);
    EXPECT_TRUE(challenge->levels.empty());
    EXPECT_EQ(challenge->players.size(), 1u);
}

TEST_F(ScreenMainTest, TheShopComesBackToTheMainScreen) {
    // BackScreen is static, so it is set to another value before each tap. Only the tapped button
    // can then have made it "main".
    UI::Screens::ScreenShop::BackScreen = "wardrobe";
    main->Show(true);
    Tap(ButtonNamed(main->gameObject(), "Shop"), 1);
    EXPECT_EQ(UI::Screens::ScreenShop::BackScreen, "main");
    UI::Screens::ScreenShop::BackScreen = "wardrobe";
    Tap(ButtonNamed(main->gameObject(), "Add"));  // the plus beside the balance
    EXPECT_EQ(UI::Screens::ScreenShop::BackScreen, "main");
}

TEST_F(ScreenMainTest, TheSocialButtonFollowsTheStoredLocale) {
    // Only "ru" leads to the Russian network; any other value, the empty one included, falls to
    // the default.
    for (const char* locale : {"ru", "en", ""}) {
        SCOPED_TRACE(locale);
        engine::Preferences::SetString(engine::Localization::PreferenceKey, locale);
        // The stored locale changes without notice to the screen, so the label is read after a
        // fresh showing.
        main->Hide(true);
        main->Show(true);
        const bool ru = std::string(locale) == "ru";
        EXPECT_EQ(main->socialButtonText->text(), ru ? "ВКонтакте" : "Facebook");
        EXPECT_EQ(main->SocialUrl(), ru ? main->vkUrl : main->facebookUrl);
    }
}

} // namespace
} // namespace menu_main
