/*
 * Draws known shapes and pictures on a canvas and reads single pixels back to check them. The
 * fixture supplies a headless 200 x 100 canvas, while the window and strip tests make their own.
 * Drawing goes to the current target through the current clip and transform, which stay in force
 * between calls, so a test that changes them puts them back before it relies on the plain canvas.
 * Pictures pass through a texture cache and shared pages, which some tests watch through their
 * counts.
 */
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/Canvas2D.h"
#include "tests/engine_render/RenderTestUtil.h"

namespace engine {
namespace {

using test::Near;

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// Gives a test a fresh canvas already cleared to black, so a black pixel means nothing was drawn
// there. A failed ASSERT in SetUp keeps the test body from running, which is why the tests use the
// pointer without checking it.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = SurfaceCanvas::Create(200, 100);
        ASSERT_TRUE(canvas);
        canvas->Clear(kBlack);
    }
    std::unique_ptr<SurfaceCanvas> canvas;
};

TEST_F(CanvasTest, KnownColoursAtKnownPixels) {
    // Rectangles are given as x, y, width and height, so this one covers x 10..40 and y 10..30,
    // and the probe at x 45 lies just outside.
    canvas->FillRect({10, 10, 30, 20}, kRed);
    canvas->FillCircle({100, 50}, 20, kGreen);
    const Vec2 tri[3] = {{150, 10}, {190, 10}, {170, 50}};
    canvas->FillConvex(tri, kBlue);
    // Four pixels thick around y 90 means about 88..92, so y 86 must stay black.
    canvas->DrawLine({0, 90}, {200, 90}, kWhite, 4);

    struct Probe { int x, y; Color want; };
    const Probe probes[] = {
        {25, 20, kRed},   {5, 5, kBlack},     {45, 20, kBlack},   // inside and around the rectangle
        {100, 50, kGreen}, {100, 33, kGreen}, {100, 25, kBlack},  // circle centre, near its edge, outside
        {170, 20, kBlue},  {155, 45, kBlack},                     // triangle inside, outside its slope
        {50, 90, kWhite},  {50, 86, kBlack},                      // thick line and beside it
    };
    // The circle probes lie 17 and 25 pixels from the centre, either side of the radius of 20. At
    // y 45 the triangle has narrowed to x 167.5..172.5, so x 155 is outside it although it is
    // within the triangle's bounding box.
    for (const Probe& p : probes) EXPECT_TRUE(Near(canvas->ReadPixel(p.x, p.y), p.want)) << p.x << "," << p.y;
}

TEST_F(CanvasTest, RotatedRectCoversItsTurnedCorners) {
    // The turn is about the rectangle's own centre, (100, 50). Half the diagonal of a 40-pixel
    // square is about 28.3, so the top corner rises from y 30 to about y 21.7 and y 24 is covered.
    canvas->FillRect({80, 30, 40, 40}, kRed, 45);
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 50), kRed));
    EXPECT_TRUE(Near(canvas->ReadPixel(82, 32), kBlack));   // a corner of the unturned square
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 24), kRed));    // the turned square reaches higher
}

TEST_F(CanvasTest, AlphaBlendsOverWhatIsThere) {
    canvas->Clear(kWhite);
    canvas->FillRect({0, 0, 50, 50}, Color(0, 0, 0, 0.5f));
    const Color c = canvas->ReadPixel(25, 25);
    // Half-transparent black over white leaves 1 * (1 - 0.5) = 0.5; the tolerance allows for
    // rounding to stored colour steps.
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
}

TEST_F(CanvasTest, OutlinesStayHollow) {
    canvas->DrawRect({20, 20, 60, 60}, kRed, 4);
    canvas->DrawCircle({150, 50}, 30, kGreen, 4);
    // The edge probes sit one pixel inside the outline, so they hold whether the 4-pixel stroke is
    // centred on the edge or lies wholly within it.
    EXPECT_TRUE(Near(canvas->ReadPixel(21, 50), kRed));
    EXPECT_TRUE(Near(canvas->ReadPixel(50, 50), kBlack));
    EXPECT_TRUE(Near(canvas->ReadPixel(150, 21), kGreen));
    EXPECT_TRUE(Near(canvas->ReadPixel(150, 50), kBlack));
}

