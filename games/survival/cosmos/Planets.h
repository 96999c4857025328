#pragma once
// The planets that drift behind the Cosmos field: one per data entry, spread over a grid of the
// wrap rectangle (the view and a margin), each of a random size and drift, wrapping at the sides.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/render/Camera.h"

namespace Quorrel::Frolix::Games::Cosmos {

class Planets : public engine::Behaviour {
public:
    struct PlanetData {
        std::string sprite;
        engine::Gradient color;     // sampled by the drawn size
        engine::Vec2 minMaxSize{};  // the drawn size is clamped to 0..1
        engine::Vec2 minMaxSpeed{}; // units per second
    };
    struct Planet {
        engine::Ref<engine::Transform> transform;
        engine::Vec2 velocity{};
    };

    // Designer-set.
    engine::Ref<engine::Transform> planetsParent;
    std::vector<PlanetData> planetData;
    float edgeOffset = 1;  // added to the view's width and height: a planet leaves the view before it jumps

    bool Initialized() const { return _initialized; }
    const std::vector<Planet>& All() const { return _planets; }
    engine::Vec2 BackgroundSize() const { return _backgroundSize; }

    void Initialize(const engine::Camera& gameCamera);
    void OnUpdate(float dt) {
        if (_initialized) MovePlanets(dt);
    }
    void MovePlanets(float dt);

    // The grid's side for n planets: ceil(sqrt(n)).
    static int GridSize(int n);
    // The lower left corner of planet i's place in a g x g grid over the rectangle; the planet
    // lands up to half a cell beyond it on each axis.
    static engine::Vec2 CellOrigin(int i, int g, engine::Vec2 backgroundSize);
    // Larger planets in front of smaller ones, all behind the field: -100 at size 1, -200 at 0.
    static int SortingOrderOf(float size);

private:
    bool _initialized = false;
    std::vector<Planet> _planets;
    engine::Vec2 _backgroundSize{};
};

} // namespace Quorrel::Frolix::Games::Cosmos
