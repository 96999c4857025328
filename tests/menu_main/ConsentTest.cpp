// The first start with adverts on: the consent prompt holds the launch, counted as a load in
// flight, until a tap on the privacy popup's confirm button.
#include "core/AppScenes.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "engine/base/Clock.h"
#include "services/ads/MobileAdsManager.h"
#include "services/ads/MobileAdsSettings.h"
#include "tests/core/CoreTest.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/screens/MainScreens.h"

namespace {

using namespace Quorrel::Frolix;
using General::Common::GameManager;
using Quorrel::MobileTools::MobileAdsManager;

class ConsentTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 20, 0, 0));
        Quorrel::MobileTools::MobileAdsSettings::SetHeadless(true);
        UI::Screens::RegisterMainScreenTemplates();
    }
    void TearDown() override {
        General::Common::AppScenes::SetServices(nullptr);
        Quorrel::MobileTools::MobileAdsSettings::SetHeadless(false);
        MobileAdsManager::showPrivacyPopup = nullptr;
        MobileAdsManager::changeAsyncCount = nullptr;
        CoreTest::TearDown();
    }
    static UI::Popup::PopupPrivacy* Privacy() {
        auto* popups = UI::Popup::PopupManager::Existing();
        if (!popups) return nullptr;
        for (auto* p : popups->ActivePopups())
            if (auto* privacy = dynamic_cast<UI::Popup::PopupPrivacy*>(p)) return privacy;
        return nullptr;
    }
};

TEST_F(ConsentTest, TheLaunchWaitsForTheConfirmTap) {
    General::Common::AppScenes::LoadBootstrap();
    Frames(5 * 60);
    auto* game = GameManager::Existing();
    auto* ads = MobileAdsManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(ads, nullptr);
    if (!ads->AreAdsEnabled()) GTEST_SKIP() << "adverts are off in the shipped settings";

    // Held: the prompt counts as a load in flight and the menu never comes.
    EXPECT_TRUE(ads->IsWaitingForConsent());
    EXPECT_GE(game->AsyncCount(), 1);
    EXPECT_FALSE(game->IsLaunched());
    auto* privacy = Privacy();
    ASSERT_NE(privacy, nullptr);
    EXPECT_FALSE(privacy->CanAndroidBackClose());
    EXPECT_TRUE(UI::Popup::PopupManager::Existing()->CloseActivePopup());  // the back action does not close it
    EXPECT_NE(Privacy(), nullptr);
    EXPECT_EQ(ads->ConsentStatus(), MobileAdsManager::ConsentType::Unknown);

    // The runner's tap, as a person's finger would give it.
    for (int i = 0; i < 60 * 60 && !game->IsLaunched(); ++i) {
        General::Common::HeadlessRun::AnswerPopups();
        Frames(1);
    }
    EXPECT_TRUE(game->IsLaunched());
    EXPECT_FALSE(ads->IsWaitingForConsent());
    EXPECT_EQ(ads->ConsentStatus(), MobileAdsManager::ConsentType::Personalized);
    EXPECT_EQ(ads->Age(), UI::Popup::PopupPrivacy::DefaultAge);
    EXPECT_EQ(game->AsyncCount(), 0);
    EXPECT_EQ(Privacy(), nullptr);
}

} // namespace