TEST_F(CanvasTest, ConcavePolygonLeavesItsNotchEmpty) {
    // A "U": the notch between the arms stays clear.
    const Vec2 u[] = {{20, 10}, {40, 10}, {40, 60}, {80, 60}, {80, 10}, {100, 10}, {100, 90}, {20, 90}};
    // A plain fan from the first corner would cover (60, 30) with the triangle (20, 10), (80, 60),
    // (80, 10), so the outline has to be split with its notch in mind.
    canvas->FillPolygon(u, kBlue);
    EXPECT_TRUE(Near(canvas->ReadPixel(30, 30), kBlue));
    EXPECT_TRUE(Near(canvas->ReadPixel(90, 30), kBlue));
    EXPECT_TRUE(Near(canvas->ReadPixel(60, 80), kBlue));
    EXPECT_TRUE(Near(canvas->ReadPixel(60, 30), kBlack));
}

TEST_F(CanvasTest, PerVertexColoursInterpolate) {
    // Two triangles share the diagonal from (0, 0) to (200, 100). Colour depends on x alone, red
    // at the left edge and blue at the right, so the halfway pixel on that diagonal gets about 0.5
    // of both.
    const Vertex2D v[] = {{{0, 0}, kRed, {}}, {{200, 0}, kBlue, {}}, {{200, 100}, kBlue, {}},
                          {{0, 0}, kRed, {}}, {{200, 100}, kBlue, {}}, {{0, 100}, kRed, {}}};
    canvas->DrawTriangles(v);
    const Color left = canvas->ReadPixel(2, 50), mid = canvas->ReadPixel(100, 50), right = canvas->ReadPixel(197, 50);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_NEAR(mid.r, 0.5f, 0.05f);
    EXPECT_NEAR(mid.b, 0.5f, 0.05f);
}

TEST_F(CanvasTest, ClipRectsNestAndRestore) {
    canvas->PushClip({0, 0, 100, 100});
    canvas->PushClip({50, 0, 100, 100});  // intersected: 50..100
    canvas->FillRect({0, 0, 200, 100}, kRed);
    canvas->PopClip();
    EXPECT_TRUE(Near(canvas->ReadPixel(75, 50), kRed));
    EXPECT_TRUE(Near(canvas->ReadPixel(25, 50), kBlack));
    EXPECT_TRUE(Near(canvas->ReadPixel(150, 50), kBlack));
    // Popping the inner clip must bring back the outer one, not lift clipping altogether: x 25 can
    // be painted again while x 150 stays out of reach.
    canvas->FillRect({0, 0, 200, 100}, kGreen);
    canvas->PopClip();
    EXPECT_TRUE(Near(canvas->ReadPixel(25, 50), kGreen));
    EXPECT_TRUE(Near(canvas->ReadPixel(150, 50), kBlack));
    canvas->PushClip({300, 300, 10, 10});  // off the target: nothing drawn
    canvas->FillRect({0, 0, 200, 100}, kBlue);
    canvas->PopClip();
    // An empty intersection must block drawing rather than count as no clip. Nothing has painted
    // this pixel yet, so blue here would give that away.
    EXPECT_TRUE(Near(canvas->ReadPixel(150, 50), kBlack));
}

TEST_F(CanvasTest, WorldTransformPutsYUp) {
    // A 20 x 10 world seen on 200 x 100 pixels: world (0, 0) is the lower-left corner.
    canvas->SetTransform(Affine2D::WorldToPixels({0, 0, 20, 10}, 200, 100));
    // Ten pixels to a unit and y flipped: the world square 0..2 lands on pixels x 0..20 and y
    // 80..100.
    canvas->FillRect({0, 0, 2, 2}, kRed);
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 90), kRed));
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kBlack));
}

std::shared_ptr<Image> TwoRowPicture() {
    // Top row red, bottom row blue; left column brighter, so flips and orientation show.
    auto img = Image::Create(2, 2);
    img->SetPixel(0, 0, kRed);
    img->SetPixel(1, 0, Color(0.5f, 0, 0, 1));
    img->SetPixel(0, 1, kBlue);
    img->SetPixel(1, 1, Color(0, 0, 0.5f, 1));
    // One call after the last SetPixel covers the whole batch of edits, so a cached texture is not
    // taken for current. The tests that use Fill do without it.
    img->MarkChanged();
    return img;
}

