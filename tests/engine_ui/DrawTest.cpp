/*
 * Draws small scenes into a software surface and reads pixels back to check draw order, blending,
 * clipping and mesh effects. The canvas works in units of 1920 x 1080 while the surface has 480 x
 * 270 pixels, so unit positions and sizes are divided by four to find the pixel to test. Tests
 * build their objects, call Draw() and sample the surface, and have to draw again after a change
 * because the pixels are those of the last drawn frame.
 */
#include <memory>

#include "UiTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UISystem.h"

using namespace uitest;

namespace {

class DrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Has to match the surface size below, since the pixel positions in the tests count on
        // this quarter scale.
        Input::SetScreenSize({480, 270});
        surface = SurfaceCanvas::Create(480, 270);
        // Skipping here also keeps the test body from running, so tests may use surface without a
        // null check. TearDown still runs.
        if (!surface) GTEST_SKIP() << "no software surface";
        Graphics::SetCanvas(surface.get());
        canvas = MakeCanvas();
    }
    void TearDown() override {
        // The fixture owns the surface and destroys it after this, so the pointer handed to
        // Graphics must be withdrawn first.
        Graphics::SetCanvas(nullptr);
        UiTest::TearDown();
    }
    void Draw() {
        surface->RequestFrame();
        surface->BeginFrame();
        // Places that nothing covers read as black, which the tests use to show that something was
        // not drawn.
        surface->Clear(Color::Black());
        UISystem::DrawAll(*surface);
        surface->EndFrame();
    }
    // Alpha is not compared; the tolerance of 0.03 per channel absorbs rounding to stored pixel
    // values.
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    }
    std::unique_ptr<SurfaceCanvas> surface;
    Canvas* canvas = nullptr;
};

TEST_F(DrawTest, ImagesDrawInCanvasOrderWithGroupsAndMasks) {
    // Reference 1920 x 1080 on a 480 x 270 screen: a quarter of the size.
    auto* red = MakeAt("red", &canvas->transform(), {400, 400}, {400, 400});
    red->gameObject().AddComponent<ui::Image>()->color = {1, 0, 0, 1};
    auto* blue = MakeAt("blue", &canvas->transform(), {600, 400}, {400, 400});
    blue->gameObject().AddComponent<ui::Image>()->color = {0, 0, 1, 1};
    Draw();
    // Red covers pixels 50 to 150 across and blue 100 to 200, so x = 75 is red alone and x = 125
    // lies in the overlap.
    EXPECT_TRUE(Near(surface->ReadPixel(75, 100), {1, 0, 0}));
    EXPECT_TRUE(Near(surface->ReadPixel(125, 100), {0, 0, 1}));  // the later sibling on top
    EXPECT_TRUE(Near(surface->ReadPixel(300, 200), {0, 0, 0}));

    // A canvas with a higher order draws over; a half-alpha group blends.
    Canvas* top = MakeCanvas("Top", 1);
    auto* green = MakeAt("green", &top->transform(), {400, 400}, {100, 100});
    green->gameObject().AddComponent<ui::Image>()->color = {0, 1, 0, 1};
    green->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    // The centre of the green square, where it lies over blue: half of each remains.
    Color c = surface->ReadPixel(100, 100);
    EXPECT_NEAR(c.g, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);

    // A RectMask2D clips its children to its rectangle.
    auto* mask = MakeAt("mask", &top->transform(), {1600, 800}, {200, 200});
    mask->gameObject().AddComponent<RectMask2D>();
    auto* big = MakeRect("big", mask, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800, 800});
    big->gameObject().AddComponent<ui::Image>()->color = {1, 1, 0, 1};
    Draw();
    // The mask spans pixels 375 to 425 across and 175 to 225 down. The other two samples lie 5
    // pixels above and left of it, where the 800 unit child would show if it were not clipped.
    EXPECT_TRUE(Near(surface->ReadPixel(400, 200), {1, 1, 0}));
    EXPECT_TRUE(Near(surface->ReadPixel(400, 170), {0, 0, 0}));
    EXPECT_TRUE(Near(surface->ReadPixel(370, 200), {0, 0, 0}));
}

