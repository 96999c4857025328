#pragma once
// Background planets that drift behind the arena: one per entry, spread over a grid of the view,
// larger ones drawn over smaller ones, each wrapping around at the view's edges. They move on the
// scaled frame time, so they stand still while the game time is stopped.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/render/Camera.h"

namespace Quorrel::Frolix::Games::Bomber {

class Planets : public engine::Behaviour {
public:
    struct PlanetData {
        std::string sprite;
        engine::Gradient color;  // evaluated at the drawn size
        engine::Vec2 minMaxSize{0.5f, 1};
        engine::Vec2 minMaxSpeed{0.1f, 0.3f};
    };
    struct Planet {
        engine::Ref<engine::Transform> transform;
        engine::Vec2 velocity;
    };

    // Designer-set.
    engine::Ref<engine::Transform> planetsParent;  // this object's transform when unset
    std::vector<PlanetData> planetData;
    float edgeOffset = 1;
    std::string sortingLayer = "Default";  // the layer the planets draw on, behind the arena's own

    // Once, when the map is built.
    void Initialize(const engine::Camera& camera);
    bool Initialized() const { return _initialized; }
    const std::vector<Planet>& All() const { return _planets; }
    engine::Vec2 BackgroundSize() const { return _backgroundSize; }
    // The sorting order of a planet of this size (0 to 1): the smaller, the further back.
    static int SortingOrder(float size);

    void Update() override;

private:
    void Move(float dt);
    engine::Transform* Parent() { return planetsParent ? planetsParent.Get() : &transform(); }

    bool _initialized = false;
    std::vector<Planet> _planets;
    engine::Vec2 _backgroundSize{};
};

} // namespace Quorrel::Frolix::Games::Bomber