TEST_F(CanvasTest, PicturesStayUprightInBothSpaces) {
    auto img = TwoRowPicture();
    canvas->DrawImage(*img, {0, 0, 40, 40});
    EXPECT_GT(canvas->ReadPixel(5, 5).r, 0.9f);   // top-left: red
    EXPECT_GT(canvas->ReadPixel(5, 35).b, 0.9f);  // bottom-left: blue

    // One unit is one pixel here, but y runs up. The flip must move the picture without turning it
    // over, so red stays on top.
    canvas->SetTransform(Affine2D::WorldToPixels({0, 0, 200, 100}, 200, 100));
    canvas->DrawImage(*img, {100, 60, 40, 40});  // pixels 100..140, 0..40
    EXPECT_GT(canvas->ReadPixel(105, 5).r, 0.9f);
    EXPECT_GT(canvas->ReadPixel(105, 35).b, 0.9f);
}

TEST_F(CanvasTest, AQuarterTurnTurnsThePicture) {
    auto img = TwoRowPicture();
    for (float turn : {90.f, -90.f, 270.f}) {
        canvas->Clear(kBlack);
        ImageStyle st;
        st.rotation = turn;
        canvas->DrawImage(*img, {0, 0, 40, 40}, st);
        // The red row and the blue row now stand as columns, one on each side.
        const Color left = canvas->ReadPixel(5, 20), right = canvas->ReadPixel(35, 20);
        // The probes sit where the bright and the dim half of a column meet, so 0.4 accepts full
        // strength as well as 0.5. Either order of the columns passes, which leaves the direction
        // of the turn open.
        EXPECT_TRUE((left.r > 0.4f && right.b > 0.4f) || (left.b > 0.4f && right.r > 0.4f)) << turn;
    }
}

TEST_F(CanvasTest, FlipsAndSquashMirror) {
    auto img = TwoRowPicture();
    struct Case { const char* name; ImageStyle style; int x, y; Color want; };
    ImageStyle flipX; flipX.flipX = true;
    ImageStyle flipY; flipY.flipY = true;
    ImageStyle back; back.squash = {-1, 1};  // a card turned past 90 degrees shows mirrored
    ImageStyle tint; tint.tint = Color(1, 1, 1, 0);
    // Undisturbed, the pixel at (5, 5) would be full red from the top-left texel. The expected
    // colours all differ from that, so a style that is ignored fails its case.
    const Case cases[] = {
        {"flip x", flipX, 5, 5, Color(0.5f, 0, 0, 1)},
        {"flip y", flipY, 5, 5, kBlue},
        {"mirrored by squash", back, 5, 5, Color(0.5f, 0, 0, 1)},
        {"transparent tint", tint, 5, 5, kBlack},
    };
    for (const Case& c : cases) {
        // The transparent case expects black, so the picture left by the case before it must be
        // wiped first.
        canvas->Clear(kBlack);
        canvas->DrawImage(*img, {0, 0, 40, 40}, c.style);
        EXPECT_TRUE(Near(canvas->ReadPixel(c.x, c.y), c.want, 0.03f)) << c.name;
    }
}

TEST(SquashTest, CosineOfTheTurn) {
    // The squash is the cosine of the angle: a turn of 60 degrees about y halves the width and
    // leaves the height alone. Past 90 degrees the cosine turns negative, which DrawImage shows as
    // a mirrored picture.
    const Vec2 s = SquashFromEuler(0, 60);
    EXPECT_NEAR(s.x, 0.5f, 1e-5f);
    EXPECT_NEAR(s.y, 1.f, 1e-5f);
    EXPECT_LT(SquashFromEuler(0, 120).x, 0);
}

