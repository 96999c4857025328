// A headless picture of the in-game layer on a 1920 x 1080 surface: four seats with their
// joysticks, flags and score labels, the pause button and the hand on its way to a tap. It is
// written into the test's data folder, or into FROLIX_SCREENSHOT_DIR when that is set.
#include <cstdlib>
#include <filesystem>

#include "UiGameTest.h"
#include "engine/render/Canvas2D.h"
#include "core/Global.h"
#include "engine/render/Graphics.h"
#include "ui/game/Hand.h"
#include "ui/game/ScreenGame.h"
#include "tests/support/HeadlessCanvas.h"

using namespace uigame;
using Quorrel::Frolix::UI::Hand;
using Quorrel::Frolix::UI::Screens::ScreenGame;
using JoystickType = Quorrel::Frolix::General::Enums::JoystickType;
using Players = Quorrel::Frolix::General::Enums::Players;

namespace {

class ScreenshotTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        ASSERT_TRUE(*surface);
    }
    void TearDown() override {
        surface.reset();
        UiGameTest::TearDown();
    }
    static std::filesystem::path Out(const char* name) { return engine::test::HeadlessCanvas::Out(name); }
    std::unique_ptr<engine::test::HeadlessCanvas> surface;
};

TEST_F(ScreenshotTest, FourSeatsWithJoysticksFlagsAndScores) {
    // A green board under the layer stands for the minigame's world.
    Camera* cam = MakeCamera({0, 0}, 5);
    cam->backgroundColor = Color::FromRGBA8(86, 160, 92);

    auto* screen = ScreenGame::Build(Root())->GetComponent<ScreenGame>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(true);
    const JoystickType styles[] = {JoystickType::Drag, JoystickType::Click, JoystickType::Drag, JoystickType::Click};
    int i = 0;
    for (auto& seat : screen->Data()) {
        seat.joystick->SetType(styles[i]);
        ScreenGame::SetVisibility(seat.joystickTransition, true);
        ScreenGame::SetVisibility(seat.flagTransition, true);
        ScreenGame::SetVisibility(seat.scoresTransition, true);
        seat.flag->SetCount(3 * i + 2);
        seat.scores->SetText(std::to_string(10 * (i + 1)));
        ++i;
    }
    auto* hand = Hand::Build(Root())->GetComponent<Hand>();
    Frame();
    hand->PlayerClick(Vec2{2, -1}, Players::Blue, nullptr);
    // Blue steers with a thumb held to the upper right of its ring.
    Down(1, {1600, 800});
    Frame();
    Move(1, {1700, 700});
    Frame();
    Run(0.1);

    (*surface)->RequestFrame();
    Frame();
    const auto file = Out("ingame_four_seats.png");
    ASSERT_TRUE((*surface)->SavePNG(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    // Each corner shows its seat's colour (the flag's pill, between the face and the count),
    // the middle the board.
    struct Probe {
        Vec2 at;
        Players player;
    };
    for (const Probe& p : {Probe{{1720, 950}, Players::Blue}, Probe{{200, 950}, Players::Green},
                           Probe{{200, 130}, Players::Red}, Probe{{1720, 130}, Players::Pink}}) {
        SCOPED_TRACE(int(p.player));
        const Color got = (*surface)->ReadPixel(int(p.at.x), int(p.at.y));
        const Color want = Quorrel::Frolix::General::Enums::Global::ColorOf(p.player);
        EXPECT_NEAR(got.r, want.r, 0.2f);
        EXPECT_NEAR(got.g, want.g, 0.2f);
        EXPECT_NEAR(got.b, want.b, 0.2f);
    }
    const Color middle = (*surface)->ReadPixel(960, 700);
    EXPECT_NEAR(middle.g, 160 / 255.f, 0.05f);
}

TEST_F(ScreenshotTest, ThePausedLayer) {
    MakeCamera({0, 0}, 5)->backgroundColor = Color::FromRGBA8(86, 160, 92);
    auto* screen = ScreenGame::Build(Root())->GetComponent<ScreenGame>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(true);
    screen->Pause(true);
    Run(0.8);
    (*surface)->RequestFrame();
    Frame();
    const auto file = Out("ingame_paused.png");
    ASSERT_TRUE((*surface)->SavePNG(file.string()));
    // The resume button's green beside its icon.
    const Color resume = (*surface)->ReadPixel(870, 570);
    EXPECT_GT(resume.g, resume.r);
}

TEST_F(ScreenshotTest, TheCountdownAndARoundMessage) {
    MakeCamera({0, 0}, 5)->backgroundColor = Color::FromRGBA8(86, 160, 92);
    auto* screen = ScreenGame::Build(Root())->GetComponent<ScreenGame>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(true);
    for (auto& seat : screen->Data()) ScreenGame::SetVisibility(seat.flagTransition, true);
    screen->ShowCounter(nullptr);
    Run(1.0);  // the 2 at its largest
    (*surface)->RequestFrame();
    Frame();
    ASSERT_TRUE((*surface)->SavePNG(Out("ingame_countdown.png").string()));
    const Color digit = (*surface)->ReadPixel(960, 540);
    EXPECT_GT(digit.r, 0.9f);  // white
    EXPECT_GT(digit.b, 0.9f);

    Run(2.0);
    screen->ShowMessage("Round 2", "Blue leads by one", nullptr);
    Run(0.6);
    (*surface)->RequestFrame();
    Frame();
    ASSERT_TRUE((*surface)->SavePNG(Out("ingame_message.png").string()));
}

} // namespace
