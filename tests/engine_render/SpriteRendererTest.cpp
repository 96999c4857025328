/*
 * Draws sprites through a camera and reads single pixels back at world positions, to check
 * orientation, size, material values and masks. The fixture adds a camera to the shared world
 * set-up. Each test makes its sprites, calls Frame to draw them and then samples points; a later
 * change to a sprite needs another Frame before it can be seen.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/RenderPipeline.h"
#include "tests/engine_render/WorldRenderFixture.h"

namespace engine::test {
namespace {

class SpriteRendererTest : public WorldRenderTest {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to be called by hand, and before the
        // camera is made.
        WorldRenderTest::SetUp();
        cam = MakeCamera();
    }
    // Which quarter of a unit square at the origin shows red: "TL", "TR", "BL", "BR" or "".
    std::string RedQuarter() {
        const std::pair<const char*, Vec2> quarters[] = {
            {"TL", {-0.25f, 0.25f}}, {"TR", {0.25f, 0.25f}}, {"BL", {-0.25f, -0.25f}}, {"BR", {0.25f, -0.25f}}};
        // The names are joined, so red in two quarters gives a text like "TLTR", which matches no
        // expected value.
        std::string out;
        for (auto& [name, p] : quarters)
            if (Near(At(p, *cam), kRed, 0.1f)) out += name;
        return out;
    }
    Camera* cam = nullptr;
};

TEST_F(SpriteRendererTest, FlipsMirrorsAndTurnsKeepThePictureTheRightWayRound) {
    struct Case {
        const char* what;
        bool flipX, flipY;
        Vec3 scale, euler;
        const char* red;
    };
    // The plain picture is red at the top left, and every other case says where that quarter goes.
    // A quarter turn anticlockwise takes (-0.25, 0.25) to (-0.25, -0.25), the bottom left. The
    // half turns about x and y show the back of the sprite, which must still be drawn, mirrored.
    const Case cases[] = {
        {"plain", false, false, {1, 1, 1}, {}, "TL"},
        {"flip x", true, false, {1, 1, 1}, {}, "TR"},
        {"flip y", false, true, {1, 1, 1}, {}, "BL"},
        {"mirrored by scale x", false, false, {-1, 1, 1}, {}, "TR"},
        {"mirrored by scale y", false, false, {1, -1, 1}, {}, "BL"},
        {"turned a quarter anticlockwise", false, false, {1, 1, 1}, {0, 0, 90}, "BL"},
        {"seen from behind (y 180)", false, false, {1, 1, 1}, {0, 180, 0}, "TR"},
        {"seen from below (x 180)", false, false, {1, 1, 1}, {180, 0, 0}, "BL"},
    };
    for (const Case& c : cases) {
        // Tinted white, so the picture's own colours come through unchanged.
        SpriteRenderer* s = MakeSprite("card", {}, kWhite, "test/corner");
        s->flipX = c.flipX;
        s->flipY = c.flipY;
        s->transform().SetLocalScale(c.scale);
        s->transform().SetLocalEulerAngles(c.euler);
        Frame();
        EXPECT_EQ(RedQuarter(), c.red) << c.what;
        // Every case draws at the origin, so the old card must go before the next one is made.
        World::DestroyImmediate(&s->gameObject());
    }
}

TEST_F(SpriteRendererTest, RotationAboutYSquashesByItsCosine) {
    SpriteRenderer* s = MakeSprite("card", {}, kRed);
    // The cosine of 60 degrees is 0.5, so a unit square spans x from -0.25 to 0.25, between the
    // two points sampled below.
    s->transform().SetLocalEulerAngles({0, 60, 0});
    Frame();
    EXPECT_TRUE(Near(At({0.15f, 0}, *cam), kRed));
    EXPECT_TRUE(Near(At({0.35f, 0}, *cam), kBlack)) << "half as wide: 0.25 either side";
    EXPECT_TRUE(Near(At({0, 0.45f}, *cam), kRed)) << "full height";
}

TEST_F(SpriteRendererTest, PivotAndSlicedSizePlaceTheSprite) {
    SpriteRenderer* low = MakeSprite("low", {-5, 0, 0}, kRed, "test/low");
    SpriteRenderer* frame = MakeSprite("frame", {5, 0, 0}, kBlue, "test/frame");
    frame->drawMode = SpriteDrawMode::Sliced;
    // A sliced sprite takes its size from here, not from its picture. At x 5 it spans 3 to 7
    // across and -1 to 1 up, so 6.8 is inside and 7.2 outside.
    frame->SetSize({4, 2});
    EXPECT_EQ(frame->size(), (Vec2{4, 2}));
    EXPECT_EQ(low->size(), (Vec2{1, 1}));
    Frame();
    EXPECT_TRUE(Near(At({-5, 0.9f}, *cam), kRed)) << "a bottom pivot puts the sprite above its position";
    EXPECT_TRUE(Near(At({-5, -0.2f}, *cam), kBlack));
    EXPECT_TRUE(Near(At({6.8f, 0.8f}, *cam), kBlue));
    EXPECT_TRUE(Near(At({7.2f, 0}, *cam), kBlack));
}

TEST_F(SpriteRendererTest, MaterialValuesFillGreyAndTint) {
    SpriteRenderer* half = MakeSprite("half", {-5, 0, 0}, kRed);
    half->material.fillAmount = 0.5f;  // radial, clockwise from the top: the right half
    SpriteRenderer* grey = MakeSprite("grey", {0, 0, 0}, kRed);
    grey->material.greyScale = 1;
    SpriteRenderer* faded = MakeSprite("faded", {5, 0, 0}, kWhite);
    // Half-transparent white over the black background reads as 0.5.
    faded->SetTweenAlpha(0.5f);
    SpriteRenderer* empty = MakeSprite("empty", {-8, 3, 0}, kRed);
    empty->material.fillAmount = 0;
    Frame();
    // Just right of the sprite's centre, in the filled half; the next point is its mirror on the
    // left.
    EXPECT_TRUE(Near(At({-4.7f, 0.1f}, *cam), kRed));
    EXPECT_TRUE(Near(At({-5.3f, 0.1f}, *cam), kBlack));
    const Color g = At({0, 0}, *cam);
    // Equal channels alone would also fit black, so the last check asks for some brightness to
    // prove that the sprite was drawn.
    EXPECT_NEAR(g.r, g.g, 0.02f);
    EXPECT_NEAR(g.g, g.b, 0.02f);
    EXPECT_GT(g.r, 0.1f);
    EXPECT_NEAR(At({5, 0}, *cam).r, 0.5f, 0.02f);
    // A fill of zero draws nothing, not even at the centre.
    EXPECT_TRUE(Near(At({-8, 3}, *cam), kBlack));
}

TEST_F(SpriteRendererTest, MaskShowsInsideOrOutsideItsBox) {
    GameObject* m = Make("mask", {0.5f, 0, 0});
    m->AddComponent<SpriteMask>()->size = {1, 1};  // covers x 0..1
    SpriteRenderer* inside = MakeSprite("inside", {0, 2, 0}, kRed, "test/wide");
    inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    inside->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_TRUE(Near(At({0.3f, 0}, *cam), kRed));
    EXPECT_TRUE(Near(At({-0.3f, 0}, *cam), kBlack));
    // Just the interaction changes, so the same two points must swap colours in the next frame.
    inside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    Frame();
    EXPECT_TRUE(Near(At({0.3f, 0}, *cam), kBlack));
    EXPECT_TRUE(Near(At({-0.3f, 0}, *cam), kRed));
    // Farther out on the wide sprite, to show that the whole part outside the mask is drawn, not
    // just a strip beside it.
    EXPECT_TRUE(Near(At({-0.9f, 0.4f}, *cam), kRed));
}

} // namespace
} // namespace engine::test