TEST_F(DrawTest, ShadowCanBeSwitchedOff) {
    auto* rt = MakeAt("img", &canvas->transform(), {960, 540}, {200, 200});
    rt->gameObject().AddComponent<ui::Image>()->color = {1, 1, 1, 1};
    auto* shadow = rt->gameObject().AddComponent<Shadow>();
    shadow->effectColor = {1, 0, 0, 1};
    // 40 units are 10 pixels. The image ends at pixel 265 across and 160 down, so the sample at
    // (270, 165) lies outside it but inside the shifted shadow.
    shadow->effectDistance = {40, -40};
    Draw();
    // The shadow shows to the lower right of the image (screen pixels are a quarter).
    EXPECT_TRUE(Near(surface->ReadPixel(240 + 30, 135 + 30), {1, 0, 0}));
    EXPECT_TRUE(Near(surface->ReadPixel(240, 135), {1, 1, 1}));
    shadow->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(surface->ReadPixel(240 + 30, 135 + 30), {0, 0, 0}));
}

TEST_F(DrawTest, WaveRewritesTheVertexStream) {
    auto* rt = MakeAt("img", &canvas->transform(), {960, 540}, {800, 100});
    auto* img = rt->gameObject().AddComponent<ui::Image>();
    auto* wave = rt->gameObject().AddComponent<UIWave>();
    wave->amplitude = 60;
    wave->wavelength = 800;
    // Without speed the wave stands still, so the picture does not depend on when it is drawn.
    wave->speed = 0;
    wave->timeOffset = 3.14159265f / 2;  // the middle raised, the edges lowered
    VertexHelper vh;
    vh.AddGrid(rt->rect(), Color::White(), wave->Subdivisions(), 1);
    // Run by hand on a grid to check the numbers before any drawing: the first vertex starts at
    // (-400, -50) and must move by the wave's offset at that x.
    wave->ModifyMesh(vh);
    EXPECT_NEAR(vh.vertices.front().position.y, -50 + wave->OffsetAt(-400, 0), 1e-3f);
    Draw();
    // At the centre column the band (screen y 122..148) is raised by 60 units = 15 pixels.
    EXPECT_TRUE(Near(surface->ReadPixel(240, 112), {1, 1, 1}));
    EXPECT_TRUE(Near(surface->ReadPixel(240, 140), {0, 0, 0}));
    (void)img;
}

TEST_F(DrawTest, RoundedCornersCutTheCorners) {
    auto* rt = MakeAt("img", &canvas->transform(), {960, 540}, {400, 400});
    rt->gameObject().AddComponent<ui::Image>()->color = {1, 1, 1, 1};
    rt->gameObject().AddComponent<RoundedCorners>()->radius = 100;
    Draw();
    // Screen pixels: the image spans 190..290 x 85..185; a 25 pixel radius.
    EXPECT_TRUE(Near(surface->ReadPixel(240, 135), {1, 1, 1}));
    // The corner's circle is centred on (215, 110). This pixel is about 32.5 away from it, beyond
    // the radius of 25, while (215, 87) is 23 away and stays white.
    EXPECT_TRUE(Near(surface->ReadPixel(192, 87), {0, 0, 0}));
    EXPECT_TRUE(Near(surface->ReadPixel(215, 87), {1, 1, 1}));
}

TEST_F(DrawTest, FilledImageDrawsPartOfItsSprite) {
    auto* rt = MakeAt("bar", &canvas->transform(), {960, 540}, {800, 100});
    auto* img = rt->gameObject().AddComponent<ui::Image>();
    img->SetSpriteName("");
    img->type = ui::Image::Type::Filled;
    // Amounts outside 0 to 1 are clamped: 1.5 becomes 1 and -0.2 becomes 0.
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0);
    Draw();
    EXPECT_EQ(UISystem::LastDrawCount(), 1);
}

} // namespace
