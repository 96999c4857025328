/*
 * Starts the engine for one run, drives its frames and takes it down again. Setup picks the
 * folders and brings up SDL and audio; RunWindow or RunHeadless then makes a canvas, hooks it
 * around the world's render phase, loads the first scene and ticks the world until the run ends.
 * SetFirstScene and SetHeadlessMode must be called before the run function that reads what they
 * store. Both loops share one AppState, which also remembers what Shutdown has to undo: the frame
 * hooks, SDL and a temporary data folder.
 */
#include "app/App.h"

#include <SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "app/TestScene.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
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
#include "engine/render/Text.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Simulated length of a headless tick; a time in seconds divided by it gives a frame number, so
// 2.0 s is frame 120.
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kCanvasWidth = 1920, kCanvasHeight = 1080;

struct AppState {
    // While this is empty, LoadFirstScene falls back to the engine's test scene.
    std::function<void()> firstScene;
    HeadlessMode headlessMode;
    fs::path tempDataDir;  // removed at the end of a headless run
    // Set only after SDL_Init succeeds, so Shutdown knows whether there is an SDL to quit.
    bool sdlUp = false;
    int frameHooks[2] = {0, 0};
};

// A function-local static is built on the first call, so the state is ready whenever a setter or
// Setup first asks for it.
AppState& S() {
    static AppState s;
    return s;
}

// mkdtemp writes the unique name over the X's in the string itself, which is why the pattern is a
// mutable local. An empty path means the folder could not be made.
fs::path MakeTempDataDir() {
    std::string pattern = (fs::temp_directory_path() / "frolix-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The keys the game reads, by their SDL key code; none for the others.
std::optional<engine::Key> ArrowKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_LEFT: return engine::Key::Left;
    case SDLK_RIGHT: return engine::Key::Right;
    case SDLK_UP: return engine::Key::Up;
    case SDLK_DOWN: return engine::Key::Down;
    default: return std::nullopt;
    }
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
    // Both hooks look the canvas up on each call instead of capturing it, so they do nothing once
    // it has been set to null.
    S().frameHooks[0] = engine::World::AddHook(engine::Phase::Render, [] {
        if (auto* c = engine::Graphics::canvas()) c->BeginFrame();
    }, -1000000);
    S().frameHooks[1] = engine::World::AddHook(engine::Phase::Render, [] {
        if (auto* c = engine::Graphics::canvas()) c->EndFrame();
    }, 1000000);
}

// Can run twice, once as a loop ends and once from Shutdown; clearing each id keeps the second
// pass from handing World an id that was already removed.
void RemoveFrameHooks() {
    for (int& id : S().frameHooks) {
        engine::World::RemoveHook(id);
        id = 0;
    }
    engine::Graphics::SetCanvas(nullptr);
}

// ---- Losing the display --------------------------------------------------------------------
// Xlib ends the process with exit() when its connection breaks (the server went away, or the
// window was killed): static objects would then die under the worker, watchdog and audio
// threads. The game leaves as on a pause instead: it saves, stops its own threads and goes.
std::thread::id g_mainThread;

// Only the main thread does the orderly part, and only once: a second entry, for instance from a
// display call made during the save, goes straight to _Exit, as does a call from another thread.
[[noreturn]] void LeaveAfterLostDisplay() {
    static std::atomic<bool> leaving{false};
    if (!leaving.exchange(true) && std::this_thread::get_id() == g_mainThread) {
        engine::Log::Error("The display was lost; the game saved and quit");
        // The order matters: the pause may queue work, WaitIdle lets it finish, and the log file
        // is changed last so that the earlier steps still log to it.
        engine::World::SendApplicationPause(true);
        engine::WorkerPool::WaitIdle();
        engine::AudioSystem::Shutdown();
        engine::Log::SetFile("");
    } else {
        std::fputs("frolix: the display was lost\n", stderr);
    }
    // _Exit skips static destructors and atexit handlers, as wanted here, but it need not flush
    // stdio either, so that is done by hand.
    std::fflush(nullptr);
    std::_Exit(1);
}

int OnDisplayIoError(void*) { LeaveAfterLostDisplay(); }

// The handler goes into the Xlib the video driver loaded; other drivers have nothing to catch.
void CatchLostDisplay() {
    // Assumes the caller is the main thread. RunWindow calls this after its window is made, when
    // the video driver has loaded its libraries.
    g_mainThread = std::this_thread::get_id();
    // A write to a closed connection must come back as an error, not end the game by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so nothing new is
    // loaded under a driver that does without X11.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(&OnDisplayIoError);
    dlclose(xlib);  // still loaded by the driver
}

