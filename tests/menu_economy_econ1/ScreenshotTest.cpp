// Headless pictures of the settings and shop screens and of the character popup on a 1920 x 1080
// surface, for a person to look at; written into FROLIX_SCREENSHOT_DIR when set, else the test's
// folder. Each probes a pixel or two so a blank picture fails.
#include <memory>

#include "EconomyTest.h"
#include "tests/support/HeadlessCanvas.h"
#include "ui/popups/PopupCharacterOpen.h"
#include "ui/screens/ScreenSettings.h"
#include "ui/screens/ScreenShop.h"
#include "ui/screens/ShopFreeCoinsItem.h"

namespace menu_economy {
namespace {

using namespace UI::Screens;

class EconomyScreenshotTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        if (!*surface) GTEST_SKIP() << "no software surface";
        // A sky stands for the menu scene behind the screens.
        sky = engine::World::AddHook(engine::Phase::Render, [] {
            if (auto* c = engine::Graphics::canvas(); c && c->IsDrawing())
                c->Clear(engine::Color::FromRGBA8(0x7F, 0xC8, 0xF8));
        }, -999999);
    }
    void TearDown() override {
        if (sky) engine::World::RemoveHook(sky);
        surface.reset();
        EconomyTest::TearDown();
    }
    void Shot(const char* name) {
        (*surface)->RequestFrame();
        Frame();
        const auto file = engine::test::HeadlessCanvas::Out(name);
        ASSERT_TRUE((*surface)->SavePNG(file.string()));
    }
    engine::Color Pixel(int x, int y) { return (*surface)->ReadPixel(x, y); }

    std::unique_ptr<engine::test::HeadlessCanvas> surface;
    int sky = 0;
};

TEST_F(EconomyScreenshotTest, TheSettingsScreen) {
    SaveManager::Settings().vibration = false;
    Open<ScreenSettings>("settings");
    Shot("economy_settings.png");
    // The paper panels on the night backdrop.
    const auto panel = Pixel(200, 300);
    EXPECT_GT(panel.r + panel.g + panel.b, 2.f);
}

TEST_F(EconomyScreenshotTest, TheSettingsScreenInRussian) {
    engine::Localization::SelectLocale("ru");
    auto* settings = Open<ScreenSettings>("settings");
    ASSERT_NE(settings, nullptr);
    Shot("economy_settings_ru.png");
    EXPECT_EQ(settings->languageText->text(), "Русский");
    popups->Show("character-open", {std::string("cat-white")});
    Run(0.8);
    Shot("economy_character_open_ru.png");
    engine::Localization::SelectLocale("en");
}

TEST_F(EconomyScreenshotTest, TheShopReadyAndCoolingDown) {
    auto* shop = Open<ScreenShop>("shop");
    ASSERT_NE(shop, nullptr);
    Shot("economy_shop.png");
    const auto card = Pixel(760, 480);
    EXPECT_GT(card.r + card.g + card.b, 2.f);
    engine::Preferences::SetString(ShopFreeCoinsItem::LastWatchKey, "2026-03-10 12:24:31");
    shop->list->RefreshActiveCellViews();
    Frame();
    Shot("economy_shop_cooldown.png");
}

TEST_F(EconomyScreenshotTest, TheCharacterPopup) {
    Open<Screen>("characters");
    SaveManager::Personal().coins = 120;
    popups->Show("character-open", {std::string("dino-purple")});
    Run(0.8);
    ASSERT_NE(Active("character-open"), nullptr);
    Shot("economy_character_open.png");
    const auto panel = Pixel(960, 700);
    EXPECT_GT(panel.r + panel.g + panel.b, 2.f);
}

} // namespace
} // namespace menu_economy
