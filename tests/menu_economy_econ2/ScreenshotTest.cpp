// Headless pictures of the achievements and leaderboard screens on a 1920 x 1080 surface, for a
// person to look at. They are written into the test's data folder, or into FROLIX_SCREENSHOT_DIR
// when that is set.
#include <memory>

#include "RecordsTest.h"
#include "engine/render/Graphics.h"
#include "tests/support/HeadlessCanvas.h"
#include "ui/screens/ScreenAchievements.h"
#include "ui/screens/ScreenLeaders.h"

namespace records {
namespace {

using Span = GameServicesPlatform::Span;

class RecordsScreenshotTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        if (!*surface) GTEST_SKIP() << "no software surface";
        // A sky stands for the menu scene behind the screen.
        sky = engine::World::AddHook(engine::Phase::Render, [] {
            if (auto* c = engine::Graphics::canvas(); c && c->IsDrawing()) c->Clear(engine::Color::FromRGBA8(0x7F, 0xC8, 0xF8));
        }, -999999);
    }
    void TearDown() override {
        engine::World::RemoveHook(sky);
        surface.reset();
        RecordsTest::TearDown();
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

TEST_F(RecordsScreenshotTest, Achievements) {
    // The shipped catalogue, with some progress.
    achievements->LoadData();
    Run(0.5);
    ASSERT_NE(achievements->GetAchievementsData(), nullptr);
    const auto& infos = achievements->GetAchievementsData()->AchievementInfos();
    AchievementsManager::AchievementsSave save;
    for (std::size_t i = 0; i < infos.size() && i < 5; ++i) {
        Achievement a = Record(infos[i].id, i == 0 ? AchievementStatus::Unlocked
                                            : i == 1 ? AchievementStatus::Collected
                                                     : AchievementStatus::Locked,
                               int(i) * 2);
        save.achievements.push_back(a);
    }
    achievements->SetAchievementsSave(save);
    auto* screen = Make<UI::Screens::ScreenAchievements>();
    screen->Show(false);
    Run(0.8);
    Shot("records_achievements.png");
    // The second row expanded, showing its description.
    if (auto* row = screen->RowOf(1)) row->OnSelect();
    Run(0.6);
    Shot("records_achievements_expanded.png");
}

TEST_F(RecordsScreenshotTest, Leaderboard) {
    const char* names[] = {"Alice", "Boris", "Chen", "Dana", "Emil", "Fatima", "Goran", "Hana", "Ivan", "Jun"};
    for (int i = 0; i < 10; ++i) {
        const std::string id = "p" + std::to_string(i);
        GameServicesPlatform::AddPlayer({id, names[i]});
        GameServicesPlatform::SetScore(Board, Span::AllTime, id, 98000 - 7321 * i);
    }
    auto* screen = Make<UI::Screens::ScreenLeaders>();
    screen->Show(false);
    Run(0.3);
    Shot("records_leaders_loading.png");
    Run(1.2);
    Shot("records_leaders.png");
}

} // namespace
} // namespace records
