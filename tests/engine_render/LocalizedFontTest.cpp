/*
 * Checks which font a locale gets and when a change of locale raises the font event. The fixture
 * begins a test world, writes an empty string table for each of three locales, selects English and
 * installs the font switching, so every test starts on the default font. Teardown resets the fonts
 * before the world ends.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/base/Localization.h"
#include "engine/core/TestWorld.h"
#include "engine/render/LocalizedFont.h"
#include "engine/render/TextMeshRenderer.h"
#include "tests/engine_render/RenderTestUtil.h"

namespace engine {
namespace {

class LocalizedFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestWorld::Begin();
        const auto dir = TestWorld::DataDir() / "assets";
        std::filesystem::create_directories(dir / "strings");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before a locale is selected.
        for (const char* locale : {"en", "ru", "ja"}) std::ofstream(dir / "strings" / (std::string(locale) + ".json")) << "{}";
        Localization::SetAssetsDir(dir);
        ASSERT_TRUE(Localization::SelectLocale("en"));
        LocalizedFont::Install();
    }
    void TearDown() override {
        LocalizedFont::Reset();
        TestWorld::End();
    }
};

TEST_F(LocalizedFontTest, EnglishAndRussianShareTheDefaultFont) {
    EXPECT_EQ(LocalizedFont::For("en"), Font::Default());
    EXPECT_EQ(LocalizedFont::For("ru"), Font::Default());
    int raised = 0;
    LocalizedFont::OnFontChanged.Subscribe([&](const std::shared_ptr<Font>&) { ++raised; });
    ASSERT_TRUE(Localization::SelectLocale("ru"));
    EXPECT_EQ(raised, 0) << "the same font: nothing to swap";
}

TEST_F(LocalizedFontTest, ChangingToALocaleWithItsOwnFontRaisesTheEvent) {
    const std::string path = Font::FindSystemFont("DejaVu Sans", true);
    // The test needs a real font file that differs from the default, so it is skipped where the
    // system has none.
    if (path.empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    ASSERT_TRUE(LocalizedFont::SetFiles("ja", path));
    std::vector<std::shared_ptr<Font>> seen;
    LocalizedFont::OnFontChanged.Subscribe([&](const std::shared_ptr<Font>& f) { seen.push_back(f); });
    ASSERT_TRUE(Localization::SelectLocale("ja"));
    // Asserted, not just expected, since seen[0] is read below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->Path(), path);
    EXPECT_EQ(LocalizedFont::Active(), seen[0]);
    EXPECT_EQ(LocalizedFont::For("ja-JP"), seen[0]) << "a regional code falls back to its language";
    // English has no file of its own, so going back swaps to the default font and raises a second
    // event.
    ASSERT_TRUE(Localization::SelectLocale("en"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], Font::Default());
}

TEST_F(LocalizedFontTest, UnreadableFontFilesLeaveTheTableAsItWas) {
    test::ErrorWatch watch;
    // The failed call must leave no entry behind, so the lookup for ja still ends at the default.
    EXPECT_FALSE(LocalizedFont::SetFiles("ja", "/nonexistent/font.ttf"));
    EXPECT_GE(watch.errors, 1);
    EXPECT_EQ(LocalizedFont::For("ja"), Font::Default());
}

} // namespace
} // namespace engine
