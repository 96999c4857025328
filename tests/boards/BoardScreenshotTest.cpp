// A headless picture of the board screen on a 1920 x 1080 surface: the test board with all four
// die buttons showing the one die in the middle of a roll. It is written into the test's data
// folder, or into FROLIX_SCREENSHOT_DIR when that is set.
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/BoardRun.h"
#include "tests/support/HeadlessCanvas.h"
#include "engine/base/Assets.h"
#include "engine/render/SpriteAtlas.h"

namespace Quorrel::Frolix::Testing {
namespace {

TEST_F(BoardRunTest, TheBoardScreenShowsFourDiceMidRoll) {
    std::unique_ptr<engine::test::HeadlessCanvas> surface;
    int rollingFrames = 0;
    bool saved = false, pausedSaved = false;
    int pausedFrames = 0;
    engine::Color dieCentres[4];
    BoardRun::Request r;
    r.maxSeconds = 20;
    r.onFrame = [&] {
        if (!surface) {
            surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
            engine::Input::SetScreenSize({1920, 1080});
        }
        auto* screens = UI::Screens::ScreenManager::Existing();
        auto* screen = screens ? screens->GetScreen<UI::Screens::ScreenPuzzle>() : nullptr;
        auto* die = screen ? screen->GetDiceController() : nullptr;
        if (saved && screen && !pausedSaved) {
            // Then the pause menu over the board, once its card has risen.
            if (++pausedFrames == 1) screen->Pause(true);
            if (pausedFrames == 60) (*surface)->RequestFrame();
            if (pausedFrames == 61)
                pausedSaved = (*surface)->SavePNG(engine::test::HeadlessCanvas::Out("board_paused.png").string());
            return;
        }
        if (saved || !die || !die->IsSpinning()) return;
        if (++rollingFrames == 2)
            for (auto p : General::Enums::AllPlayers)
                if (screen->ActiveDices().size() < 4 && (*screen)[p]->transition.state() != UI::Screens::Screen::Transition::State::Shown)
                    screen->ShowDice(p, true, true);
        if (rollingFrames == 40) (*surface)->RequestFrame();
        if (rollingFrames == 41) {
            saved = (*surface)->SavePNG(engine::test::HeadlessCanvas::Out("board_four_dice.png").string());
            const engine::Vec2 centres[] = {{1750, 910}, {170, 910}, {170, 170}, {1750, 170}};
            for (int i = 0; i < 4; ++i) dieCentres[i] = (*surface)->ReadPixel(int(centres[i].x), int(centres[i].y));
        }
    };
    BoardRun::Play(r);
    surface.reset();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(pausedSaved);
    // Every button shows the white die (the board's green does not show through).
    for (const auto& c : dieCentres) {
        EXPECT_GT(c.r + c.g + c.b, 1.5f);
        EXPECT_LT(std::abs(c.r - c.g), 0.2f);
    }
}

} // namespace
} // namespace Quorrel::Frolix::Testing
