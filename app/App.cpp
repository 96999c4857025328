#include "app/App.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/TestScene.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Input.h"
#include "engine/core/Messages.h"
#include "platform/native/AnrManagerPlugin.h"
#include "platform/native/NativeBridge.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kCanvasWidth = 1920, kCanvasHeight = 1080;

struct AppState {
    std::function<void()> firstScene;
    HeadlessMode headlessMode;
    fs::path tempDataDir;  // removed at the end of a headless run
    bool sdlUp = false;
    int frameHooks[2] = {0, 0};
};

AppState& S() {
    static AppState s;
    return s;
}

fs::path MakeTempDataDir() {
    std::string pattern = (fs::temp_directory_path() / "frolix-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void LoadFirstScene() {
    if (S().firstScene) {
        S().firstScene();
        return;
    }
    RegisterTestScene();
    engine::SceneManager::LoadScene("EngineTest");
}

// The canvas frame wraps every render hook of the world.
void InstallFrameHooks(engine::Canvas2D* canvas) {
    engine::Graphics::SetCanvas(canvas);
    S().frameHooks[0] = engine::World::AddHook(engine::Phase::Render, [] {
        if (auto* c = engine::Graphics::canvas()) c->BeginFrame();
    }, -1000000);
    S().frameHooks[1] = engine::World::AddHook(engine::Phase::Render, [] {
        if (auto* c = engine::Graphics::canvas()) c->EndFrame();
    }, 1000000);
}

void RemoveFrameHooks() {
    for (int& id : S().frameHooks) {
        engine::World::RemoveHook(id);
        id = 0;
    }
    engine::Graphics::SetCanvas(nullptr);
}

bool SaveScreenshot(engine::Canvas2D& canvas, const std::string& path) {
    if (canvas.SavePNG(path)) {
        engine::Log::Infof("Screenshot saved to {}", path);
        return true;
    }
    std::fprintf(stderr, "frolix: could not save the screenshot to '%s'\n", path.c_str());
    return false;
}

} // namespace

void SetFirstScene(std::function<void()> loadFirstScene) { S().firstScene = std::move(loadFirstScene); }
void SetHeadlessMode(HeadlessMode mode) { S().headlessMode = std::move(mode); }

bool Setup(const AppOptions& options) {
    if (!options.assetsDir.empty()) {
        std::error_code ec;
        if (!fs::is_directory(options.assetsDir, ec)) {
            std::fprintf(stderr, "frolix: --assets: '%s' is not a folder\n", options.assetsDir.c_str());
            return false;
        }
        engine::Assets::SetRoot(options.assetsDir);
    }
    fs::path data;
    if (!options.dataDir.empty()) {
        data = options.dataDir;
    } else if (options.headless) {
        data = S().tempDataDir = MakeTempDataDir();
        if (data.empty()) {
            std::fprintf(stderr, "frolix: could not make a temporary data folder\n");
            return false;
        }
    } else {
        data = engine::DataFolder::DefaultPath();
    }
    std::error_code ec;
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) {
        std::fprintf(stderr, "frolix: --data-dir: '%s' cannot be used as a folder\n", data.c_str());
        return false;
    }
    engine::DataFolder::Set(data);
    engine::Log::SetFile(engine::DataFolder::File("frolix.log").string());
    if (options.headless) engine::Log::SetStderrLevel(engine::LogLevel::Warning);

    if (options.seed) engine::Random::Seed(static_cast<std::uint32_t>(*options.seed));
    if (options.headless) engine::Clock::SetSimulated(true);

    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "frolix: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    S().sdlUp = true;
    engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    // Headless runs use the silent backend: the same calls and bookkeeping, no device.
    engine::AudioSystem::Init(options.headless);
    // Plug-in answers reach their object on the main thread, in the next frame, as on a phone.
    platform::NativeBridge::SetMessageSink([](const std::string& object, const std::string& method, const std::string& message) {
        engine::MainThreadQueue::Post([=] { engine::Messages::Send(object, method, message); });
    });
    // The frozen-frame watchdog takes each finished frame as the sign of life.
    engine::World::AddHook(engine::Phase::EndOfFrame, [] { platform::AnrManagerPlugin::Heartbeat(); });
    return true;
}

void Shutdown() {
    engine::World::Quit();
    RemoveFrameHooks();
    engine::AudioSystem::Shutdown();
    engine::Log::SetFile("");
    if (S().sdlUp) SDL_Quit();
    S().sdlUp = false;
    if (!S().tempDataDir.empty()) {
        std::error_code ec;
        fs::remove_all(S().tempDataDir, ec);
        S().tempDataDir.clear();
    }
}

