// A headless picture of the wardrobe on a 1920 x 1080 surface, for a person to look at: the
// running preview, the circle of looks, the buy button and the row of groups. Written into the
// test's data folder, or into FROLIX_SCREENSHOT_DIR when that is set.
#include <filesystem>
#include <memory>

#include "WardrobeTest.h"
#include "engine/render/Graphics.h"
#include "tests/support/HeadlessCanvas.h"

namespace wardrobe {
namespace {

class WardrobeScreenshotTest : public WardrobeTest {
protected:
    void SetUp() override {
        surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        WardrobeTest::SetUp();
        if (!*surface) GTEST_SKIP() << "no software surface";
        sky = engine::World::AddHook(engine::Phase::Render, [] {
            if (auto* c = engine::Graphics::canvas(); c && c->IsDrawing()) c->Clear(engine::Color::FromRGBA8(0x7F, 0xC8, 0xF8));
        }, -999999);
    }
    void TearDown() override {
        engine::World::RemoveHook(sky);
        WardrobeTest::TearDown();
        surface.reset();
    }
    void Shot(const char* name) {
        (*surface)->RequestFrame();
        Frame();
        const auto file = engine::test::HeadlessCanvas::Out(name);
        ASSERT_TRUE((*surface)->SavePNG(file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    std::unique_ptr<engine::test::HeadlessCanvas> surface;
    int sky = 0;
};

TEST_F(WardrobeScreenshotTest, AGroupOpenWithALookToBuy) {
    const auto& groups = Catalogue().Groups();
    engine::Preferences::SetString(ScreenWardrobe::LastSelectedGroupIdPrefName, groups[0].id);
    auto* s = OpenWardrobe();
    ASSERT_NE(s, nullptr);
    const auto looks = Catalogue().GetCharactersByGroup(groups[0].id);
    s->SelectSmallFace(*looks.back());
    Run(1.0);
    Shot("wardrobe.png");
}

} // namespace
} // namespace wardrobe
