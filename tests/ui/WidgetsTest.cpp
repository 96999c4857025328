/*
 * Exercises the UI widgets one at a time on rects built under the fixture's root: tap punches, a
 * drag panel, a stepping rotator, a scroll fader, a text size cap, toggles in a group and a
 * sprite-sized face. Pointer tests inject input and run a frame so that the widget reacts before
 * the next event. Handlers write to a log local to the test, which makes order and arguments
 * comparable as plain strings. The punch and rotator tests stop game time first, because both must
 * run while the game is paused.
 */
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/base/Assets.h"
#include "engine/core/Input.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIFactory.h"
#include "ui/widgets/AnimationInfo.h"
#include "ui/widgets/DragPanel.h"
#include "ui/widgets/ExtensionsToggle.h"
#include "ui/widgets/FaceImage.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/MaxTextGUILayout.h"
#include "ui/widgets/StepRotator.h"

using namespace screens_test;
using namespace Quorrel::Frolix::UI::Widgets;
using Quorrel::Frolix::UI::UIFactory;
using engine::Vec2;

namespace {
using WidgetsTest = ScreensTest;

// Positions are screen pixels with y running down. The finger number is what lets a widget tell
// one touch from another.
void Down(int finger, Vec2 p) { engine::Input::Inject({finger, engine::PointerPhase::Down, p}); }
void Move(int finger, Vec2 p) { engine::Input::Inject({finger, engine::PointerPhase::Move, p}); }
void Up(int finger, Vec2 p) { engine::Input::Inject({finger, engine::PointerPhase::Up, p}); }
} // namespace

TEST_F(WidgetsTest, PunchEntriesRunSideBySideAndNoneAddsNothing) {
    auto* rt = UIFactory::Rect("Button", Root(), UIFactory::Center, {0, 0}, {200, 100});
    AnimationInfo none;
    AnimationInfo scale = AnimationInfo::ScalePunch(0.2f, 0.3f);
    AnimationInfo rotate;
    rotate.animationType = AnimationInfo::Type::Rotate;
    rotate.animationDelay = 0.1f;
    rotate.animationDuration = 0.2f;
    rotate.animationValue = {0, 0, 15};
    none.animationDuration = 5;  // would lengthen the punch if it were added
    auto sequence = TapPunch::Build(*rt, {none, scale, rotate});
    // The rotation ends at 0.1 + 0.2 = 0.3 and the scale punch runs beside it, so the total stays
    // 0.3. Chained entries would add up to more, and the 5 seconds of the None entry do not count.
    EXPECT_NEAR(sequence.Duration(), 0.3f, 1e-4f);
    engine::Time::SetTimeScale(0);  // menus punch while the game is paused
    sequence.Play();
    // 0.17 is past the rotation's delay of 0.1 and short of the end at 0.3, so both punches are
    // under way.
    Run(0.17);
    EXPECT_NE(rt->scale().x, 1);
    EXPECT_NE(rt->rotation(), 0);
    // At 0.47 in total the sequence is over, and a punch must leave scale and rotation as it found
    // them.
    Run(0.3);
    EXPECT_NEAR(rt->scale().x, 1, 1e-4f);
    EXPECT_NEAR(rt->rotation(), 0, 1e-3f);
}

TEST_F(WidgetsTest, DragPanelFollowsOneFingerAndTellsTapsFromDrags) {
    auto* rt = UIFactory::Rect("Panel", Root(), UIFactory::Center, {0, 0}, {1920, 1080});
    rt->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* panel = rt->gameObject().AddComponent<DragPanel>();
    std::vector<std::string> log;
    panel->onPointerDownEvent.Subscribe([&] { log.push_back("down"); });
    panel->onPointerDragEvent.Subscribe([&](float x, float y) { log.push_back("drag " + std::to_string(int(x)) + "," + std::to_string(int(y))); });
    panel->onPointerUpEvent.Subscribe([&] { log.push_back("up"); });
    // Only the last two arguments are logged. They carry the screen point of the lift, so the
    // first tap reports 502,501 and not the 500,500 of its press.
    panel->onClickEvent.Subscribe([&](float, float, float sx, float sy) { log.push_back("click " + std::to_string(int(sx)) + "," + std::to_string(int(sy))); });

    Down(1, {500, 500});
    Frame();
    // Moving by two pixels across and one down is still a tap.
    Up(1, {502, 501});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click 502,501"}));

    // A drag: offsets are from the press (world units of an overlay: pixels, y up); a second
    // finger changes nothing, neither pressing nor lifting.
    log.clear();
    Down(1, {500, 500});
    Frame();
    Down(2, {900, 900});
    Frame();
    Move(1, {540, 500});
    Frame();
    Move(1, {560, 520});
    Frame();
    Up(2, {900, 900});
    Frame();
    // Finger 2 has been lifted by now, and that must not release finger 1.
    EXPECT_EQ(panel->ActivePointerId(), 1);
    Up(1, {560, 520});
    Frame();
    // How many drag events come in between is left open; only the first entry and the last two are
    // fixed.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "down");
    EXPECT_EQ(log.back(), "up");
    // The offset is the press minus the finger, with y up: 500 - 560 = -60 across, and 20 pixels
    // down the screen become +20.
    EXPECT_EQ(log[log.size() - 2], "drag -60,20");
    // Searching backwards from position 0 can match only at the start of the string, so this is a
    // prefix test.
    for (const auto& line : log) EXPECT_EQ(line.rfind("click", 0), std::string::npos) << line;
    EXPECT_EQ(panel->ActivePointerId(), -1);
}