// A false result makes a headless run end with exit 1; the window loop ignores it and goes on.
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

namespace {
// The message in a small window of our own, for a desktop where the system's message box cannot
// show (no dialog tool, no fonts for it): it closes on a click, a key or the close button.
void ShowNotice(const std::string& message) {
    // SDL counts subsystem starts, so this pairs with the SDL_QuitSubSystem at the end and leaves
    // alone a video system that was already up.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    if (auto canvas = engine::WindowCanvas::Create("Frolix", 960, 240)) {
        engine::TextStyle style;
        style.size = 30;
        style.align = engine::HAlign::Center;
        style.valign = engine::VAlign::Middle;
        const std::string text = message + "\n\n<size=70%>Click to close</size>";
        // The queue is drained in each round; after the closing event one last frame is drawn
        // before the condition ends the loop.
        for (bool open = true; open;) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYUP) open = false;
            canvas->BeginFrame();
            canvas->Clear(engine::Color::FromRGBA8(27, 39, 66));
            // The text keeps a margin of 5% on each side: on a canvas 960 wide it starts at 48 and
            // is 864 wide.
            const float w = float(canvas->Width()), h = float(canvas->Height());
            canvas->DrawText(text, {w * 0.05f, 0, w * 0.9f, h}, style);
            canvas->EndFrame();
            SDL_Delay(30);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace

// SDL allows its message box before SDL_Init, so this works ahead of Setup. ShowNotice is tried
// only when the system's box reports an error.
int RefuseToStart(const AppOptions& options, const std::string& message, int code) {
    std::fprintf(stderr, "frolix: %s\n", message.c_str());
    if (!options.headless && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Frolix", message.c_str(), nullptr) != 0)
        ShowNotice(message);
    return code;
}

// Steps rely on earlier ones: the log file lies in the data folder and the sprite atlas in the
// assets folder. A false return can leave a temporary folder recorded in AppState, which Shutdown
// removes.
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
    // An explicit folder wins even in a headless run and is kept; only one made here is recorded
    // as temporary and deleted later.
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
    // The check below decides, not the result of this call: a folder that already exists is as
    // good as a new one.
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) {
        std::fprintf(stderr, "frolix: --data-dir: '%s' cannot be used as a folder\n", data.c_str());
        return false;
    }
    engine::DataFolder::Set(data, S().tempDataDir.empty() ? engine::DataFolder::Lifetime::Kept
                                                           : engine::DataFolder::Lifetime::Temporary);
    engine::Log::SetFile(engine::DataFolder::File("frolix.log").string());
    if (options.headless) engine::Log::SetStderrLevel(engine::LogLevel::Warning);

    // Only the low 32 bits of the seed count, so 4294967297 seeds the same as 1.
    if (options.seed) engine::Random::Seed(static_cast<std::uint32_t>(*options.seed));
    if (options.headless) engine::Clock::SetSimulated(true);

