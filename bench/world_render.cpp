// A world frame through the camera pipeline, headless: 500 sprite renderers sorted and drawn by
// one camera, plus the frame's simulation (particles with trigger colliders, trails). Time per
// iteration is time per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/ColliderTriggerShape.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSprites = 500;

// A world with a camera and a canvas whose frame wraps the render hooks, as the app sets it up.
class BenchWorld {
public:
    // The canvas may come back null, so the hooks test for it and callers must ask ok() before
    // they draw. The two order values put BeginFrame ahead of the other render hooks and EndFrame
    // after them.
    BenchWorld() {
        TestWorld::Begin();
        // A static local runs its initializer once per process, so the atlas is loaded for the
        // first benchmark and kept for the later ones.
        static const bool loaded = SpriteAtlas::Load(std::string(FROLIX_DEFAULT_ASSETS) + "/sprites.json");
        (void)loaded;
        canvas = SurfaceCanvas::Create(kWidth, kHeight);
        Graphics::SetCanvas(canvas.get());
        _hooks[0] = World::AddHook(Phase::Render, [] { if (auto* c = Graphics::canvas()) c->BeginFrame(); }, -1000000);
        _hooks[1] = World::AddHook(Phase::Render, [] { if (auto* c = Graphics::canvas()) c->EndFrame(); }, 1000000);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 9;
    }
    // The hooks and the world go first, then Graphics drops its raw pointer. The canvas member is
    // destroyed only after this body, so Graphics is never left pointing at a dead canvas.
    ~BenchWorld() {
        World::RemoveHook(_hooks[0]);
        World::RemoveHook(_hooks[1]);
        TestWorld::End();
        Graphics::SetCanvas(nullptr);
    }
    bool ok() const { return canvas != nullptr; }
    std::unique_ptr<SurfaceCanvas> canvas;

private:
    int _hooks[2] = {0, 0};
};

void AddSprites(int count) {
    std::vector<std::string> names;
    for (const auto& prefix : {"face/", "icon/", "game/"})
        for (const auto& name : SpriteAtlas::Shared().Names(prefix)) names.push_back(name);
    // The sprite index below is a remainder by names.size(), which must not be zero, so a
    // placeholder name stands in when the atlas offers none.
    if (names.empty()) names.push_back("missing");
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("sprite");
        // A grid of 25 columns: 500 sprites make 20 rows, from -15 to 15 across and from -8 to
        // 8.15 upwards. The depth runs through 0 to 6.
        go->transform().SetPosition({-15.f + (i % 25) * 1.25f, -8.f + (i / 25) * 0.85f, float(i % 7)});
        go->transform().SetLocalScale({0.6f, 0.6f, 1});
        // One sprite in four is also tilted: number 100 gets 40 degrees about y and 700 % 360 =
        // 340 about z.
        if (i % 4 == 0) go->transform().SetLocalEulerAngles({0, float(i % 60), float(i * 7 % 360)});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSpriteName(names[std::size_t(i) % names.size()]);
        // Five orders against seven depths give 35 pairs, so the 500 sprites hold many ties in
        // both and the sort has to settle them.
        r->sortingOrder = i % 5;
        r->flipX = i % 3 == 0;
        r->color = Color(1, 1, 1, 0.9f);
    }
}

void BM_WorldFrame500Sprites(benchmark::State& state) {
    BenchWorld world;
    if (!world.ok()) return state.SkipWithError("no surface");
    AddSprites(kSprites);
    // A headless frame is drawn only on request, so the warm-up asks for one as well; otherwise
    // the sprites' first use would fall into the timed loop.
    world.canvas->RequestFrame();
    World::Tick(1.0 / 60);  // warm-up: sprites drawn into pictures on first use
    for (auto _ : state) {
        world.canvas->RequestFrame();
        World::Tick(1.0 / 60);
    }
    // Holds the count of the final frame, a check that the sprites were really drawn.
    state.counters["drawn"] = RenderPipeline::DrawnLastFrame();
}
BENCHMARK(BM_WorldFrame500Sprites)->Unit(benchmark::kMillisecond);

// Headless frames nobody asked to see: sorting and drawing are skipped entirely.
void BM_WorldFrame500SpritesNotDrawn(benchmark::State& state) {
    BenchWorld world;
    if (!world.ok()) return state.SkipWithError("no surface");
    AddSprites(kSprites);
    for (auto _ : state) World::Tick(1.0 / 60);
}
BENCHMARK(BM_WorldFrame500SpritesNotDrawn)->Unit(benchmark::kMicrosecond);

// The same 500 sprites put in draw order, without drawing.
void BM_DrawOrder500Sprites(benchmark::State& state) {
    BenchWorld world;
    if (!world.ok()) return state.SkipWithError("no surface");
    AddSprites(kSprites);
    Camera* cam = Camera::main();
    // No frame is ticked here, so the time is that of DrawOrder alone; DoNotOptimize keeps its
    // unused result from being optimized away.
    for (auto _ : state) benchmark::DoNotOptimize(RenderPipeline::DrawOrder(*cam));
}
BENCHMARK(BM_DrawOrder500Sprites)->Unit(benchmark::kMicrosecond);

// Simulation only: a fountain of up to 2000 particles tested against 4 trigger colliders, and
// 50 trails, headless and not drawn.
void BM_ParticlesWithTriggers(benchmark::State& state) {
    BenchWorld world;
    if (!world.ok()) return state.SkipWithError("no surface");
    GameObject* go = GameObject::Create("fountain");
    auto* ps = go->AddComponent<ParticleSystem>();
    // At 700 particles a second living 3 seconds the count would settle near 2100, so the limit of
    // 2000 is what holds it.
    ps->main.maxParticles = 2000;
    ps->main.startLifetime = 3;
    ps->main.gravityModifier = 0.3f;
    ps->emission.rateOverTime = 700;
    ps->trigger.enabled = true;
    for (int i = 0; i < 4; ++i) {
        GameObject* goal = GameObject::Create("goal");
        // The four boxes stand in a row at x = -6, -2, 2 and 6, each 2 wide, leaving gaps of 2
        // where particles can pass untouched.
        goal->transform().SetPosition({-6.f + 4.f * i, 4, 0});
        auto* box = goal->AddComponent<BoxCollider2D>();
        box->SetTrigger(true);
        box->SetSize({2, 1});
        ps->trigger.colliders.push_back(std::make_shared<ColliderTriggerShape>(box));
    }
    std::vector<GameObject*> runners;
    for (int i = 0; i < 50; ++i) {
        GameObject* r = GameObject::Create("runner");
        r->AddComponent<TrailRenderer>()->minVertexDistance = 0.05f;
        runners.push_back(r);
    }
    // 300 frames are 5 simulated seconds, longer than a particle's life of 3, so the timed frames
    // start with a full fountain.
    for (int i = 0; i < 300; ++i) World::Tick(1.0 / 60);  // fill up
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Runners move 0.1 a frame, more than the trail's minimum vertex distance of 0.05, and
        // jump back after 40 frames. Runner 37 at frame 45 stands at x = 7 + 0.5 = 7.5 and y = 3,
        // since i / 10 is a whole-number division.
        for (std::size_t i = 0; i < runners.size(); ++i)
            runners[i]->transform().SetPosition({float(i % 10) + 0.1f * float(frame % 40), float(i / 10), 0});
        World::Tick(1.0 / 60);
    }
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_ParticlesWithTriggers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
