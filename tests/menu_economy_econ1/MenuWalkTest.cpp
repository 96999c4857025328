// From the main menu by taps, as a person walks it: the settings and back, the shop's free coins
// and back, and a locked face on the seat screen bought through the character popup.
#include "EconomyTest.h"
#include "core/data/CharactersData.h"
#include "ui/popups/PopupCharacterOpen.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/screens/DraggableFace.h"
#include "ui/screens/ScreenCharacter.h"
#include "ui/screens/ScreenMain.h"
#include "ui/screens/ScreenSettings.h"
#include "ui/screens/ScreenShop.h"
#include "ui/screens/ShopFreeCoinsItem.h"

namespace menu_economy {
namespace {

using namespace UI::Screens;

// Starts each walk on the main screen, with its entrance finished, and moves on by tapping buttons
// found by name.
class MenuWalkTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        screens->Show("main");
        // A full second lets the main screen come in before its buttons are tapped.
        Run(1);
        main = screens->GetScreen<ScreenMain>();
        ASSERT_NE(main, nullptr);
    }
    // Taps, then runs 48 frames so the screen or popup behind the button has arrived when the
    // caller looks. Searching under one screen's root keeps equal names apart, such as the Back
    // button of settings and of the shop.
    void TapNamed(engine::GameObject& root, const std::string& name) {
        auto* button = ButtonNamed(root, name);
        ASSERT_NE(button, nullptr) << name;
        Tap(button);
        Run(0.8);
    }
    ScreenMain* main = nullptr;
};

// Going back is what puts the choice on disk, so the file is read after the return. The fallback 0
// differs from the expected 3, so a missing key fails too.
TEST_F(MenuWalkTest, SettingsAndBack) {
    TapNamed(main->gameObject(), "Settings");
    ASSERT_EQ(screens->CurrentScreenId(), "settings");
    auto* settings = screens->GetScreen<ScreenSettings>();
    Tap(settings->toggleHard.Get());
    TapNamed(settings->gameObject(), "Back");
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    std::ifstream in(SaveManager::PathOf(SaveManager::SettingsFile));
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j.value("difficult", 0), 3);
}

// Follows one reward through the profile on disk, the shop's label and the main screen's label.
// Expected values are built from the starting coins and the item's own count, so changing the
// reward size does not break the test.
TEST_F(MenuWalkTest, TheShopsFreeCoinsReachTheProfileOnDisk) {
    const int before = SaveManager::Personal().coins;
    TapNamed(main->gameObject(), "Shop");
    ASSERT_EQ(screens->CurrentScreenId(), "shop");
    auto* shop = screens->GetScreen<ScreenShop>();
    TapNamed(shop->gameObject(), "Watch");
    ASSERT_TRUE(grant);
    // Plays the advert's part: the reward is granted first, then the advert closes, and the popup
    // is expected after both.
    grant();
    close();
    Run(0.8);
    auto* coins = Active<UI::Popup::PopupRewardedCoins>("rewarded-coins");
    ASSERT_NE(coins, nullptr);
    Tap(coins->pickButton.Get());
    // The pick gets 120 frames, more than the usual wait, before the file and the label are
    // compared.
    Run(2);
    EXPECT_EQ(SavedCoins(), before + shop->freeCoinsItem->count);
    EXPECT_EQ(shop->coins->text(), std::to_string(before + shop->freeCoinsItem->count));
    TapNamed(shop->gameObject(), "Back");
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_EQ(main->coins->text(), std::to_string(before + shop->freeCoinsItem->count));
}

TEST_F(MenuWalkTest, ALockedFaceIsBoughtFromTheSeatScreen) {
    // The dinosaurs show their costly look, not yet owned.
    engine::Preferences::SetString(General::Data::CharactersData::GetGroupPrefName("dinos"), "dino-orange");
    // Enough for the purchase: the face costs 150, so 500 coins leave the 350 checked on disk
    // below.
    SaveManager::Personal().coins = 500;
    TapNamed(main->gameObject(), "QuickGame");
    ASSERT_EQ(screens->CurrentScreenId(), "characters");
    auto* seats = screens->GetScreen<ScreenCharacter>();
    DraggableFace* locked = nullptr;
    for (auto& face : seats->Faces())
        if (face && face->Id() == "dino-orange") locked = face.Get();
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->IsAvailable());
    // Faces are not looked up as buttons, so the tap goes straight to the face's rectangle.
    TapAt(*locked->rectTransform);
    Run(0.8);
    auto* popup = Active<UI::Popup::PopupCharacterOpen>("character-open");
    ASSERT_NE(popup, nullptr);
    Tap(popup->buyButton.Get());
    Run(0.8);
    EXPECT_EQ(SavedCoins(), 350);
    EXPECT_TRUE(locked->IsAvailable());
    // The popup has to go away by itself once the purchase succeeds.
    EXPECT_EQ(Active("character-open"), nullptr);
}

} // namespace
} // namespace menu_economy