    if (options.headless) {
        // These overwrite values from the environment (the last argument is 1) and must be set
        // before SDL picks its drivers.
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

// The world quits first, while audio and the log file are still there for it; the temporary folder
// goes last, after everything that may write into it.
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

// A code other than 0 passes through, so failed saves never replace an earlier failure.
int ReportFailedSaves(const AppOptions& options, int code) {
    const auto failed = engine::FileStore::FailedWrites();
    if (!options.headless || failed.count == 0 || code != 0) return code;
    std::fprintf(stderr, "frolix: %d save(s) failed; the last: '%s': %s\n", failed.count, failed.lastPath.c_str(),
                 failed.lastError.c_str());
    return 1;
}

// Draws to an off-screen surface without waiting for real time. A game mode that wants these
// options drives the frames itself through tick; otherwise a fixed number of frames runs, 1 by
// default.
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
        // An `at` of 0.5 gives frame 30, and 0 is raised to 1, the first frame there is. Without
        // it the value is -1, which the counter never reaches.
        const long long shotFrame = options.at ? std::max<long long>(1, std::llround(*options.at / kHeadlessFrame)) : -1;
        bool shotFailed = false;
        // Finishes one frame completely, worker jobs included, before the mode gets control back.
        // The counter advances only when a screenshot is wanted, as nothing else reads it.
        auto tick = [&] {
            const bool shoot = !options.screenshot.empty() && ++frame == shotFrame;
            // The request must come before the tick that draws the frame; the picture is saved
            // after it.
            if (shoot) canvas->RequestFrame();
            engine::World::Tick(kHeadlessFrame);
            engine::WorkerPool::WaitIdle();
            if (shoot && !SaveScreenshot(*canvas, options.screenshot)) shotFailed = true;
        };
        RunResult result = mode.run(options, tick);
        if (!result.json.empty()) std::printf("%s\n", result.json.c_str());
        if (!options.screenshot.empty()) {
            if (!options.at) {
                // The run decides its own end, so the last frame is drawn once it is known.
                canvas->RequestFrame();
                engine::World::Tick(kHeadlessFrame);
                engine::WorkerPool::WaitIdle();
                if (!SaveScreenshot(*canvas, options.screenshot)) shotFailed = true;
            } else if (frame < shotFrame) {
                std::fprintf(stderr, "frolix: --at is past the last frame; no screenshot\n");
                shotFailed = true;
            }
        }
        RemoveFrameHooks();
        // The mode's own exit code comes first; a failed screenshot only turns a 0 into 1.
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
    // SaveScreenshot has already reported a picture it could not write. The extra line is for a
    // frame the loop never reached, such as --at 2 (frame 120) with --frames 60.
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
    CatchLostDisplay();
    InstallFrameHooks(canvas.get());
    LoadFirstScene();

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    long long frame = 0;
    // Without `at` the picture is of the last frame of --frames; with neither, -1 never matches.
    const long long shotFrame = options.at ? std::max<long long>(1, std::llround(*options.at * 60)) : options.frames.value_or(-1);
    while (running) {
        int outW = canvas->Width(), outH = canvas->Height();
        int winW = 1, winH = 1;
        SDL_GetWindowSize(canvas->Window(), &winW, &winH);
        // Mouse events use window units, the canvas its own pixels: a window 1280 wide with a
        // canvas of 2560 gives sx 2, so a click at x 100 lands at 200. The max avoids a division
        // by 0.
        const float sx = float(outW) / float(std::max(1, winW)), sy = float(outH) / float(std::max(1, winH));
        engine::Input::SetScreenSize({float(outW), float(outH)});
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events; those are dropped because the finger
                // cases below deliver the same touch.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                engine::Input::Inject({0, e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerPhase::Down : engine::PointerPhase::Up,
                                       {float(e.button.x) * sx, float(e.button.y) * sy}});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                // A flipped wheel reports opposite signs, and the factor -1 turns them back.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                engine::Input::InjectScroll({{float(mx) * sx, float(my) * sy},
                                             {float(e.wheel.x) * flip, float(e.wheel.y) * flip}});
                break;
            }
            case SDL_MOUSEMOTION:
                // Movement counts only while the left button is held, so a hovering mouse injects
                // nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                engine::Input::Inject({0, engine::PointerPhase::Move, {float(e.motion.x) * sx, float(e.motion.y) * sy}});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (auto key = ArrowKey(e.key.keysym.sym)) engine::Input::InjectKey(*key, e.type == SDL_KEYDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto phase = e.type == SDL_FINGERDOWN ? engine::PointerPhase::Down
                             : e.type == SDL_FINGERUP ? engine::PointerPhase::Up : engine::PointerPhase::Move;
                // Touch fingers count from 1; the mouse is finger 0.
                int id = 1 + int(e.tfinger.fingerId % 1000);
                // Finger positions are fractions of the window, so they are multiplied by the full
                // canvas size and not by sx and sy.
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
        // A quit event ends the loop here, without another tick.
        if (!running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // Covers the previous frame's work and its delay, so the world advances by the real time
        // that passed.
        const double dt = double(now - last) / double(freq);
        last = now;
        engine::World::Tick(dt);
        ++frame;
        if (frame == shotFrame && !options.screenshot.empty()) SaveScreenshot(*canvas, options.screenshot);
        if (options.frames && frame >= *options.frames) running = false;
        if (int fps = engine::Time::targetFrameRate(); fps > 0) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            // At 60 fps with 4 ms spent, 12.67 ms remain and SDL_Delay gets 12, as the cast drops
            // the fraction. A wait of 1 ms or less is skipped.
            const double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
    }
    engine::World::SendApplicationPause(true);  // as a phone does before it closes the app
    RemoveFrameHooks();
    return 0;
}

} // namespace app
