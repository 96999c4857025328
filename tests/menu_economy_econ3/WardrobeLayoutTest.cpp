// The circle of looks and the preview's pure rules: where the radial layout puts its children,
// and how a drag around the picture turns into an angle.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "ui/UIFactory.h"
#include "ui/screens/ScreenWardrobe.h"
#include "ui/screens/WardrobePreview.h"

namespace {

using Quorrel::Frolix::UI::UIFactory;
using Quorrel::Frolix::UI::Screens::RadialLayoutGroup;
using Quorrel::Frolix::UI::Screens::WardrobePreviewInput;

// Checks the wardrobe's geometry against tables of angles worked out by hand. The layout tests
// build a parent with a RadialLayoutGroup and plain children in a test world, arrange them, and
// turn each position back into an angle through Angles. The drag tests call static functions of
// WardrobePreviewInput with plain numbers, so they need neither the fixture nor a world. Angles
// are in degrees throughout, growing from the positive x axis towards positive y.
class RadialLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { engine::TestWorld::Begin(); }
    void TearDown() override { engine::TestWorld::End(); }

    // The angles, in degrees 0..360, at which the active children sit.
    static std::vector<float> Angles(RadialLayoutGroup& layout, const std::vector<engine::ui::RectTransform*>& kids) {
        // Arranged by a direct call, so no frame has to run and the children only need to exist by
        // now.
        layout.ArrangeElements();
        std::vector<float> out;
        for (auto* kid : kids) {
            if (!kid->gameObject().activeInHierarchy()) continue;
            const auto p = kid->anchoredPosition();
            // The angle alone would not notice a child at the wrong distance, so the radius is
            // checked here for each active child.
            EXPECT_NEAR(std::hypot(p.x, p.y), layout.distanceFromCenter, 1e-3f);
            float a = std::atan2(p.y, p.x) * 57.2957795f;
            // atan2 gives -180 to 180, so -20 becomes 340. The small margin keeps a child at 0
            // degrees from turning into 360 through rounding.
            if (a < -1e-3f) a += 360;
            out.push_back(a);
        }
        return out;
    }
};

TEST_F(RadialLayoutTest, ChildrenSitOnTheCircleByStartStepDirectionAndRatio) {
    // Neighbours sit 30 degrees apart at ratio 1. With alternate set, the fan is centred on the
    // start: four children span 90 degrees, so they run from 90 - 45 = 45 to 135. Without it the
    // first child sits at the start and the rest follow: 10, 40, 70, or downwards 10, -20, -50,
    // read as 10, 340, 310. The ratio scales the step, so 0.5 gives 15 degrees and 0 puts all
    // children on one point.
    const struct {
        const char* name;
        int count;
        float start;
        bool clockwise, alternate;
        float ratio;
        std::vector<float> angles;
    } cases[] = {
        {"four looks centred on the top", 4, 90, true, true, 1, {45, 75, 105, 135}},
        {"four looks centred, counter-clockwise", 4, 90, false, true, 1, {135, 105, 75, 45}},
        {"one look at the start angle", 1, 90, true, true, 1, {90}},
        {"a plain fan from the start", 3, 10, true, false, 1, {10, 40, 70}},
        {"a fan downwards", 3, 10, false, false, 1, {10, 340, 310}},
        {"half spread", 3, 90, true, true, 0.5f, {75, 90, 105}},
        {"folded: one point", 4, 90, true, true, 0, {90, 90, 90, 90}},
    };
    for (const auto& c : cases) {
        auto* parent = UIFactory::Rect("Circle", nullptr, UIFactory::Center, {0, 0}, {0, 0});
        auto* layout = parent->gameObject().AddComponent<RadialLayoutGroup>();
        layout->distanceFromCenter = 200;
        layout->startAngle = c.start;
        layout->clockwise = c.clockwise;
        layout->alternateDirection = c.alternate;
        layout->SetRatio(c.ratio);
        std::vector<engine::ui::RectTransform*> kids;
        for (int i = 0; i < c.count; ++i)
            kids.push_back(UIFactory::Rect("Kid" + std::to_string(i), parent, UIFactory::Center, {0, 0}, {10, 10}));
        const auto got = Angles(*layout, kids);
        // Stops on a wrong count, because the loop below indexes both lists by the same number.
        ASSERT_EQ(got.size(), c.angles.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.angles[i], 1e-2f) << c.name << " #" << i;
        engine::World::DestroyImmediate(&parent->gameObject());
    }
}

TEST_F(RadialLayoutTest, InactiveChildrenTakeNoPlace) {
    auto* parent = UIFactory::Rect("Circle", nullptr, UIFactory::Center, {0, 0}, {0, 0});
    auto* layout = parent->gameObject().AddComponent<RadialLayoutGroup>();
    layout->startAngle = 90;
    layout->alternateDirection = true;
    std::vector<engine::ui::RectTransform*> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(UIFactory::Rect("Kid" + std::to_string(i), parent, UIFactory::Center, {0, 0}, {10, 10}));
    // Pooled faces left over from a bigger group stay off and out of the fan.
    kids[1]->gameObject().SetActive(false);
    // One child is off in the middle and one at the end. Had they kept their places, the fan of
    // five would run from 30 to 150 and leave the active ones at 30, 90 and 120 instead of 60, 90
    // and 120.
    kids[4]->gameObject().SetActive(false);
    const auto got = Angles(*layout, kids);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 60, 1e-2f);
    EXPECT_NEAR(got[1], 90, 1e-2f);
    EXPECT_NEAR(got[2], 120, 1e-2f);
}

TEST(WardrobeDragAngle, WrapsIntoPlusMinusHalfATurn) {
    // Whole turns are taken off until the value fits: 181 - 360 = -179, and 720 loses two turns.
    // Exactly 180 stays positive.
    const struct {
        float d, wrapped;
    } cases[] = {{0, 0}, {90, 90}, {180, 180}, {181, -179}, {358, -2}, {-2, -2}, {-358, 2}, {720, 0}, {-90, -90}};
    for (const auto& c : cases) EXPECT_NEAR(WardrobePreviewInput::WrapAngle(c.d), c.wrapped, 1e-3f) << c.d;
}

TEST(WardrobeDragAngle, TheEventIsTheOppositeOfTheSweptAngle) {
    // Builds a point from an angle and a radius, so the cases can be written in degrees.
    const auto At = [](float degrees, float radius = 100) {
        const float a = degrees / 57.2957795f;
        return engine::Vec2{radius * std::cos(a), radius * std::sin(a)};
    };
    // The sweep is the end angle minus the start angle, wrapped, and the event is its negative.
    // From 179 to -179 the raw difference is -358, which wraps to 2 and gives -2; without the
    // wrap, a tiny move across the seam would spin the picture almost a full turn.
    const struct {
        const char* name;
        engine::Vec2 from, to;
        float event;
    } cases[] = {
        {"a quarter turn counter-clockwise", At(0), At(90), -90},
        {"a quarter turn clockwise", At(90), At(0), 90},
        {"across atan2's seam", At(179), At(-179), -2},
        {"back across the seam", At(-179), At(179), 2},
        {"a radial move sweeps nothing", At(30, 50), At(30, 200), 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(WardrobePreviewInput::DragAngle(c.from, c.to), c.event, 1e-2f) << c.name;
}

} // namespace
