// What the UI toolkit costs per frame with 200 elements (a button with an image and a label,
// laid out by a vertical group inside a scroll view): the layout and raycast work of a frame
// with a tap, and drawing the canvas onto the headless surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/UI.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int kElements = 200;

// Starts from an empty world, so both benchmarks measure the same tree: canvas, masked view,
// content, then rows with one label each. The rows and the gaps between them alone need 200 * 40 +
// 199 * 4 = 8796 units of height against a screen of 720, so most of the list lies outside the
// view.
void BuildScene() {
    World::Reset();
    Input::SetScreenSize({1280, 720});
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<GraphicRaycaster>();
    auto* view = GameObject::CreateWith<RectTransform>("View", &canvasGo->transform())->transformAs<RectTransform>();
    view->SetAnchors({0, 0}, {1, 1});
    view->SetSizeDelta({0, 0});
    view->gameObject().AddComponent<RectMask2D>();
    auto* content = GameObject::CreateWith<RectTransform>("Content", view)->transformAs<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    group->childForceExpandHeight = false;
    // The content's height comes from its rows through the fitter and the layout group, so adding
    // rows needs no size set by hand.
    content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    for (int i = 0; i < kElements; ++i) {
        auto* row = GameObject::CreateWith<RectTransform>("Row", content);
        row->AddComponent<LayoutElement>()->preferredHeightValue = 40;
        auto* img = row->AddComponent<ui::Image>();
        img->color = Color::FromRGBA8(60, 120, 200);
        row->AddComponent<Button>();
        auto* label = GameObject::CreateWith<RectTransform>("Label", &row->transform());
        auto* lrt = label->transformAs<RectTransform>();
        lrt->SetAnchors({0, 0}, {1, 1});
        lrt->SetSizeDelta({0, 0});
        auto* t = label->AddComponent<Text>();
        t->fontSize = 24;
        // The label covers its whole row; left out of raycasts, it leaves the tap to the button's
        // image beneath.
        t->raycastTarget = false;
        // The texts differ from row to row: row 30 reads "Player 30: 110 coins", as 30 * 37 is
        // 1110 and the remainder by 1000 is 110.
        t->SetText("Player " + std::to_string(i) + ": " + std::to_string(i * 37 % 1000) + " coins");
    }
}

// One tick before the loop takes the first frame of the new tree out of the timing. The tap is
// sent ahead of the tick that handles it, at the middle of the 1280 x 720 screen.
void BM_UiFrameWithTap(benchmark::State& state) {
    BuildScene();
    World::Tick(1.0 / 60);
    for (auto _ : state) {
        Input::Tap({640, 360}, 1);
        World::Tick(1.0 / 60);
    }
    World::Reset();
}
BENCHMARK(BM_UiFrameWithTap)->Unit(benchmark::kMicrosecond);

// World::Tick runs once before the loop and not within it, so the time covers the surface's frame,
// the clear and DrawAll, but no world step.
void BM_UiDrawHeadless(benchmark::State& state) {
    auto surface = SurfaceCanvas::Create(1280, 720);
    // Checked before the scene is built, so this early return leaves no world behind to reset.
    if (!surface) {
        state.SkipWithError("no software surface");
        return;
    }
    BuildScene();
    World::Tick(1.0 / 60);
    for (auto _ : state) {
        surface->RequestFrame();
        surface->BeginFrame();
        surface->Clear(Color::Black());
        UISystem::DrawAll(*surface);
        surface->EndFrame();
    }
    World::Reset();
}
BENCHMARK(BM_UiDrawHeadless)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