TEST_F(WidgetsTest, StepRotatorTicksInJumpsAlsoWhilePaused) {
    auto* rt = UIFactory::Rect("Spinner", Root(), UIFactory::Center, {0, 0}, {100, 100});
    auto* rotator = rt->gameObject().AddComponent<StepRotator>();
    rotator->body = rt;
    rotator->time = 0.5f;
    rotator->step = 30;
    engine::Time::SetTimeScale(0);
    // The running totals are 0.45, 0.55, 0.80 and 1.10 seconds. With a step each 0.5 seconds the
    // angle reads 0, 30, 30 and 60, and the third reading shows that it holds still between ticks.
    Run(0.45);
    EXPECT_NEAR(rt->rotation(), 0, 1e-3f);
    Run(0.1);
    EXPECT_NEAR(rt->rotation(), 30, 1e-3f);
    Run(0.25);
    EXPECT_NEAR(rt->rotation(), 30, 1e-3f);
    Run(0.3);
    EXPECT_NEAR(rt->rotation(), 60, 1e-3f);
}

TEST_F(WidgetsTest, FaderFollowsTheContentAboveItsRest) {
    auto* area = UIFactory::Rect("Area", Root(), UIFactory::Center, {0, 0}, {600, 200});
    auto* view = UIFactory::Rect("View", Root(), UIFactory::Center, {0, 0}, {600, 600});
    auto* scroll = view->gameObject().AddComponent<engine::ui::ScrollRect>();
    auto* content = UIFactory::Rect("Content", view, UIFactory::Top, {0, 0}, {600, 2000}, {0.5f, 1});
    scroll->content = content;
    auto* shade = UIFactory::Rect("Shade", area, UIFactory::Center, {0, 0}, {600, 200});
    auto* graphic = UIFactory::Image(shade, "");
    auto* fader = area->gameObject().AddComponent<Fader>();
    fader->rectTransform = area;
    fader->graphic = graphic;
    fader->scrollRect = scroll;
    // The values follow 1 - y / 200, with 200 the height of the area, held between 0 and 1: y =
    // 100 gives 0.5, y = 900 stays at 0 and a pull to -50 stays at 1.
    const struct { float y, alpha; } cases[] = {{-50, 1}, {0, 1}, {100, 0.5f}, {200, 0}, {900, 0}};
    for (const auto& c : cases) {
        content->SetAnchoredPositionY(c.y);
        // The argument is the same for each case while the alpha differs, so the fader reads the
        // content's position and not the value passed in.
        fader->Scroll({0, 0});
        EXPECT_NEAR(graphic->color.a, c.alpha, 1e-4f) << c.y;
    }
}

