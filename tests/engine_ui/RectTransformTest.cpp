/*
 * Checks how a rectangle's anchors, pivot, anchored position and size delta turn into a size and
 * world corners, and how changes made from the other side, such as moving or reparenting the
 * transform, flow back into those values. A table covers the basic arithmetic against a 400 x 200
 * parent, and single tests cover resizing, offsets, edge insets and reparenting. The rest deals
 * with canvases: scaling a reference resolution to the screen, converting points through a camera,
 * and placing the root again at the next frame. Local and world y grow upwards while screen y
 * grows downwards, so signs flip between the two.
 */
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/RectTransformUtility.h"

using namespace uitest;

namespace {

// Compares each axis on its own, so a failure names the axis. Points that went through a camera
// are given a wider tolerance by the callers.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The size follows from anchor span times parent size plus size delta. With anchors from 0 to 1
// and a delta of {-20, -40}, the 400 x 200 parent gives 380 x 160.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 expectSize;
    Vec2 expectBottomLeft;  // in the parent's space, parent 400 x 200 with its pivot at the centre
};

class LayoutArithmetic : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(LayoutArithmetic, SizeAndCornersFollowAnchorsAndPivot) {
    const AnchorCase& c = GetParam();
    // The parent's pivot lies at the world origin, so the child's world corners can be compared
    // directly with values in the parent's space.
    auto* parent = MakeRect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* rt = MakeRect("child", parent, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    ExpectNear(rt->size(), c.expectSize);
    // The corners run from the bottom-left through the top-left to the top-right for indices 0 to
    // 2.
    auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], c.expectBottomLeft);
    ExpectNear(corners[2], c.expectBottomLeft + c.expectSize);
    ExpectNear(corners[1], {c.expectBottomLeft.x, c.expectBottomLeft.y + c.expectSize.y});
    // Offsets are the corners relative to their anchors.
    const Vec2 parentMin{-200, -100};
    // The parent's minimum corner plus the anchor's fraction of its size. For lower_left_corner
    // this is {-200, -100}, and the child's corner at {-195, -95} gives an offset of {5, 5}.
    const Vec2 anchorMinPos = parentMin + Vec2{400 * c.anchorMin.x, 200 * c.anchorMin.y};
    ExpectNear(rt->offsetMin(), c.expectBottomLeft - anchorMinPos);
    // Compared exactly, because reading sizes and corners must not change the value that was set.
    EXPECT_EQ(rt->anchoredPosition(), c.anchored);
}

