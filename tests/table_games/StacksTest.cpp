// Stacks: the drop with its exact widths and centres, the turn kept or passed, the moving
// block's entry, direction and bounce, the speed curve and the bot's aim with its bounded wait.
#include <gtest/gtest.h>

#include <vector>

#include "games/table/stacks/StacksTower.h"

namespace S = Quorrel::Frolix::Games::Stacks;
using engine::Vec2;
using S::Bounds2D;
using S::DropKind;

namespace {

struct DropCase {
    const char* name;
    Bounds2D previous;
    float activeX;
    DropKind kind;
    int points;
    float placedX, placedWidth;    // unused on a miss
    float fallingX, fallingWidth;  // unused on a perfect drop
    Vec2 force;
};

// The base block of the default scene: width 8, one storey high; the drop comes one storey up.
const Bounds2D Base({0, 0.5f}, {8, 1});
const Bounds2D Narrow({1.5f, 0.5f}, {5, 1});

class StacksDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(StacksDrop, PlacesTheOverlapAndDropsTheRest) {
    const DropCase& c = GetParam();
    const Bounds2D active({c.activeX, 1.5f}, c.previous.size());
    const S::Drop drop = S::DropBlock(c.previous, active, 0.1f);
    EXPECT_EQ(drop.kind, c.kind);
    EXPECT_EQ(drop.points, c.points);
    if (c.kind == DropKind::Miss) {
        EXPECT_FALSE(drop.placed);
    } else {
        ASSERT_TRUE(drop.placed);
        EXPECT_EQ(*drop.placed, Bounds2D({c.placedX, 1.5f}, {c.placedWidth, 1})) << drop.placed->ToString();
    }
    if (c.kind == DropKind::Perfect) {
        EXPECT_FALSE(drop.falling);
    } else {
        ASSERT_TRUE(drop.falling);
        EXPECT_EQ(*drop.falling, Bounds2D({c.fallingX, 1.5f}, {c.fallingWidth, 1})) << drop.falling->ToString();
    }
    EXPECT_EQ(drop.force, c.force);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, StacksDrop,
    ::testing::Values(
        DropCase{"PerfectDead", Base, 0, DropKind::Perfect, 2, 0, 8, 0, 0, {0, 0}},
        // Just inside the window: full width and centred exactly on the block below.
        DropCase{"PerfectJustInside", Base, 0.09375f, DropKind::Perfect, 2, 0, 8, 0, 0, {0, 0}},
        DropCase{"PerfectFromTheLeft", Narrow, 1.5f - 0.09375f, DropKind::Perfect, 2, 1.5f, 5, 0, 0, {0, 0}},
        // At the window's size the drop is cut (the window is exclusive).
        DropCase{"CutAtTheWindow", Base, 0.125f, DropKind::Cut, 1, 0.0625f, 7.875f, 4.0625f, 0.125f, {1, 0}},
        DropCase{"CutLeft", Base, -1.5f, DropKind::Cut, 1, -0.75f, 6.5f, -4.75f, 1.5f, {-1, 0}},
        DropCase{"CutRight", Base, 2.25f, DropKind::Cut, 1, 1.125f, 5.75f, 5.125f, 2.25f, {1, 0}},
        DropCase{"CutOffCentreTower", Narrow, 0.5f, DropKind::Cut, 1, 1, 4, -1.5f, 1, {-1, 0}},
        DropCase{"CutAlmostWhole", Base, -7.5f, DropKind::Cut, 1, -3.75f, 0.5f, -7.75f, 7.5f, {-1, 0}},
        // Edges that only touch leave nothing to stand on.
        DropCase{"MissTouching", Base, 8, DropKind::Miss, 0, 0, 0, 8, 8, {0, 1}},
        DropCase{"MissBeyond", Base, -9.25f, DropKind::Miss, 0, 0, 0, -9.25f, 8, {0, 1}},
        DropCase{"MissNarrow", Narrow, 7, DropKind::Miss, 0, 0, 0, 7, 5, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StacksDrop, CutKeepsTheTowerWidthSplitBetweenThePieces) {
    for (float x : {-3.3f, -0.7f, 0.31f, 2.9f, 5.1f}) {
        const Bounds2D active({x, 1.5f}, Base.size());
        const S::Drop drop = S::DropBlock(Base, active, 0.1f);
        ASSERT_EQ(drop.kind, DropKind::Cut) << x;
        EXPECT_NEAR(drop.placed->size().x + drop.falling->size().x, 8, 1e-5f) << x;
        // The placed block lies over the tower; the falling piece just outside it.
        EXPECT_GE(drop.placed->min().x, Base.min().x - 1e-5f);
        EXPECT_LE(drop.placed->max().x, Base.max().x + 1e-5f);
        EXPECT_NEAR(x < 0 ? drop.falling->max().x : drop.falling->min().x, x < 0 ? Base.min().x : Base.max().x, 1e-5f);
        // Together they cover where the moving block was.
        EXPECT_NEAR(std::min(drop.placed->min().x, drop.falling->min().x), active.min().x, 1e-5f);
        EXPECT_NEAR(std::max(drop.placed->max().x, drop.falling->max().x), active.max().x, 1e-5f);
    }
}

TEST(StacksTurns, BonusTurnAfterAPerfectDropOrACutByTheLastSeat) {
    const struct {
        DropKind kind;
        int inPlay;
        bool keeps;
    } cases[] = {{DropKind::Perfect, 4, true}, {DropKind::Perfect, 1, true}, {DropKind::Cut, 2, false},
                 {DropKind::Cut, 1, true},     {DropKind::Miss, 2, false},   {DropKind::Miss, 1, false}};
    for (const auto& c : cases) EXPECT_EQ(S::KeepsTurn(c.kind, c.inPlay), c.keeps) << int(c.kind) << " " << c.inPlay;
}

TEST(StacksTurns, PassesOverSeatsThatAreOut) {
    const struct {
        int current;
        std::vector<bool> out;
        int next;
    } cases[] = {
        {-1, {false, false, false, false}, 0},  // the first turn goes to the first seat
        {0, {false, false, false, false}, 1},   {3, {false, false, false, false}, 0},
        {0, {false, true, true, false}, 3},     {3, {true, false, true, false}, 1},
        {-1, {true, true, false, false}, 2},    {1, {true, false, true, true}, 1},  // a single seat comes back
        {2, {true, true, true, true}, -1},      {0, {false}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(S::NextSeatInPlay(c.current, c.out), c.next) << c.current;
    EXPECT_EQ(S::SeatsInPlay({true, false, true, false}), 2);
}

TEST(StacksSlide, FirstBlockComesFromTheRightAndEachNewOneReverses) {
    const float w = 14.f;
    // The level starts with (1, 0): the first block moves left, from just outside the right edge.
    S::Slide first = S::Slide::Begin(Base, {1, 0}, 5, w, 1.5f);
    EXPECT_EQ(first.direction, Vec2(-1, 0));
    EXPECT_EQ(first.position, Vec2(4 + w, 1.5f));
    // Dropped while still moving left: the next comes from the left, moving right.
    S::Slide second = S::Slide::Begin(Base, first.direction, 5, w, 2.5f);
    EXPECT_EQ(second.direction, Vec2(1, 0));
    EXPECT_EQ(second.position, Vec2(-(4 + w), 2.5f));
    // Dropped after a bounce at the right edge (moving left): the next comes from the left too.
    second.direction = {-1, 0};
    const S::Slide third = S::Slide::Begin(Narrow, second.direction, 5, w, 3.5f);
    EXPECT_EQ(third.direction, Vec2(1, 0));
    EXPECT_EQ(third.position, Vec2(-(2.5f + w), 3.5f)) << "the entry follows the width of the block below";
}

TEST(StacksSlide, BouncesOnlyAtTheEdgeItMovesTowards) {
    const float w = 10, e = 4;  // the limit is 6
    const struct {
        Vec2 position, direction;
        bool bounces;
        Vec2 at;
    } cases[] = {
        {{-6.5f, 1}, {-1, 0}, true, {-6, 1}}, {{6.5f, 1}, {1, 0}, true, {6, 1}},
        {{14, 1}, {-1, 0}, false, {}},  // still on its way in from the right
        {{-14, 1}, {1, 0}, false, {}},  {{5.9f, 1}, {1, 0}, false, {}}, {{-6, 1}, {-1, 0}, false, {}},
    };
    for (const auto& c : cases) {
        const auto back = S::Bounce(c.position, e, c.direction, w);
        ASSERT_EQ(bool(back), c.bounces) << c.position.x;
        if (back) {
            EXPECT_EQ(*back, c.at);
        }
    }
    // Frame by frame: in from the right, across, and back from the left edge with its outer
    // side on the view's edge.
    S::Slide slide = S::Slide::Begin(Base, {1, 0}, 6, w, 1.5f);
    float leftmost = slide.position.x;
    bool turned = false;
    for (int frame = 0; frame < 600 && !turned; ++frame) {
        slide.Step(1.f / 60, w);
        leftmost = std::min(leftmost, slide.position.x);
        turned = slide.direction.x > 0;
    }
    ASSERT_TRUE(turned);
    EXPECT_EQ(slide.position.x, -6);
    EXPECT_EQ(leftmost, -6);
    EXPECT_EQ(slide.position.x - e, -w);
}

TEST(StacksSpeed, FollowsTheCurveOverTheClampedHeight) {
    S::SpeedCurve speed;
    speed.blockSpeed = 4;
    speed.range = {2, 40};
    speed.curve = engine::Curve::Linear(0, 1, 1, 3);
    const float start = -7.5f;
    const struct {
        float height;  // storeys above the base
        float expected;
    } cases[] = {{0, 4 * (1 + 2 * 2 / 40.f)}, {2, 4 * 1.1f}, {20, 4 * 2}, {40, 12}, {90, 12}};
    for (const auto& c : cases)
        EXPECT_NEAR(S::CurrentSpeed(speed, start + c.height, start), c.expected, 1e-5f) << c.height;
}

TEST(StacksBot, AimsAheadOfTheTowerByTheHandsDuration) {
    const float w = 14, e = 4, duration = 0.35f;
    // Moving left at 10 units per second: the hand starts 3.5 units right of the tower's top.
    const S::BotAim left = S::TryPutPosition(1, e + w, 10, {-1, 0}, duration, 0.05f, e, w);
    EXPECT_NEAR(left.x, 1 + 3.5f + 0.05f, 1e-5f);
    const S::BotAim right = S::TryPutPosition(1, -(e + w), 10, {1, 0}, duration, -0.05f, e, w);
    EXPECT_NEAR(right.x, 1 - 3.5f - 0.05f, 1e-5f);
    // One full sweep: in from the entry to the far edge, and across back to the near edge.
    EXPECT_NEAR(left.maxWait, ((e + w + (w - e)) + 2 * (w - e)) / 10, 1e-5f);

    EXPECT_FLOAT_EQ(S::AimNoise(3), 0.1f);
    EXPECT_FLOAT_EQ(S::AimNoise(2), 0.25f);
    EXPECT_FLOAT_EQ(S::AimNoise(1), 0.5f);
    EXPECT_FLOAT_EQ(S::AimNoise(0), 0.5f);
}

// A block so fast that it would pass the tower during the hand's press: the aim lies beyond the
// entry, where the block never is; the bot aims at the nearest point it passes instead.
TEST(StacksBot, AnAimOffThePathMovesOntoIt) {
    const float w = 14, e = 4;
    const S::BotAim beyondEntry = S::TryPutPosition(0, e + w, 80, {-1, 0}, 0.35f, 0, e, w);
    EXPECT_EQ(beyondEntry.x, e + w);
    // A slow block over a tower at the right edge, with the noise pushing further right.
    const S::BotAim pastFarEdge = S::TryPutPosition(w - e, -(e + w), 0.1f, {1, 0}, 0.35f, 0.5f, e, w);
    EXPECT_EQ(pastFarEdge.x, w - e) << "a block moving right goes no further than the right edge";
    EXPECT_EQ(S::TryPutPosition(0, e + w, 0, {-1, 0}, 0.35f, 0.2f, e, w).maxWait, 0)
        << "a block that does not move is dropped at once";

    // Played frame by frame, every reachable aim is met within the bound.
    for (float aim : {e + w, w - e, 0.f, -(w - e), 3.3f}) {
        S::Slide slide = S::Slide::Begin(Base, {1, 0}, 9, w, 1.5f);
        const S::BotAim bot = S::TryPutPosition(aim, slide.position.x, 9, slide.direction, 0, 0, e, w);
        float waited = 0;
        const float dt = 1.f / 60;
        while (!S::AtAim(bot.x, slide.position.x, slide.speed, dt) && waited < bot.maxWait) {
            slide.Step(dt, w);
            waited += dt;
        }
        EXPECT_LT(waited, bot.maxWait) << aim;
        EXPECT_NEAR(slide.position.x, bot.x, 9 * dt) << aim;
    }
}

} // namespace
