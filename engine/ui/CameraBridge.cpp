// Event cameras for the world cameras of engine/render.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/EventCamera.h"

#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"

namespace engine::ui {
namespace {

class WorldCamera final : public EventCamera {
public:
    explicit WorldCamera(const Camera* c) : _camera(const_cast<Camera*>(c)) {}
    Affine2D WorldToScreenMatrix() const override {
        if (const Camera* c = _camera.Get()) return c->WorldToScreenMatrix();
        return Affine2D::Translate({0, Input::screenSize().y}) * Affine2D::Scaling({1, -1});
    }
    bool Alive() const { return _camera.Get() != nullptr; }

private:
    Ref<Camera> _camera;
};

} // namespace

const EventCamera* ToEventCamera(const Camera* camera) {
    if (!camera) return nullptr;
    static std::map<const Camera*, std::unique_ptr<WorldCamera>> bridges;
    static std::vector<std::unique_ptr<WorldCamera>> retired;  // pointers to them may still be held
    auto& slot = bridges[camera];
    // A new camera may live where a destroyed one was: its old bridge reads the dead one.
    if (slot && !slot->Alive()) retired.push_back(std::move(slot));
    if (!slot) slot = std::make_unique<WorldCamera>(camera);
    return slot.get();
}

} // namespace engine::ui

#else

namespace engine::ui {
const EventCamera* ToEventCamera(const Camera*) { return nullptr; }
} // namespace engine::ui

#endif
