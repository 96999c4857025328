/*
 * Checks a pool of timed effects together with the effects' own clock. The fixture builds a parent
 * object and a pool whose copies hang under it; a test takes a copy with Get, shows it, and steps
 * frames until it hides. A copy counts as free while it is inactive, so Show is what takes it and
 * hiding is what gives it back. Time runs at 60 frames a second, which is how the frame counts
 * relate to the hide times.
 */
#include <gtest/gtest.h>

#include "core/Pool.h"
#include "core/TimedEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/core/CoreTest.h"

namespace arena {
namespace {

using Quorrel::Frolix::General::Common::MakeFromTemplate;
using Quorrel::Frolix::General::Common::Pool;
using Quorrel::Frolix::General::Common::TimedEffect;

class PoolTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        parent = engine::GameObject::Create("Effects");
    }
    Pool<TimedEffect> MakePool(int count, float hideTime = 1) {
        // The builder captures the fixture to count copies in `built`, so a pool must not outlive
        // its test. `hideTime` is captured by value because the pool calls the setup again when it
        // grows, after this function has returned.
        Pool<TimedEffect> pool(MakeFromTemplate<TimedEffect>(
            [this](engine::Transform* p) {
                ++built;
                auto* go = engine::GameObject::Create("Effect", p);
                go->AddComponent<TimedEffect>();
                return go;
            },
            &parent->transform(), [hideTime](TimedEffect& e) { e.hideTime = hideTime; }));
        pool.Fill(count);
        return pool;
    }
    engine::GameObject* parent = nullptr;
    int built = 0;
};

TEST_F(PoolTest, GetReusesTheFirstFreeObjectAndGrowsByOneWhenNoneIsFree) {
    auto pool = MakePool(2);
    ASSERT_EQ(pool.Count(), 2u);
    for (const auto& item : pool.Items()) {
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_EQ(item->transform().parent(), &parent->transform());
    }
    TimedEffect* first = pool.Get();
    EXPECT_EQ(first, pool.Items()[0].Get());
    EXPECT_EQ(pool.Get(), first);  // still free: nothing showed it
    first->Show(1, 2);
    TimedEffect* second = pool.Get();
    EXPECT_EQ(second, pool.Items()[1].Get());
    second->Show(3, 4, 90);
    TimedEffect* third = pool.Get();
    ASSERT_TRUE(third);
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_EQ(third->hideTime, 1.f);  // set up like the others
    EXPECT_EQ(third->transform().parent(), &parent->transform());
    EXPECT_FALSE(third->IsActive());
    // Two from Fill and one from growing; reuse builds nothing.
    EXPECT_EQ(built, 3);

    Frames(61);  // both shown effects hide themselves after a second
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(pool.Count(), 3u);  // never shrinks
}

TEST_F(PoolTest, AnEffectShowsWhereAskedAndHidesAfterItsGameTime) {
    auto pool = MakePool(1, 0.5f);
    TimedEffect* effect = pool.Get();
    effect->Show(2, -3, 45);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_EQ(effect->transform().position(), (engine::Vec3{2, -3, 0}));
    EXPECT_FLOAT_EQ(effect->transform().localEulerAngles().z, 45);
    Frames(20);
    EXPECT_TRUE(effect->IsActive());
    // A second show while shown starts the time again.
    effect->Show(0, 0);
    // Forty frames since the first show exceed the 30 that half a second lasts, so the effect is
    // still visible only because its time began again. Twelve more make 32 since the second show.
    Frames(20);
    EXPECT_TRUE(effect->IsActive());
    Frames(12);
    EXPECT_FALSE(effect->IsActive());
}

TEST_F(PoolTest, AnEffectStandsStillWhilePaused) {
    auto pool = MakePool(1, 0.5f);
    TimedEffect* effect = pool.Get();
    effect->Show(0, 0);
    Frames(15);
    engine::Time::SetTimeScale(0);
    Frames(5 * 60);
    EXPECT_TRUE(effect->IsActive());
    engine::Time::SetTimeScale(1);
    // Unpaused frames add up: 15 + 10 = 25 stays under 30, and the next 8 bring it to 33. The 300
    // paused ones count for nothing.
    Frames(10);
    EXPECT_TRUE(effect->IsActive());
    Frames(8);
    EXPECT_FALSE(effect->IsActive());
}

TEST_F(PoolTest, ADestroyedCopyIsPassedOver) {
    auto pool = MakePool(2);
    // The destroyed copy keeps its place in the list, so Get must skip it and the count stays 2.
    engine::World::DestroyImmediate(&pool.Items()[0]->gameObject());
    TimedEffect* free = pool.Get();
    EXPECT_EQ(free, pool.Items()[1].Get());
    EXPECT_EQ(pool.Count(), 2u);
}

} // namespace
} // namespace arena
