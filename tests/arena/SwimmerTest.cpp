// The swimming decor in its modes, stepped by hand on a fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "games/arena/Swimmer.h"
#include "tests/core/CoreTest.h"

namespace arena {
namespace {

using Quorrel::Frolix::Games::Arena::SwimMode;
using Quorrel::Frolix::Games::Arena::Swimmer;
using engine::Vec2;

class SwimmerTest : public CoreTest {
protected:
    // Hangs four bones in a chain, each a child of the one before and 0.6 below it, which gives a
    // body 4 x 0.6 = 2.4 long. The caller sets the area, path or prey and then calls Initialize,
    // as those are read from there on.
    Swimmer* Make(SwimMode mode) {
        auto* go = engine::GameObject::Create("Swimmer");
        auto* s = go->AddComponent<Swimmer>();
        s->mode = mode;
        engine::Transform* previous = &go->transform();
        for (int i = 0; i < 4; ++i) {
            auto* bone = engine::GameObject::Create("Bone", previous);
            bone->transform().SetLocalPosition({0, -0.6f, 0});
            s->bones.push_back({&bone->transform(), 20.f + 5 * float(i), i > 0});
            previous = &bone->transform();
        }
        return s;
    }
    // Steps at 60 a second; calls `each` after every step with the time.
    static void Swim(Swimmer& s, double seconds, const std::function<void(double)>& each = nullptr) {
        // The clock starts again at 1/60 on each call, and a fraction of a frame at the end of the
        // given time is dropped.
        for (int i = 0; i < int(seconds * 60); ++i) {
            const double t = (i + 1) / 60.0;
            s.OnUpdate(1.f / 60, float(t));
            if (each) each(t);
        }
    }
};

TEST_F(SwimmerTest, RoamingPicksAPointFartherThanItsLengthAtLeastEveryTenSeconds) {
    Swimmer* s = Make(SwimMode::Roaming);
    s->minArea = {-10, -6};
    s->maxArea = {10, 6};
    s->Initialize();
    // The sum of the bone offsets, four times 0.6.
    EXPECT_NEAR(s->Length(), 2.4f, 1e-4);
    Vec2 target = s->Target();
    double since = 0, longest = 0;
    int changes = 0;
    Swim(*s, 120, [&](double) {
        // Counts the time since the last change of target; the callback runs once per step, so
        // each call adds one frame.
        since += 1.0 / 60;
        if (s->Target() == target) return;
        target = s->Target();
        // Every roaming point lies inside the area shrunk to 85 %.
        EXPECT_LE(std::abs(target.x), 10 * 0.85f + 1e-4);
        EXPECT_LE(std::abs(target.y), 6 * 0.85f + 1e-4);
        longest = std::max(longest, since);
        since = 0;
        ++changes;
    });
    EXPECT_GT(changes, 10);
    // The stretch still open when the swim ends counts too, or a target kept to the end would go
    // unnoticed.
    EXPECT_LE(std::max(longest, since), 10);
    EXPECT_FALSE(s->TargetsPrey());
}

TEST_F(SwimmerTest, APreyFartherThanTheBodyIsHuntedAndANearOneIsNot) {
    Swimmer* s = Make(SwimMode::Roaming);
    // About 1.1 from the start, against a body of 2.4. The hook below captures this variable by
    // reference, so changing it moves the prey without setting the hook again.
    std::optional<Vec2> prey = Vec2{1, 0.5f};  // inside the body length
    s->findPrey = [&prey] { return prey; };
    s->Initialize();
    EXPECT_FALSE(s->TargetsPrey());
    prey = Vec2{5, 4};
    ASSERT_TRUE([&] {
        // The new prey, about 6.4 away, need not be noticed at once, as a roaming target may be
        // kept for up to ten seconds. Fifteen seconds leave room for that, and the loop stops on
        // the very frame the hunt begins, before the swimmer gets there.
        for (int i = 0; i < 15 * 60; ++i) {
            s->OnUpdate(1.f / 60, float(i) / 60);
            if (s->TargetsPrey()) return true;
        }
        return false;
    }());
    EXPECT_EQ(s->Target(), *prey);
    // Swimming to it, the shark arrives; no timer makes it give up on the way.
    const Vec2 goal = *prey;
    // Stays true once set, because the swimmer may pass the goal and be elsewhere when the time is
    // up.
    bool reached = false;
    Swim(*s, 20, [&](double) { reached = reached || Vec2::Distance(s->Body()->position().xy(), goal) < 0.5f; });
    EXPECT_TRUE(reached);
    // The prey is still reported at the same place, so it is this call that ends the hunt.
    s->PreyEaten();
    EXPECT_FALSE(s->TargetsPrey());
}

TEST_F(SwimmerTest, APathIsVisitedInACycle) {
    // The order of the points must be the same whether or not a turn waits for the bones.
    for (bool waitForBones : {true, false}) {
        Swimmer* s = Make(SwimMode::PathCycle);
        s->useCanChangeTurn = waitForBones;
        const Vec2 points[] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
        // Each point faces the next, as the scene sets them.
        for (int i = 0; i < 4; ++i) {
            auto* go = engine::GameObject::Create("Point");
            go->transform().SetPosition({points[i], 0});
            // Turns the point's up axis towards its successor: the first, at (-4, -4), looks along
            // +x to (4, -4), which is -90 degrees. The modulo makes the last face the first.
            go->transform().SetRotationZ(engine::MathUtil::SignedAngle({0, 1}, points[(i + 1) % 4] - points[i]));
            s->path.emplace_back(&go->transform());
        }
        s->Initialize();
        std::vector<Vec2> visited{s->Target()};
        Swim(*s, 90, [&](double) {
            if (s->Target() != visited.back()) visited.push_back(s->Target());
        });
        // Six targets are five steps, one more than a lap of four, so the wrap from the last point
        // to the first is covered wherever the cycle starts.
        ASSERT_GE(visited.size(), 6u) << waitForBones;
        for (std::size_t i = 1; i < visited.size(); ++i) {
            // Looks up the previous target by exact value, so targets must be the points' own
            // positions, and checks that its successor follows: after index 3 comes (3 + 1) % 4 =
            // 0.
            const auto at = std::find(std::begin(points), std::end(points), visited[i - 1]) - std::begin(points);
            EXPECT_EQ(visited[i], points[(at + 1) % 4]) << i;
        }
    }
}

TEST_F(SwimmerTest, ASelfDrivenSwimmerMovesOnItsOwnFramesAndStandsStillAtTimeScaleZero) {
    Swimmer* s = Make(SwimMode::Roaming);
    s->selfDriven = true;
    // Nobody calls Initialize or OnUpdate here; the first world frame has to set the swimmer up.
    engine::World::Tick(1.0 / 60);
    ASSERT_TRUE(s->IsInitialized());
    const auto start = s->Body()->position();
    for (int i = 0; i < 60; ++i) engine::World::Tick(1.0 / 60);
    EXPECT_GT(engine::Vec3::Distance(s->Body()->position(), start), 1);
    engine::Time::SetTimeScale(0);
    const auto held = s->Body()->position();
    // The last bone is watched as well, since a tail that still swings would not show in the
    // body's position.
    const float tail = s->bones.back().bone->localEulerAngles().z;
    for (int i = 0; i < 60; ++i) engine::World::Tick(1.0 / 60);
    EXPECT_EQ(s->Body()->position(), held);
    EXPECT_EQ(s->bones.back().bone->localEulerAngles().z, tail);
    // The time scale is global and would otherwise freeze the tests that run after this one.
    engine::Time::SetTimeScale(1);
}

} // namespace
} // namespace arena