TEST_F(WidgetsTest, MaxTextLayoutCapsThePreferredSize) {
    auto* rt = UIFactory::Rect("Label", Root(), UIFactory::Center, {0, 0}, {2000, 100});
    auto* label = UIFactory::Label(rt, "A label of some width", 40, engine::Color::White());
    auto* layout = rt->gameObject().AddComponent<MaxTextGUILayout>();
    layout->textLabel = label;
    // The natural width is measured, not written down, so the test does not depend on the font's
    // metrics.
    const float natural = label->preferredWidth();
    ASSERT_GT(natural, 100);
    EXPECT_EQ(layout->preferredWidth(), -1);  // no cap set: no preference, whatever the text
    EXPECT_EQ(layout->preferredHeight(), -1);
    // The smaller of cap and natural width wins: 50 below the text gives the cap, 50 above it
    // gives the text's own width.
    layout->SetPreferredWidth(natural - 50);
    EXPECT_FLOAT_EQ(layout->preferredWidth(), natural - 50);
    layout->SetPreferredWidth(natural + 50);
    EXPECT_FLOAT_EQ(layout->preferredWidth(), natural);
    // With no label to measure, the cap itself is the preference.
    layout->textLabel.Reset();
    EXPECT_FLOAT_EQ(layout->preferredWidth(), natural + 50);
    EXPECT_EQ(layout->flexibleWidth(), -1);
    float value = 3;
    // The result tells whether the value changed, so storing an equal value reports false.
    EXPECT_FALSE(MaxTextGUILayout::SetStruct(value, 3.f));
    EXPECT_TRUE(MaxTextGUILayout::SetStruct(value, 4.f));
    EXPECT_EQ(value, 4);
}

TEST_F(WidgetsTest, ToggleGroupSwitchesTheOthersOffAndKeepsOneOn) {
    auto* groupGo = engine::GameObject::CreateWith<engine::ui::RectTransform>("Group", Root());
    auto* group = groupGo->AddComponent<ExtensionsToggleGroup>();
    std::vector<ExtensionsToggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        auto* rt = UIFactory::Rect("Toggle" + std::to_string(i), groupGo->transformAs<engine::ui::RectTransform>(),
                                   UIFactory::Center, {float(i) * 200, 0}, {160, 160});
        UIFactory::Image(rt, "");
        auto* t = rt->gameObject().AddComponent<ExtensionsToggle>();
        t->SetGroup(group);
        t->onValueChanged.Subscribe([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
        // The float event runs opposite to the bool: 0 when the toggle goes on and 1 when it goes
        // off.
        t->onValueChangedFloat.Subscribe([&log, i](float f) { log.push_back(std::to_string(i) + " f" + std::to_string(int(f))); });
        toggles.push_back(t);
    }
    // Switched on before the log is cleared, so that toggle 2 has a member to push off and only
    // that exchange is recorded.
    toggles[0]->Set(true);
    log.clear();
    toggles[2]->Set(true);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(group->SelectedToggle(), toggles[2]);
    // The member switched off raises its events inside the one switched on.
    EXPECT_EQ(log, (std::vector<std::string>{"0 off", "0 f1", "2 on", "2 f0"}));

    // The only member on cannot be switched off when the group does not allow it.
    toggles[2]->Set(false);
    EXPECT_TRUE(toggles[2]->IsOn());
    // With this set, the call that was just turned down goes through and the group may be left
    // with no member on.
    group->allowSwitchOff = true;
    toggles[2]->Set(false);
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());

    // A tap flips it (and the cups toggle carries its count).
    auto* cupsRt = UIFactory::Rect("Cups", Root(), UIFactory::Center, {0, -300}, {200, 200});
    UIFactory::Image(cupsRt, "");
    auto* cups = cupsRt->gameObject().AddComponent<ToggleCups>();
    cups->cups = 5;
    // The toggle lies 300 below the centre of a 1920 x 1080 screen. Screen y runs down, so its
    // centre is at (960, 540 + 300).
    engine::Input::Tap({960, 840});
    Frame();
    EXPECT_TRUE(cups->IsOn());
    EXPECT_EQ(cups->Cups(), 5);
}

TEST_F(WidgetsTest, FaceImageSizesItselfFromItsSprite) {
    // The atlas has to be loaded before the sprite is asked for by name.
    ASSERT_TRUE(engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string()));
    auto* rt = UIFactory::Rect("Face", Root(), UIFactory::Center, {0, 0}, {10, 10});
    auto* face = rt->gameObject().AddComponent<FaceImage>();
    face->Refresh();  // no sprite: nothing
    EXPECT_EQ(rt->sizeDelta().x, 10);
    face->SetSpriteName("ui/panel");  // 256 pixels at 100 per unit, centred
    face->Refresh();
    // The 10 x 10 rect is replaced by a size taken from the sprite: 256 pixels come out about
    // 131.3 wide.
    EXPECT_NEAR(rt->sizeDelta().x, 256 * 0.51282054f, 1e-3f);
    EXPECT_NEAR(rt->pivot().x, 0.5f, 1e-5f);
}