TEST_F(CanvasTest, FillsCutThePicture) {
    auto img = Image::Create(4, 4);
    img->Fill(kWhite);
    struct Case { const char* name; FillMethod method; bool clockwise; int x, y; bool drawn; };
    const Case cases[] = {
        {"horizontal left half", FillMethod::Horizontal, true, 10, 20, true},
        {"horizontal right half empty", FillMethod::Horizontal, true, 30, 20, false},
        {"vertical bottom half", FillMethod::Vertical, true, 20, 30, true},
        {"vertical top half empty", FillMethod::Vertical, true, 20, 10, false},
        {"radial clockwise from the top: right half", FillMethod::Radial360, true, 30, 20, true},
        {"radial clockwise: left half empty", FillMethod::Radial360, true, 10, 20, false},
        {"radial counter-clockwise: left half", FillMethod::Radial360, false, 10, 20, true},
    };
    for (const Case& c : cases) {
        canvas->Clear(kBlack);
        ImageStyle st;
        st.fill = c.method;
        // Half a fill cuts the 40-pixel picture at 20, and the probes stand ten pixels to one side
        // of that cut. For the radial method half a turn from the top sweeps exactly one side,
        // chosen by the direction.
        st.fillAmount = 0.5f;
        st.fillClockwise = c.clockwise;
        canvas->DrawImage(*img, {0, 0, 40, 40}, st);
        EXPECT_EQ(canvas->ReadPixel(c.x, c.y).r > 0.5f, c.drawn) << c.name;
    }
}

TEST_F(CanvasTest, NineSliceKeepsCornersAtTheirSize) {
    // 8 x 8 picture: a 2-pixel red border around green.
    auto img = Image::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) img->SetPixel(x, y, (x < 2 || y < 2 || x >= 6 || y >= 6) ? kRed : kGreen);
    img->MarkChanged();
    // The border is 2 texels at scale 5, so 10 pixels. Plain stretching would make it 50 pixels
    // wide at the sides and 25 high at the bottom, and the green probes at x 15 and y 85 would
    // then read red.
    canvas->DrawSliced(*img, {0, 0, 200, 100}, {2, 2, 2, 2}, 5.f);  // borders 10 px wide
    EXPECT_GT(canvas->ReadPixel(5, 50).r, 0.9f);
    EXPECT_GT(canvas->ReadPixel(15, 50).g, 0.9f);
    EXPECT_GT(canvas->ReadPixel(195, 50).r, 0.9f);
    EXPECT_GT(canvas->ReadPixel(100, 95).r, 0.9f);
    EXPECT_GT(canvas->ReadPixel(100, 85).g, 0.9f);
}

TEST_F(CanvasTest, GreyFactorRemovesColour) {
    auto img = Image::Create(4, 4);
    img->Fill(kRed);
    ImageStyle st;
    st.grey = 1;
    canvas->DrawImage(*img, {0, 0, 40, 40}, st);
    const Color c = canvas->ReadPixel(20, 20);
    // Only equality of the channels is checked, so the weights used to turn red into grey may
    // change without breaking this.
    EXPECT_NEAR(c.r, c.g, 0.02f);
    EXPECT_NEAR(c.g, c.b, 0.02f);
}

TEST_F(CanvasTest, RenderTextureDrawnIntoTheMainTarget) {
    auto rt = canvas->CreateRenderTexture(64, 64);
    ASSERT_TRUE(rt);
    canvas->SetTarget(rt.get());
    EXPECT_EQ(canvas->Width(), 64);
    // The texture starts fully transparent so that its unpainted half lets the main target show
    // through later.
    canvas->Clear(Color::Clear());
    canvas->FillRect({0, 0, 64, 32}, kGreen);  // top half green, bottom half transparent
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kGreen));
    canvas->SetTarget(nullptr);
    EXPECT_EQ(canvas->Width(), 200);
    // Still black here, which shows that the green went into the texture and not onto the canvas.
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kBlack));

    canvas->Clear(kRed);
    canvas->DrawImage(*rt, {100, 0, 64, 64});
    EXPECT_TRUE(Near(canvas->ReadPixel(110, 10), kGreen));
    EXPECT_TRUE(Near(canvas->ReadPixel(110, 50), kRed));  // transparent part shows what was below
}

TEST_F(CanvasTest, RenderTextureOutlivingItsCanvasIsHarmless) {
    auto rt = canvas->CreateRenderTexture(16, 16);
    // The canvas goes first on purpose: the texture handle must cope with an owner that no longer
    // exists. Reaching SUCCEED without a crash is the whole check.
    canvas.reset();
    rt.reset();  // must not free the texture a second time
    SUCCEED();
}

