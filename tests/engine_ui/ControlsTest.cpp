/*
 * Works toggles, toggle groups, sliders and buttons through touches and direct calls, and checks
 * their state, their events and their tint. SetUp makes a canvas for each test; the test puts
 * controls on it, gives input and runs Frame() before it looks at the outcome. Toggle changes are
 * gathered as text in the events list of the fixture, which is cleared after the setup so that
 * only the step under test shows in it.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace uitest;

namespace {

class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // Sets the state, then joins the group, and subscribes last, so neither of the first two steps
    // is recorded as an event. The handler copies name because it outlives this call.
    Toggle* MakeToggle(const std::string& name, ToggleGroup* group, bool on, Vec2 at) {
        auto* rt = MakeAt(name, &canvas->transform(), at, {100, 100});
        rt->gameObject().AddComponent<ui::Image>();
        auto* t = rt->gameObject().AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        t->onValueChanged.Subscribe([this, name](bool v) { events.push_back(name + (v ? "=on" : "=off")); });
        return t;
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

struct GroupCase {
    const char* name;
    bool allowSwitchOff;
    int clickIndex;  // toggle tapped (0..2); toggle 0 starts on
    bool expectOn[3];
    std::vector<std::string> expectEvents;
};

class ToggleGroupCases : public ControlsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ToggleGroupCases, TapOnAToggleOfAGroup) {
    const GroupCase& c = GetParam();
    auto* groupGo = GameObject::CreateWith<RectTransform>("group", &canvas->transform());
    auto* group = groupGo->AddComponent<ToggleGroup>();
    group->allowSwitchOff = c.allowSwitchOff;
    Toggle* t[3] = {MakeToggle("t0", group, true, {200, 200}), MakeToggle("t1", group, false, {400, 200}),
                    MakeToggle("t2", group, false, {600, 200})};
    Frame();
    events.clear();
    // The toggles stand at x = 200, 400 and 600, so clickIndex 1 taps at 200 + 200 * 1 = 400.
    Input::Tap({200.f + 200.f * float(c.clickIndex), 200});
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t[i]->isOn(), c.expectOn[i]) << i;
    EXPECT_EQ(events, c.expectEvents);
}

// The toggle that loses its place reports off before the tapped one reports on. With switching off
// disallowed, a tap on the only lit toggle leaves it on but still raises its on event.
INSTANTIATE_TEST_SUITE_P(
    Table, ToggleGroupCases,
    ::testing::Values(GroupCase{"other_on_switches_first_off", false, 1, {false, true, false}, {"t0=off", "t1=on"}},
                      GroupCase{"last_on_stays_on", false, 0, {true, false, false}, {"t0=on"}},
                      GroupCase{"switch_off_allowed", true, 0, {false, false, false}, {"t0=off"}},
                      GroupCase{"switch_off_allowed_other", true, 2, {false, false, true}, {"t0=off", "t2=on"}}),
    [](const ::testing::TestParamInfo<GroupCase>& i) { return std::string(i.param.name); });

TEST_F(ControlsTest, ToggleWithoutNotifyAndGroupStart) {
    auto* group = GameObject::CreateWith<RectTransform>("group", &canvas->transform())->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group, false, {200, 200});
    Toggle* b = MakeToggle("b", group, false, {400, 200});
    Frame();  // the group's Start switches its first member on
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    events.clear();
    // The silent setter still goes through the group: a is switched off and b becomes the selected
    // one, yet neither change raises an event.
    b->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->isOn());  // the group still keeps one on
    EXPECT_EQ(group->selected(), b);
    b->SetIsOn(true);  // same value: nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsTest, ToggleCheckMarkFadesOnUnscaledTime) {
    auto* check = MakeRect("check", &canvas->transform())->gameObject().AddComponent<ui::Image>();
    Toggle* t = MakeToggle("t", nullptr, false, {200, 200});
    t->graphic = check;
    t->SetIsOnWithoutNotify(false);
    Frame();
    // With scaled time stopped, only a fade on the unscaled clock can finish. The two frames add
    // up to 0.11 s, by which the check mark has to be fully visible.
    Time::SetTimeScale(0);
    t->SetIsOn(true);
    EXPECT_LT(check->tint().a, 1);
    Frame(0.05);
    Frame(0.06);
    EXPECT_NEAR(check->tint().a, 1, 1e-5f);
    // The time scale is static and would otherwise stay at 0 after this test.
    Time::SetTimeScale(1);
}

TEST_F(ControlsTest, SliderSetWithoutNotifyAndDrag) {
    auto* rt = MakeAt("slider", &canvas->transform(), {960, 540}, {400, 40});
    rt->gameObject().AddComponent<ui::Image>();
    auto* area = MakeRect("fillArea", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto* fill = MakeRect("fill", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto* s = rt->gameObject().AddComponent<Slider>();
    s->fillRect = fill;
    std::vector<float> changes;
    s->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    s->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    EXPECT_TRUE(changes.empty());
    // The fill area is as wide as the slider, 400 units, so 0.25 makes the fill 100 wide.
    EXPECT_NEAR(fill->size().x, 100, 1e-3f);
    s->SetValue(2);  // clamped
    EXPECT_EQ(changes, (std::vector<float>{1.f}));
    s->SetValue(1);  // unchanged: no event
    EXPECT_EQ(changes.size(), 1u);

    // A press jumps to the finger; sliders do not wait for the drag threshold.
    changes.clear();
    // The slider is 400 wide around x = 960 and so spans 760 to 1160: (860 - 760) / 400 = 0.25.
    // The later move to 1062 gives 302 / 400 = 0.755.
    Down(0, {860, 540});  // a quarter of the way
    Frame();
    EXPECT_NEAR(s->value(), 0.25f, 1e-3f);
    Move(0, {1062, 540});
    Frame();
    EXPECT_NEAR(s->value(), 0.755f, 1e-3f);
    Up(0, {1062, 540});
    Frame();
    // One change from the press and one from the move; lifting the finger at the same place adds
    // none.
    EXPECT_EQ(changes.size(), 2u);

    // Two-position switch.
    s->wholeNumbers = true;
    s->SetValue(0.4f);
    EXPECT_EQ(s->value(), 0);
    s->direction = Slider::Direction::RightToLeft;
    s->SetValue(1);
    // Right to left, the fill grows from the right edge, so at 0 its left anchor has moved all the
    // way to 1. Going to 1 first makes sure that this call really changes the value.
    s->SetValueWithoutNotify(0.f);
    EXPECT_NEAR(fill->anchorMin().x, 1, 1e-6f);
}

TEST_F(ControlsTest, NonInteractableButtonDoesNotClick) {
    auto* rt = MakeAt("b", &canvas->transform(), {300, 300}, {100, 100});
    auto* img = rt->gameObject().AddComponent<ui::Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });
    b->SetInteractable(false);
    Input::Tap({300, 300});
    // The 0.2 s step leaves time for the tint to reach the disabled colour.
    Frame(0.2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_NEAR(img->tint().a, b->colors.disabledColor.a, 1e-4f);
    b->SetInteractable(true);
    Input::Tap({300, 300});
    Frame();
    // One click and not two: the tap made while the button was disabled is dropped, not kept for
    // later.
    EXPECT_EQ(clicks, 1);
}

} // namespace