// In stretch_x_top the anchors lie on the parent's top edge at y 100. The pivot is the child's own
// top, moved by -10 to 90, and a height of 30 puts the bottom at 60. The last argument uses each
// case's name in the test name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutArithmetic,
    ::testing::Values(
        AnchorCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {-50, -25}},
        AnchorCase{"centre_moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {100, 50}, {-40, -45}},
        AnchorCase{"bottom_left_pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {100, 50}, {0, 0}},
        AnchorCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {100, 50}, {100, 50}},
        AnchorCase{"lower_left_corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {10, 10}, {-195, -95}},
        AnchorCase{"stretch_full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {-200, -100}},
        AnchorCase{"stretch_inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {380, 160}, {-190, -80}},
        AnchorCase{"stretch_x_top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {400, 30}, {-200, 60}},
        AnchorCase{"half_width_left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {200, 200}, {-200, -100}}),
    [](const ::testing::TestParamInfo<AnchorCase>& i) { return std::string(i.param.name); });

TEST_F(UiTest, StretchedChildFollowsParentResize) {
    auto* parent = MakeRect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    auto* child = MakeRect("child", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20});
    auto* corner = MakeRect("corner", parent, {1, 1}, {1, 1}, {1, 1}, {}, {10, 10});
    parent->SetSizeDelta({600, 300});
    // Read straight after the parent's resize, with no frame in between. The stretched child keeps
    // its -20 on each axis, 600 - 20 and 300 - 20, while the corner child keeps its size and moves
    // with the anchor.
    ExpectNear(child->size(), {580, 280});
    ExpectNear(corner->GetWorldCorners()[2], {300, 150});
}

TEST_F(UiTest, OffsetsAndEdgeInsets) {
    // With the pivot at the bottom-left and the parent at the origin, corners read as plain
    // distances from its left and bottom edges.
    auto* parent = MakeRect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {400, 200});
    auto* rt = MakeRect("child", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    rt->SetOffsetMin({10, 20});
    // The maximum offset is measured from the top-right anchor, so negative values pull inwards:
    // 400 - 30 = 370 and 200 - 40 = 160.
    rt->SetOffsetMax({-30, -40});
    ExpectNear(rt->GetWorldCorners()[0], {10, 20});
    ExpectNear(rt->GetWorldCorners()[2], {370, 160});

    auto* top = MakeRect("top", parent);
    top->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    // The inset counts down from the parent's top edge: 200 - 15 = 185.
    EXPECT_NEAR(top->GetWorldCorners()[2].y, 185, 1e-3f);
    EXPECT_NEAR(top->size().y, 50, 1e-3f);
    auto* left = MakeRect("left", parent);
    left->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 25, 70);
    EXPECT_NEAR(left->GetWorldCorners()[0].x, 25, 1e-3f);
    EXPECT_NEAR(left->size().x, 70, 1e-3f);

    auto* half = MakeRect("half", parent, {0, 0}, {0.5f, 1});
    // The anchors alone span 200 of the parent's 400, so a width of 150 means a size delta of -50.
    half->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_NEAR(half->size().x, 150, 1e-3f);
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* parent = MakeRect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    auto* rt = MakeRect("child", parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50});
    rt->SetPosition({0, 0, 0});
    // The anchor is the parent's top-right corner at {200, 100}, so a pivot at the origin is
    // {-200, -100} away from it.
    ExpectNear(rt->anchoredPosition(), {-200, -100});
    rt->SetLocalPosition({10, 10, 0});
    ExpectNear(rt->anchoredPosition(), {-190, -90});
}

TEST_F(UiTest, ReparentingKeepsWorldOrAnchoredPosition) {
    auto* a = MakeRect("a", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    auto* b = MakeRect("b", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 100});
    b->SetPosition({500, 0, 0});
    auto* rt = MakeRect("child", a, {0, 0}, {0, 0}, {0.5f, 0.5f}, {20, 30}, {10, 10});
    const Vec2 world = rt->position().xy();
    // Keeping the world position means working out a new anchored position. The child is at {-180,
    // -70} and its anchor in the new parent is at {500, 0}, which gives {-680, -70}.
    rt->SetParent(b, true);
    ExpectNear(rt->position().xy(), world);
    const Vec2 kept = rt->anchoredPosition();
    // Without that flag the anchored position is what stays, so the same {-680, -70} now counts
    // from the other parent's corner and the child moves in the world.
    rt->SetParent(a, false);
    ExpectNear(rt->anchoredPosition(), kept);
}

TEST_F(UiTest, RootCanvasScalesTheReferenceResolutionToTheScreen) {
    // Set before the canvas is made, so that its first placement already uses the half-size
    // screen.
    Input::SetScreenSize({960, 540});
    Canvas* c = MakeCanvas();
    EXPECT_NEAR(c->scaleFactor(), 0.5f, 1e-5f);
    ExpectNear(c->rectTransform().size(), {1920, 1080});
    // A 200 x 100 element in the top-left corner covers 100 x 50 screen pixels there.
    auto* rt = MakeRect("tl", &c->transform(), {0, 1}, {0, 1}, {0, 1}, {}, {200, 100});
    Rect r = RectTransformUtility::ScreenRect(*rt, nullptr);
    EXPECT_NEAR(r.x, 0, 1e-3f);
    EXPECT_NEAR(r.y, 0, 1e-3f);
    EXPECT_NEAR(r.width, 100, 1e-3f);
    EXPECT_NEAR(r.height, 50, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {99, 49}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {101, 20}));
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {50, 25}, nullptr, local));
    // Screen pixels divided by the scale of 0.5, measured from the pivot at the element's top-left
    // corner. 25 pixels down the screen become -50 because local y grows upwards.
    ExpectNear(local, {100, -50});
    // Other aspect ratios blend width and height.
    EXPECT_NEAR(Canvas::ScaleFor({1920, 540}, {1920, 1080}, 0), 1.f, 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFor({1920, 540}, {1920, 1080}, 1), 0.5f, 1e-5f);
    // Halfway is the geometric mean of the width ratio 1 and the height ratio 0.5, about 0.707,
    // and not their average of 0.75.
    EXPECT_NEAR(Canvas::ScaleFor({1920, 540}, {1920, 1080}, 0.5f), std::sqrt(0.5f), 1e-5f);
}