int RunHeadless(const AppOptions& options) {
    auto canvas = engine::SurfaceCanvas::Create(kCanvasWidth, kCanvasHeight);
    if (!canvas) {
        std::fprintf(stderr, "frolix: the headless surface could not be made\n");
        return 1;
    }
    engine::Input::SetScreenSize({float(kCanvasWidth), float(kCanvasHeight)});
    InstallFrameHooks(canvas.get());
    LoadFirstScene();

    if (auto& mode = S().headlessMode; mode.wants && mode.wants(options)) {
        long long frame = 0;
        const long long shotFrame = options.at ? std::max<long long>(1, std::llround(*options.at / kHeadlessFrame)) : -1;
        bool shotFailed = false;
        auto tick = [&] {
            const bool shoot = !options.screenshot.empty() && ++frame == shotFrame;
            if (shoot) canvas->RequestFrame();
            engine::World::Tick(kHeadlessFrame);
            engine::WorkerPool::WaitIdle();
            if (shoot && !SaveScreenshot(*canvas, options.screenshot)) shotFailed = true;
        };
        RunResult result = mode.run(options, tick);
        if (!result.json.empty()) std::printf("%s\n", result.json.c_str());
        RemoveFrameHooks();
        return result.exitCode != 0 ? result.exitCode : shotFailed ? 1 : 0;
    }

    const long long frames = options.frames.value_or(1);
    // The screenshot frame: the one that reaches `at` seconds, or the last.
    long long shotFrame = frames;
    if (options.at) shotFrame = std::max<long long>(1, std::llround(*options.at / kHeadlessFrame));
    bool shotTaken = false;
    for (long long f = 1; f <= frames; ++f) {
        const bool shoot = !options.screenshot.empty() && f == shotFrame;
        if (shoot) canvas->RequestFrame();
        engine::World::Tick(kHeadlessFrame);
        // Work asked for in this frame is joined before the next, so a seed replays exactly.
        engine::WorkerPool::WaitIdle();
        if (shoot) shotTaken = SaveScreenshot(*canvas, options.screenshot);
    }
    if (!options.screenshot.empty() && !shotTaken) {
        if (shotFrame > frames) std::fprintf(stderr, "frolix: --at is past the last frame; no screenshot\n");
        return 1;
    }
    std::printf("{\"frames\":%llu,\"simSeconds\":%.3f}\n", engine::Time::frameCount(), engine::Time::unscaledTimeAsDouble());
    RemoveFrameHooks();
    return 0;
}

int RunWindow(const AppOptions& options) {
    auto canvas = engine::WindowCanvas::Create("Frolix", 1280, 720);
    if (!canvas) {
        std::fprintf(stderr, "frolix: no window could be opened (is there a display?); try --headless\n");
        return 1;
    }
    canvas->SetVSync(true);
    InstallFrameHooks(canvas.get());
    LoadFirstScene();

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    long long frame = 0;
    const long long shotFrame = options.at ? std::max<long long>(1, std::llround(*options.at * 60)) : options.frames.value_or(-1);
    while (running) {
        int outW = canvas->Width(), outH = canvas->Height();
        int winW = 1, winH = 1;
        SDL_GetWindowSize(canvas->Window(), &winW, &winH);
        const float sx = float(outW) / float(std::max(1, winW)), sy = float(outH) / float(std::max(1, winH));
        engine::Input::SetScreenSize({float(outW), float(outH)});
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                engine::Input::Inject({0, e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerPhase::Down : engine::PointerPhase::Up,
                                       {float(e.button.x) * sx, float(e.button.y) * sy}});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                engine::Input::InjectScroll({{float(mx) * sx, float(my) * sy},
                                             {float(e.wheel.x) * flip, float(e.wheel.y) * flip}});
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                engine::Input::Inject({0, engine::PointerPhase::Move, {float(e.motion.x) * sx, float(e.motion.y) * sy}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto phase = e.type == SDL_FINGERDOWN ? engine::PointerPhase::Down
                             : e.type == SDL_FINGERUP ? engine::PointerPhase::Up : engine::PointerPhase::Move;
                // Touch fingers count from 1; the mouse is finger 0.
                int id = 1 + int(e.tfinger.fingerId % 1000);
                engine::Input::Inject({id, phase, {e.tfinger.x * float(outW), e.tfinger.y * float(outH)}});
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine::World::SendApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine::World::SendApplicationPause(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::World::SendApplicationFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::World::SendApplicationFocus(true);
                break;
            default: break;
            }
        }
        if (!running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = double(now - last) / double(freq);
        last = now;
        engine::World::Tick(dt);
        ++frame;
        if (frame == shotFrame && !options.screenshot.empty()) SaveScreenshot(*canvas, options.screenshot);
        if (options.frames && frame >= *options.frames) running = false;
        if (int fps = engine::Time::targetFrameRate(); fps > 0) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            const double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
    }
    engine::World::SendApplicationPause(true);  // as a phone does before it closes the app
    RemoveFrameHooks();
    return 0;
}

} // namespace app
