/*
 * Checks transform arithmetic in two ways. The first test builds matrices with the full sine and
 * cosine formula and compares them bit by bit with those from TRS. The second places a child in
 * world space, moves one of its ancestors and places it again, so an inverse kept from the first
 * placement would show up as a wrong position.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

// Compares representations, since == treats 0 and -0 as equal and would hide a lost sign.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

} // namespace

// A transform that does not turn skips the sine; its matrix must still carry the general form's
// bits, signed zeros included (a mirrored scale turns 0 * -1 into -0).
TEST(Affine2DTest, TrsWithoutTurnMatchesTheGeneralFormBitForBit) {
    struct Case {
        float degrees;
        Vec2 scale;
    };
    // For 0 degrees and scale (-2, 3) the general form gives b = 0 * -2 = -0 and c = -0 * 3 = -0,
    // so a shortcut that simply stored 0 would fail. The 30 degree case takes the path that does
    // turn.
    const Case cases[] = {{0.f, {1, 1}}, {-0.f, {1, 1}}, {0.f, {-2, 3}}, {-0.f, {2, -3}}, {0.f, {0, -0.f}},
                          {30.f, {1.5f, -1}}};
    for (const Case& c : cases) {
        const float r = c.degrees * (std::numbers::pi_v<float> / 180.f);
        const float co = std::cos(r), sn = std::sin(r);
        // The pair a, b is the turned x axis times the x scale, and c, d the turned y axis times
        // the y scale; the position follows.
        const Affine2D general{co * c.scale.x, sn * c.scale.x, -sn * c.scale.y, co * c.scale.y, 4, -5};
        const Affine2D m = Affine2D::TRS({4, -5}, c.degrees, c.scale);
        const float got[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        const float want[] = {general.a, general.b, general.c, general.d, general.tx, general.ty};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Bits(got[i]), Bits(want[i])) << "degrees " << c.degrees << " scale " << c.scale.x << ","
                                                   << c.scale.y << " entry " << i;
    }
}

// The kept inverse follows every way an ancestor can move, so children placed in world space land
// where they were asked to, read back through the parent's inverse.
TEST_F(TransformTest, WorldPlacementFollowsAncestorsThatMoveAfterTheInverseWasRead) {
    // Captureless lambdas convert to this plain function pointer, so everything a move touches
    // comes in as an argument.
    struct Move {
        const char* what;
        void (*apply)(Transform& grand, Transform& parent);
    };
    const Move moves[] = {
        {"parent moved", [](Transform&, Transform& p) { p.SetLocalPosition({3, -1, 0}); }},
        {"parent turned", [](Transform&, Transform& p) { p.SetLocalEulerAngles({0, 0, 90}); }},
        {"parent scaled", [](Transform&, Transform& p) { p.SetLocalScale({2, 4, 1}); }},
        {"grandparent moved", [](Transform& g, Transform&) { g.SetPosition({-7, 2, 0}); }},
        {"grandparent turned and scaled",
         [](Transform& g, Transform&) {
             g.SetLocalEulerAngles({0, 0, -45});
             g.SetLocalScale({0.5f, 0.5f, 1});
         }},
    };
    for (const Move& m : moves) {
        // Gives every move the same starting tree, unaffected by the one before.
        World::Reset();
        auto& grand = GameObject::Create("grand")->transform();
        auto& parent = GameObject::Create("parent", &grand)->transform();
        auto& child = GameObject::Create("child", &parent)->transform();
        grand.SetPosition({1, 1, 0});
        parent.SetLocalPosition({2, 0, 0});
        child.SetPosition({5, 6, 0});  // reads the parent's inverse
        m.apply(grand, parent);
        // For "parent moved" the parent goes from world (3, 1) to (4, 0), so the child's local
        // position must change from (2, 5) to (1, 6). With the old inverse it would stay (2, 5)
        // and land at (6, 5).
        child.SetPosition({5, 6, 0});
        EXPECT_NEAR(child.position().x, 5, 1e-4) << m.what;
        EXPECT_NEAR(child.position().y, 6, 1e-4) << m.what;
        // Asks the parent directly for the same point, so the stored local position and the public
        // inverse have to agree.
        const Vec2 back = parent.InverseTransformPoint({5, 6});
        EXPECT_NEAR(back.x, child.localPosition().x, 1e-4) << m.what;
        EXPECT_NEAR(back.y, child.localPosition().y, 1e-4) << m.what;
    }
}