TEST_F(UiTest, CameraCanvasConvertsThroughItsCamera) {
    FixedCamera cam = FixedCamera::Ortho({0, 0}, 5, {1920, 1080});
    Canvas* c = MakeCanvas();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = &cam;
    // The mode and camera were changed after the canvas was made, and no frame runs here, so the
    // root has to be placed by hand before its corners are read.
    c->UpdateRootTransform();
    // The canvas fills the camera's view: its top-right corner is the view's corner in world units.
    auto corners = c->rectTransform().GetWorldCorners();
    EXPECT_NEAR(corners[2].y, 5, 1e-3f);
    EXPECT_NEAR(corners[2].x, 5 * 1920.f / 1080.f, 1e-3f);
    auto* rt = MakeRect("centre", &c->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    Vec2 screen = RectTransformUtility::WorldToScreenPoint(&cam, rt->position());
    ExpectNear(screen, {960, 540}, 1e-2f);
    // One canvas unit is one pixel at this resolution, so the 200 x 200 element covers 860 to 1060
    // across and 440 to 640 down. The next point, at x 1070, lies just beyond it.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {1050, 630}, &cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {1070, 540}, &cam));
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {1060, 540}, &cam, local));
    ExpectNear(local, {100, 0}, 1e-2f);
}

// A root canvas is placed again at the next frame after anything moved its rectangle or the
// screen changed, though an untouched one is left as it is.
TEST_F(UiTest, RootCanvasIsPlacedAgainAfterItsRectangleOrTheScreenChanges) {
    Canvas* c = MakeCanvas();
    RectTransform& rt = c->rectTransform();
    auto* holder = MakeRect("holder", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
    // The canvas must cover the screen whatever its parent does: centred on it in world space,
    // with its size times its scale equal to the screen. At 960 x 540 and scale 0.5 that is a size
    // of 1920 x 1080 at {480, 270}.
    auto placed = [&](Vec2 screen, float s) {
        ExpectNear(rt.sizeDelta(), screen / s, 1e-3f);
        ExpectNear(rt.position().xy(), screen / 2, 1e-3f);
        ExpectNear(rt.scale(), {s, s}, 1e-5f);
        EXPECT_EQ(rt.anchorMin(), (Vec2{0, 0}));
        EXPECT_EQ(rt.pivot(), (Vec2{0.5f, 0.5f}));
        EXPECT_EQ(rt.rotation(), 0);
    };
    // The order matters at the end: the parent step leaves the canvas under the holder, and the
    // last step needs it there for the holder's move to reach it. Nothing is undone between steps,
    // since each frame must restore the canvas itself.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"size", [&] { rt.SetSizeDelta({10, 10}); }},
        {"anchors", [&] { rt.SetAnchors({0, 0}, {1, 1}); }},
        {"pivot", [&] { rt.SetPivot({0, 0}); }},
        {"position", [&] { rt.SetPosition({5, 5, 0}); }},
        {"scale", [&] { rt.SetScale({2, 2}); }},
        {"rotation", [&] { rt.SetRotation(30); }},
        {"parent", [&] { rt.SetParent(holder, false); }},
        {"parent moved", [&] { holder->SetAnchoredPosition({-200, 50}); }},
    };
    Frame();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        Frame();
        placed({1920, 1080}, 1);
    }
    Input::SetScreenSize({960, 540});
    Frame();
    placed({960, 540}, 0.5f);
}

TEST_F(UiTest, SafeAreaDefaultsToTheScreenAndCanBeSet) {
    Rect full = Canvas::safeArea();
    EXPECT_EQ(full, (Rect{0, 0, 1920, 1080}));
    Canvas::SetSafeArea({80, 0, 1760, 1080});
    EXPECT_EQ(Canvas::safeArea().x, 80);
    // The safe area is set on the class and not on one canvas, so the value above stays in force
    // until it is reset.
    Canvas::ResetSafeArea();
    EXPECT_EQ(Canvas::safeArea().width, 1920);
}

} // namespace

#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"

namespace {

TEST_F(UiTest, WorldCamerasStandInAsEventCameras) {
    auto* camGo = GameObject::Create("UICamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;
    Canvas* c = MakeCanvas();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    // A scene camera goes in through this setter instead of the plain pointer used with the fixed
    // camera above, and the same screen points are expected to come out.
    c->SetWorldCamera(cam);
    c->UpdateRootTransform();
    auto* rt = MakeRect("centre", &c->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    const Vec2 s = RectTransformUtility::WorldToScreenPoint(cam, rt->position());
    EXPECT_NEAR(s.x, 960, 1e-2f);
    EXPECT_NEAR(s.y, 540, 1e-2f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {1050, 630}, cam));
    // Asking twice for the same camera must give the same pointer, so event cameras can be
    // compared by address; null stays null.
    EXPECT_EQ(ToEventCamera(cam), ToEventCamera(cam));
    EXPECT_EQ(ToEventCamera(nullptr), nullptr);
}

} // namespace
#endif