TEST_F(CanvasTest, HeadlessDrawsOnlyRequestedFrames) {
    canvas->Clear(kBlack);
    // Without a request BeginFrame returns false and drawing is dropped until EndFrame, even
    // Clear. EndFrame is still called, so begin and end stay paired whatever BeginFrame answered.
    EXPECT_FALSE(canvas->BeginFrame());
    canvas->Clear(kRed);
    canvas->FillRect({0, 0, 200, 100}, kRed);
    canvas->EndFrame();
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kBlack));

    canvas->RequestFrame();
    EXPECT_TRUE(canvas->BeginFrame());
    canvas->FillRect({0, 0, 200, 100}, kRed);
    canvas->EndFrame();
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kRed));
    EXPECT_FALSE(canvas->BeginFrame());  // the request is used up
    canvas->EndFrame();
}

TEST_F(CanvasTest, SavePngWritesAPicture) {
    canvas->FillRect({0, 0, 100, 100}, kRed);
    const auto path = std::filesystem::temp_directory_path() / "frolix_render_test" / "shot.png";
    // Clearing an old file first makes sure the one found below comes from this run. The folder
    // itself is not created here and is deleted at the end, so SavePNG has to make it.
    std::filesystem::remove(path);
    ASSERT_TRUE(canvas->SavePNG(path.string()));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    auto back = Image::Load(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 200);
    EXPECT_TRUE(Near(back->GetPixel(10, 10), kRed));
    EXPECT_TRUE(Near(back->GetPixel(150, 10), kBlack));
    std::filesystem::remove_all(path.parent_path());
}

TEST_F(CanvasTest, SavePngToAnUnwritablePlaceFails) {
    test::ErrorWatch watch;
    EXPECT_FALSE(canvas->SavePNG("/proc/no/such/place/shot.png"));
    // Failure has to be reported as well as returned, with at least one logged error; the exact
    // number is left open.
    EXPECT_GE(watch.errors, 1);
}

TEST_F(CanvasTest, ChangedPictureIsUploadedAgain) {
    auto img = Image::Create(2, 2);
    img->Fill(kRed);
    canvas->DrawImage(*img, {0, 0, 20, 20});
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kRed));
    img->Fill(kGreen);
    canvas->DrawImage(*img, {0, 0, 20, 20});
    EXPECT_TRUE(Near(canvas->ReadPixel(10, 10), kGreen));
    // New pixels must replace the texture held for this picture, not add a second one beside it.
    EXPECT_EQ(canvas->CachedTextureCount(), 1u);
}

// The same scene in the window (accelerated when the driver has it) and headless gives the same pixels.
// Small pictures share one page, so drawing one after another is one batch; each still shows
// only itself, its edges included (a neighbour on the page never bleeds in when scaled up), and
// a picture given up frees its place.
TEST_F(CanvasTest, SmallPicturesShareAPageWithoutBleedingIntoEachOther) {
    auto red = Image::Create(4, 4), green = Image::Create(4, 4), big = Image::Create(600, 8);
    red->Fill(kRed);
    green->Fill(kGreen);
    big->Fill(kBlue);
    canvas->DrawImage(*red, {0, 0, 80, 80});
    canvas->DrawImage(*green, {100, 0, 80, 80});
    canvas->DrawImage(*big, {0, 90, 200, 10});
    EXPECT_EQ(canvas->PageCount(), 1u);
    EXPECT_EQ(canvas->PagedPictureCount(), 2u) << "a picture wider than a page slot keeps its own texture";
    // Four texels stretched over 80 pixels put the filter's reach right at the rim, so 0, 1, 78
    // and 79 are where a neighbour on the page would show through.
    for (int x : {0, 1, 40, 78, 79}) {
        EXPECT_TRUE(Near(canvas->ReadPixel(x, 40), kRed)) << x;
        EXPECT_TRUE(Near(canvas->ReadPixel(100 + x, 40), kGreen)) << x;
    }
    for (int y : {0, 1, 78, 79}) EXPECT_TRUE(Near(canvas->ReadPixel(140, y), kGreen)) << y;
    EXPECT_TRUE(Near(canvas->ReadPixel(90, 40), kBlack));
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 95), kBlue));
    // Unused for long, both leave the page, which starts empty again.
    for (int i = 0; i < 400; ++i) {
        // BeginFrame uses up the request, so each idle frame has to ask again.
        canvas->RequestFrame();
        canvas->BeginFrame();
        canvas->EndFrame();
    }
    EXPECT_EQ(canvas->PagedPictureCount(), 0u);
    canvas->RequestFrame();
    canvas->BeginFrame();
    // The picture gets a new colour so that the blue below cannot come from the earlier drawing or
    // from a stale copy of its texels.
    green->Fill(kBlue);
    canvas->DrawImage(*green, {0, 0, 80, 80});
    EXPECT_TRUE(Near(canvas->ReadPixel(40, 40), kBlue)) << "drawn again from the emptied page";
    canvas->EndFrame();
}

