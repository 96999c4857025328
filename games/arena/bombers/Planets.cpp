/*
 * Scatters planet sprites over a background area and lets them drift without end. Initialize sizes
 * the area from the camera, gives each planet a grid cell, a size and a velocity, and only then
 * lets Update call Move. The area is not measured again later, and a second Initialize would add
 * another set of planets.
 */
#include "games/arena/bombers/Planets.h"

#include <cmath>
#include <utility>

#include "engine/base/Random.h"
#include "engine/base/Rounding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Bomber {

// Smaller planets lie further back: size 1 gives -100, size 0.5 gives -150.
int Planets::SortingOrder(float size) { return -100 - int(engine::Rounding::RoundHalfToEven((1 - size) * 100)); }

void Planets::Initialize(const engine::Camera& camera) {
    const float height = 2 * camera.orthographicSize;
    _backgroundSize = {edgeOffset + height * camera.aspect(), edgeOffset + height};
    const int n = int(planetData.size());
    // Ten planets make four columns. The 1 for an empty list keeps the division below from
    // dividing by zero.
    const int cols = n > 0 ? int(std::ceil(std::sqrt(float(n)))) : 1;
    const engine::Vec2 cell = _backgroundSize / float(cols);
    // Each entry swaps with itself or a later one, which reorders planetData itself.
    for (int i = 0; i < n; ++i) std::swap(planetData[std::size_t(i)], planetData[std::size_t(engine::Random::Range(i, n))]);
    for (int i = 0; i < n; ++i) {
        const PlanetData& data = planetData[std::size_t(i)];
        float size = engine::Random::Range(data.minMaxSize.x, data.minMaxSize.y);
        size = size < 0 ? 0 : (size > 1 ? 1 : size);
        const float speed = engine::Random::Range(data.minMaxSpeed.x, data.minMaxSpeed.y);
        auto* go = engine::GameObject::Create("Planet [" + data.sprite + "]", Parent());
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSpriteName(data.sprite);
        r->color = data.color.Evaluate(size);
        r->sortingLayerName = sortingLayer;
        r->sortingOrder = SortingOrder(size);
        go->transform().SetLocalScale({size, size, 1});
        // Index 5 with four columns is column 1, row 1. The random part covers at most half a
        // cell, which keeps neighbours apart.
        const engine::Vec2 at = engine::Vec2{cell.x * float(i % cols), cell.y * float(i / cols)} - _backgroundSize / 2 -
                                cell / 2 +
                                engine::Vec2{engine::Random::Range(0.f, cell.x / 2), engine::Random::Range(0.f, cell.y / 2)};
        go->transform().SetLocalPosition({at, 0});
        engine::Vec2 way = engine::Random::InsideUnitCircle();
        // A vector this short gives no usable direction, so the planet stands still.
        way = way.Length() < 0.00001f ? engine::Vec2{} : way / way.Length();
        _planets.push_back({&go->transform(), way * speed});
    }
    _initialized = true;
    // The first column and row start up to half a cell outside the area; a move by zero time wraps
    // them in at once.
    Move(0);
}

void Planets::Update() {
    if (_initialized) Move(engine::Time::deltaTime());
}

void Planets::Move(float dt) {
    const engine::Vec2 half = _backgroundSize / 2;
    for (auto& planet : _planets) {
        if (!planet.transform) continue;
        engine::Vec3 p = planet.transform->localPosition();
        p.x += planet.velocity.x * dt;
        p.y += planet.velocity.y * dt;
        // Shifting by the full width keeps the overshoot: with a width of 12, x = 6.2 becomes
        // -5.8.
        if (p.x > half.x) p.x -= _backgroundSize.x;
        else if (p.x < -half.x) p.x += _backgroundSize.x;
        if (p.y > half.y) p.y -= _backgroundSize.y;
        else if (p.y < -half.y) p.y += _backgroundSize.y;
        planet.transform->SetLocalPosition(p);
    }
}

} // namespace Quorrel::Frolix::Games::Bomber
