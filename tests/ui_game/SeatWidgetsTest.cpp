// The small per-seat widgets: the flag's count and punch, the ball row and the power bar.
#include "UiGameTest.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/game/BallImages.h"
#include "ui/game/Flag.h"
#include "ui/game/ScaleBar.h"

using namespace uigame;
using Quorrel::Frolix::UI::BallImages;
using Quorrel::Frolix::UI::Flag;
using Quorrel::Frolix::UI::ScaleBar;

namespace {

// Builds each widget by hand from bare objects, without the game screen, and fills in the
// references it works with before calling it. The flag and ball tests then let time run and check
// the settled result, in places with the time scale at 0 to show that the animation uses unscaled
// time. The power bar is checked directly after each call, with no time passing.
ui::RectTransform* MakeRect(const std::string& name, Transform* parent) {
    return GameObject::CreateWith<ui::RectTransform>(name, parent)->transformAs<ui::RectTransform>();
}

// Adds nothing to the base fixture and only gives these tests their suite name.
class SeatWidgetsTest : public UiGameTest {};

TEST_F(SeatWidgetsTest, TheFlagCountShowsTheNumberAndPunchesOnlyWhenAsked) {
    auto* rt = MakeRect("Flag", Root());
    auto* flag = rt->gameObject().AddComponent<Flag>();
    auto* countRT = MakeRect("Count", rt);
    flag->countRT = countRT;
    flag->count = countRT->gameObject().AddComponent<ui::Text>();
    flag->icon = MakeRect("Icon", rt)->gameObject().AddComponent<ui::Image>();

    flag->SetCount(7);
    EXPECT_EQ(flag->count->text(), "7");
    EXPECT_FALSE(Tween::IsTweening(countRT));  // kind None: text only

    // The punch is set up only now, so the first SetCount above ran with the default kind.
    flag->punch.animationType = Flag::AnimationInfo::Type::Scale;
    flag->punch.animationDuration = 0.3f;
    flag->punch.animationVibration = 1;
    flag->punch.animationValue = {0.5f, 0.5f, 0};
    Time::SetTimeScale(0);  // the punch runs on unscaled time
    flag->SetCount(12);
    EXPECT_EQ(flag->count->text(), "12");
    // Half of the 0.3 s punch, when the scale is well above 1. The next run reaches 0.45 s, after
    // its end, where the scale must be back at 1 so that repeated punches do not add up.
    Run(0.15);
    EXPECT_GT(countRT->localScale().x, 1.2f);
    Run(0.3);
    EXPECT_NEAR(countRT->localScale().x, 1, 1e-4f);

    flag->SetFace("face/dino-green");
    EXPECT_EQ(flag->icon->spriteName(), "face/dino-green");
    EXPECT_TRUE(flag->icon->preserveAspect);
}

class BallImagesTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        balls = MakeRect("Balls", Root())->gameObject().AddComponent<BallImages>();
        for (int i = 0; i < 4; ++i)
            balls->images.emplace_back(MakeRect("Ball" + std::to_string(i), Root())->gameObject().AddComponent<ui::Image>());
        // Both ends are kept as plain pointers before any Reverse, so they go on naming the same
        // two balls whatever happens to the order of the list.
        first = balls->images.front().Get();
        last = balls->images.back().Get();
    }
    std::vector<float> Alphas() const {
        std::vector<float> out;
        for (auto& i : balls->images) out.push_back(i->color.a);
        return out;
    }
    BallImages* balls = nullptr;
    ui::Image* first = nullptr;
    ui::Image* last = nullptr;
};

TEST_F(BallImagesTest, TheCountFadesTheRow) {
    struct Case {
        int count;
        std::vector<float> alphas;
    };
    // The cases share one row, so each starts from the alphas of the one before: going from 0 to 2
    // fades balls in, going from 9 to 1 fades them out. A count of 9 is more than the four balls
    // and simply lights them all.
    const Case cases[] = {{0, {0, 0, 0, 0}}, {2, {1, 1, 0, 0}}, {9, {1, 1, 1, 1}}, {1, {1, 0, 0, 0}}};
    Time::SetTimeScale(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        balls->SetCount(c.count, 0.2f);
        // Longer than the 0.2 s fade, so the alphas can be compared exactly.
        Run(0.3);
        EXPECT_EQ(Alphas(), c.alphas);
    }
}

TEST_F(BallImagesTest, ReversedTheRowFillsFromTheOtherEnd) {
    balls->Reverse();
    // A count of 1 now lights the ball created last, and the one created first ends at 0.
    balls->SetCount(1, 0.1f);
    Run(0.2);
    EXPECT_FLOAT_EQ(last->color.a, 1);
    EXPECT_FLOAT_EQ(first->color.a, 0);
}

TEST_F(SeatWidgetsTest, AReversedPowerBarIsTurnedAndStartsEmpty) {
    auto* barRT = MakeRect("Bar", Root());
    auto* bar = barRT->gameObject().AddComponent<ScaleBar>();
    auto* sliderRT = MakeRect("Slider", barRT);
    auto* slider = sliderRT->gameObject().AddComponent<ui::Slider>();
    auto* fillRT = MakeRect("Fill", sliderRT);
    slider->fillRect = fillRT;
    bar->scaleBarSlider = slider;
    bar->scaleBarImage = fillRT->gameObject().AddComponent<ui::Image>();
    // Starts away from 0, so the check after Init proves that it resets the value.
    slider->SetValue(0.8f);

    bar->Init(Color{1, 0, 0, 1}, true);
    EXPECT_EQ(bar->scaleBarImage->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(barRT->rotation(), 180);
    // Reversing turns the bar's rect by 180 degrees and leaves the slider's value as given: 0.5
    // stays 0.5.
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // A second Init has to set the rotation outright; adding to it would leave the bar turned.
    bar->Init(Color{0, 0, 1, 1}, false);
    EXPECT_FLOAT_EQ(barRT->rotation(), 0);
}

} // namespace
