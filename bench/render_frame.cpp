// What a frame of drawing costs: 200 UI elements (a sliced button and its label each) and 500
// sprites, on the headless software surface and, when a display is there (e.g. under Xvfb),
// in the window. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Text.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kUiElements = 200, kSprites = 500;

struct Scene {
    std::vector<Sprite> sprites;
    std::vector<std::string> labels;
    Sprite button;
    TextStyle text;

    Scene() {
        static const bool loaded = SpriteAtlas::Load(std::string(FROLIX_DEFAULT_ASSETS) + "/sprites.json");
        (void)loaded;
        for (const auto& prefix : {"face/", "icon/", "game/"})
            for (const auto& name : SpriteAtlas::Shared().Names(prefix)) sprites.push_back(SpriteAtlas::Get(name));
        for (int i = 0; i < kUiElements; ++i) labels.push_back("Player " + std::to_string(i) + ": " + std::to_string(i * 37 % 1000) + " coins");
        button = SpriteAtlas::Get("ui/button_blue");
        text.size = 14;
        text.align = HAlign::Center;
        text.valign = VAlign::Middle;
    }

    void Draw(Canvas2D& c, int frame) const {
        c.Clear(Color::FromRGBA8(40, 60, 90));
        // World sprites: a 32 x 18 unit camera.
        c.SetTransform(Affine2D::WorldToPixels({-16, -9, 32, 18}, c.Width(), c.Height()));
        for (int i = 0; i < kSprites; ++i) {
            ImageStyle st;
            st.rotation = (i % 4 == 0) ? static_cast<float>((i * 7 + frame) % 360) : 0.f;  // a quarter turn
            st.flipX = i % 3 == 0;
            st.tint = Color(1, 1, 1, 0.9f);
            const float x = -15.f + (i % 25) * 1.25f, y = -8.f + (i / 25) * 0.85f;
            c.DrawSpriteAt(sprites[i % sprites.size()], {x, y}, {0.6f, 0.6f}, st);
        }
        // UI in pixels.
        c.SetTransform(Affine2D::Identity());
        for (int i = 0; i < kUiElements; ++i) {
            const Rect r{10.f + (i % 10) * 126.f, 10.f + (i / 10) * 35.f, 120.f, 32.f};
            c.DrawSlicedSprite(button, r, 0.3f);
            c.DrawText(labels[i], r, text);
        }
    }
};

void RunFrames(benchmark::State& state, Canvas2D& canvas, bool request) {
    Scene scene;
    // Warm-up: sprites are drawn and labels laid out once, on first use.
    canvas.RequestFrame();
    canvas.BeginFrame();
    scene.Draw(canvas, 0);
    canvas.EndFrame();
    int frame = 0;
    for (auto _ : state) {
        if (request) canvas.RequestFrame();
        canvas.BeginFrame();
        scene.Draw(canvas, frame++);
        canvas.EndFrame();
    }
    state.counters["ui"] = kUiElements;
    state.counters["sprites"] = kSprites;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto canvas = SurfaceCanvas::Create(kWidth, kHeight);
    if (!canvas) return state.SkipWithError("no surface");
    RunFrames(state, *canvas, true);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

// Headless frames nobody asked to see: the draw calls return at once.
void BM_HeadlessFrameNotDrawn(benchmark::State& state) {
    auto canvas = SurfaceCanvas::Create(kWidth, kHeight);
    if (!canvas) return state.SkipWithError("no surface");
    RunFrames(state, *canvas, false);
}
BENCHMARK(BM_HeadlessFrameNotDrawn)->Unit(benchmark::kMicrosecond);

void BM_WindowFrame(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver && std::string(driver) == "dummy") || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")))
        return state.SkipWithError("no display (run under xvfb-run for the window backend)");
    auto window = WindowCanvas::Create("bench", kWidth, kHeight, state.range(0) == 1, false);
    if (!window) return state.SkipWithError("no window");
    window->SetVSync(false);
    RunFrames(state, *window, true);
    state.SetLabel(window->IsSoftware() ? "software renderer" : "accelerated renderer");
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Laying out labels that were never seen: the cost of a screen full of new text.
void BM_LayoutNewLabels(benchmark::State& state) {
    TextStyle style;
    style.size = 24;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            benchmark::DoNotOptimize(LayoutText("Label number " + std::to_string(n++), style, {300, 40}));
    }
    state.counters["labels"] = 200;
}
BENCHMARK(BM_LayoutNewLabels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