TEST(WindowCanvasTest, WindowAndHeadlessAgree) {
    auto window = WindowCanvas::Create("test", 120, 80, false, false);
    if (!window) GTEST_SKIP() << "no window on this video driver";
    auto headless = SurfaceCanvas::Create(120, 80);
    auto img = TwoRowPicture();
    // A render texture is made by the canvas that will draw it, so each side gets its own, filled
    // before the frame begins. The plain picture can be shared between both.
    auto rt = [&](Canvas2D& c) {
        auto t = c.CreateRenderTexture(32, 32);
        c.SetTarget(t.get());
        c.Clear(kGreen);
        c.SetTarget(nullptr);
        return t;
    };
    auto draw = [&](Canvas2D& c, RenderTexture& t) {
        c.BeginFrame();
        c.Clear(kBlack);
        c.FillRect({5, 5, 30, 30}, kRed);
        c.SetTransform(Affine2D::WorldToPixels({0, 0, 120, 80}, 120, 80));
        c.DrawImage(*img, {40, 40, 30, 30});  // pixels 40..70, 10..40
        // The transform would otherwise stay in force and place the render texture by world
        // coordinates instead of pixels.
        c.SetTransform(Affine2D::Identity());
        c.DrawImage(t, {80, 40, 32, 32});
    };
    auto tw = rt(*window);
    auto th = rt(*headless);
    // Only the headless canvas needs a request; without it its frame would stay unpainted and the
    // comparison would fail.
    headless->RequestFrame();
    draw(*window, *tw);
    draw(*headless, *th);
    const std::pair<int, int> probes[] = {{20, 20}, {2, 2}, {45, 15}, {45, 35}, {95, 55}, {100, 20}};
    // Both are read before EndFrame, while the frame just drawn is still the one at hand.
    for (auto [x, y] : probes)
        EXPECT_TRUE(Near(window->ReadPixel(x, y), headless->ReadPixel(x, y), 0.05f)) << x << "," << y;
    window->EndFrame();
    headless->EndFrame();
}

TEST(WindowCanvasTest, OpensDrawsAndClosesOnTheDummyDriver) {
    auto window = WindowCanvas::Create("test", 64, 48, true, false);
    if (!window) GTEST_SKIP() << "no window on this video driver";
    EXPECT_FALSE(window->IsHeadless());
    EXPECT_TRUE(window->BeginFrame());
    window->Clear(kBlack);
    window->FillRect({0, 0, 32, 48}, kBlue);
    EXPECT_TRUE(Near(window->ReadPixel(10, 10), kBlue));
    EXPECT_TRUE(Near(window->ReadPixel(50, 10), kBlack));
    window->EndFrame();
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(StripTest, WidthAndColourFollowThePoints) {
    auto canvas = SurfaceCanvas::Create(200, 60);
    canvas->Clear(Color::Black());
    const Vec2 pts[] = {{10, 30}, {190, 30}};
    const Color colors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    const float widths[] = {40, 4};  // tapers from 40 to 4 pixels
    // Width falls evenly along the 180 pixels: at x 15 it is 39, reaching from y 10.5 to 49.5, and
    // at x 185 it is 5, reaching only from 27.5 to 32.5. That is why y 14 is painted at one end
    // and black at the other.
    canvas->DrawStrip(pts, colors, widths);
    EXPECT_GT(canvas->ReadPixel(15, 30).r, 0.9f);
    EXPECT_GT(canvas->ReadPixel(185, 30).b, 0.9f);
    EXPECT_GT(canvas->ReadPixel(15, 14).r, 0.8f);                      // wide end
    EXPECT_TRUE(test::Near(canvas->ReadPixel(185, 14), Color::Black()));  // narrow end
}

} // namespace
} // namespace engine
