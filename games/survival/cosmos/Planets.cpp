/*
 * Places the planets and keeps them drifting. Initialize sizes the wrap rectangle from the camera,
 * shuffles the entries, gives each a grid cell and a random drift, and ends with a move of zero
 * seconds. From then on OnUpdate runs MovePlanets, which works on the transforms and velocities
 * kept in _planets.
 */
#include "games/survival/cosmos/Planets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Random.h"
#include "engine/base/Rounding.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "games/survival/cosmos/Ufo.h"
#include "games/survival/cosmos/Wrap.h"

namespace Quorrel::Frolix::Games::Cosmos {

using engine::Vec2;

int Planets::GridSize(int n) {
    if (n <= 0) return 0;
    return int(std::ceil(std::sqrt(double(n))));
}

// The whole grid sits half a cell left and down, so column 0 and row 0 begin outside the
// rectangle. With g = 3 and a width of 12 a cell is 4 wide, and i = 4 falls in column 1: 4 - 6 - 2
// = -4. g must not be zero.
Vec2 Planets::CellOrigin(int i, int g, Vec2 size) {
    const Vec2 cell{size.x / float(g), size.y / float(g)};
    const int column = i % g, row = i / g;
    return {float(column) * cell.x - size.x / 2 - cell.x / 2, float(row) * cell.y - size.y / 2 - cell.y / 2};
}

// A size of 0.25 gives -100 - 75 = -175.
int Planets::SortingOrderOf(float size) { return -100 - engine::Rounding::RoundToInt(100.0 * (1.0 - size)); }

void Planets::Initialize(const engine::Camera& gameCamera) {
    _backgroundSize = Ufo::ViewSize(gameCamera, edgeOffset);
    const int n = int(planetData.size());
    // No entries, no planets, and no grid to work out.
    if (n > 0) {
        const int g = GridSize(n);
        const Vec2 half{_backgroundSize.x / float(g) / 2, _backgroundSize.y / float(g) / 2};
        // Cells are filled in index order, so this shuffle decides which entry lands in which
        // cell.
        for (int i = 0; i < n; ++i) std::swap(planetData[std::size_t(i)], planetData[std::size_t(engine::Random::Range(i, n))]);
        engine::Transform* parent = planetsParent ? planetsParent.Get() : &transform();
        for (int i = 0; i < n; ++i) {
            const PlanetData& data = planetData[std::size_t(i)];
            // One clamped value drives colour, order and scale, which keeps the three in step.
            const float s = std::clamp(engine::Random::Range(data.minMaxSize.x, data.minMaxSize.y), 0.f, 1.f);
            const float speed = engine::Random::Range(data.minMaxSpeed.x, data.minMaxSpeed.y);
            auto* go = engine::GameObject::Create("Planet [" + data.sprite + "]", parent);
            auto* sprite = go->AddComponent<engine::SpriteRenderer>();
            sprite->SetSpriteName(data.sprite);
            sprite->color = data.color.Evaluate(s);
            sprite->sortingOrder = SortingOrderOf(s);
            go->transform().SetLocalScale({s, s, 1});
            const Vec2 origin = CellOrigin(i, g, _backgroundSize);
            const float x = origin.x + engine::Random::Range(0.f, half.x);
            const float y = origin.y + engine::Random::Range(0.f, half.y);
            go->transform().SetLocalPosition({x, y, 0});
            Vec2 v = engine::Random::InsideUnitCircle();
            const float length = std::sqrt(v.x * v.x + v.y * v.y);
            // Rescales the random vector to the drawn speed; one too short to have a direction
            // leaves the planet still.
            v = length > 0.00001f ? v * (speed / length) : Vec2{};
            _planets.push_back({&go->transform(), v});
        }
    }
    _initialized = true;
    MovePlanets(0);  // a planet that starts outside the rectangle comes in
}

void Planets::MovePlanets(float dt) {
    for (auto& planet : _planets) {
        engine::Transform* t = planet.transform.Get();
        if (!t) continue;
        const auto at = t->localPosition();
        const Vec2 p = Wrap(Vec2{at.x, at.y} + planet.velocity * dt, _backgroundSize);
        t->SetLocalPosition({p.x, p.y, at.z});
    }
}

} // namespace Quorrel::Frolix::Games::Cosmos
