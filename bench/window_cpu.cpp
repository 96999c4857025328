// Process CPU per frame in a real 1280 x 720 window (run it under Xvfb), side by side in one run:
// the floor (a loop that only clears the window, draws a few quads and presents it), the idle main
// menu, and Race with four bots. The game's phases are judged against the floor, since the cost
// of presenting depends on the machine: see scripts/window-cpu.sh.
//   bench_window_cpu [SECONDS_PER_PHASE]
#include <algorithm>
#include <atomic>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "core/AppScenes.h"
#include "core/Challenge.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Assets.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "ui/popup/PopupManager.h"

// Heap allocations through operator new, all threads, to show what a steady frame allocates.
namespace {
std::atomic<long long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The compiler cannot see that this new is malloc underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace Quorrel::Frolix;
using General::Common::Challenge;
using General::Common::GameManager;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Runs frames at 60 per second as the window does; answers CPU milliseconds per frame over the
// last `frames` of them.
struct Pacer {
    engine::WindowCanvas& canvas;
    double last = WallSeconds();

    void Frame(const std::function<void(double)>& body) {
        const double now = WallSeconds();
        const double dt = now - last;
        last = now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        body(dt);
        const double wait = 1.0 / 60 - (WallSeconds() - now);
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
    }
    struct Figure {
        double cpuMsPerFrame, fps, allocationsPerFrame;
    };
    Figure Measure(int frames, const std::function<void(double)>& body) {
        const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
        const long long allocations0 = g_allocations.load();
        for (int i = 0; i < frames; ++i) Frame(body);
        return {(CpuSeconds() - cpu0) * 1000 / frames, frames / (WallSeconds() - wall0),
                double(g_allocations.load() - allocations0) / frames};
    }
};

void Report(const char* name, Pacer::Figure f, double floor) {
    std::printf("%-10s %7.2f ms CPU per frame  %5.1f fps  %7.1f allocations per frame", name, f.cpuMsPerFrame, f.fps,
                f.allocationsPerFrame);
    if (floor > 0) std::printf("  %.2fx the floor", f.cpuMsPerFrame / floor);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 10;
    const int frames = int(seconds * 60);
    std::string pattern = (std::filesystem::temp_directory_path() / "frolix-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path data = pattern;
    engine::DataFolder::Set(data);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
    auto canvas = engine::WindowCanvas::Create("Frolix bench", 1280, 720);
    if (!canvas) {
        std::fprintf(stderr, "no window: run under a display (Xvfb)\n");
        return 1;
    }
    canvas->SetVSync(true);
    engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    engine::AudioSystem::Init(true);
    Pacer pacer{*canvas};

    // The floor: clear, a few quads, present.
    auto floorFrame = [&](double) {
        canvas->BeginFrame();
        for (int i = 0; i < 8; ++i)
            canvas->FillRect({40.f + 150.f * float(i), 300, 120, 120}, engine::Color::FromRGBA8(40, 160, 80));
        canvas->EndFrame();
    };
    for (int i = 0; i < 60; ++i) pacer.Frame(floorFrame);
    const auto floor = pacer.Measure(frames, floorFrame);
    Report("floor", floor, 0);

    // The game, framed as the window frames it.
    engine::Graphics::SetCanvas(canvas.get());
    engine::Input::SetScreenSize({float(canvas->Width()), float(canvas->Height())});
    engine::World::AddHook(engine::Phase::Render, [] { engine::Graphics::canvas()->BeginFrame(); }, -1000000);
    engine::World::AddHook(engine::Phase::Render, [] { engine::Graphics::canvas()->EndFrame(); }, 1000000);
    General::Common::AppScenes::LoadBootstrap();
    auto tick = [](double dt) {
        General::Common::HeadlessRun::AnswerPopups();
        engine::World::Tick(dt);
    };
    for (int i = 0; i < 60 * 60; ++i) {
        pacer.Frame(tick);
        if (auto* m = GameManager::Existing(); m && m->IsLaunched()) break;
    }
    auto* manager = GameManager::Existing();
    if (!manager || !manager->IsLaunched()) {
        std::fprintf(stderr, "the main menu was not reached\n");
        return 1;
    }
    // The first day's reward and any other greeting closed, the menu settles.
    for (int i = 0; i < 240; ++i) {
        pacer.Frame(tick);
        if (auto* popups = UI::Popup::PopupManager::Existing())
            for (auto* popup : popups->ActivePopups())
                if (popup->GetState() == UI::Popup::Popup::State::Shown) popup->Hide(true, std::nullopt, true);
    }
    Report("menu", pacer.Measure(frames, tick), floor.cpuMsPerFrame);

    // Race with four bots, as the menu's road starts it.
    for (int c = 0; c < 4; ++c) Challenge::BotEnabled(General::Enums::Players(c), true);
    Challenge challenge(Challenge::Type::Quick);
    challenge.levels = {"Race"};
    manager->SetChallenge(std::move(challenge));
    manager->StartChallenge();
    for (int i = 0; i < 60 * 60; ++i) {
        pacer.Frame(tick);
        if (!manager->IsSceneLoading() && Games::Level::Existing() && manager->CurrentScene() != manager->homeScene) break;
    }
    manager->StartGame();
    for (int i = 0; i < 180; ++i) pacer.Frame(tick);
    Report("race", pacer.Measure(std::min(frames, 60 * 8), tick), floor.cpuMsPerFrame);

    engine::World::Quit();
    engine::Graphics::SetCanvas(nullptr);
    canvas.reset();
    engine::AudioSystem::Shutdown();
    SDL_Quit();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
