#pragma once
// A software surface that the world draws into while it lives, for headless screenshots: set
// as the canvas, framed by the render phase's first and last hooks, and removed on destruction.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"

namespace engine::test {

class HeadlessCanvas {
public:
    HeadlessCanvas(int width, int height) : _surface(SurfaceCanvas::Create(width, height)) {
        if (!_surface) return;
        Graphics::SetCanvas(_surface.get());
        _hooks[0] = World::AddHook(Phase::Render, [] { Graphics::canvas()->BeginFrame(); }, -1000000);
        _hooks[1] = World::AddHook(Phase::Render, [] { Graphics::canvas()->EndFrame(); }, 1000000);
    }
    ~HeadlessCanvas() {
        if (!_surface) return;
        World::RemoveHook(_hooks[0]);
        World::RemoveHook(_hooks[1]);
        Graphics::SetCanvas(nullptr);
    }
    HeadlessCanvas(const HeadlessCanvas&) = delete;
    HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

    SurfaceCanvas* get() const { return _surface.get(); }
    SurfaceCanvas* operator->() const { return _surface.get(); }
    explicit operator bool() const { return _surface != nullptr; }

    // Where a picture goes: FROLIX_SCREENSHOT_DIR when set, else the test's data folder.
    static std::filesystem::path Out(const char* name) {
        const char* dir = std::getenv("FROLIX_SCREENSHOT_DIR");
        return (dir && *dir ? std::filesystem::path(dir) : TestWorld::DataDir()) / name;
    }

private:
    std::unique_ptr<SurfaceCanvas> _surface;
    int _hooks[2] = {0, 0};
};

} // namespace engine::test
