#pragma once
// What Zuma's scene is built from: the four paths, the chain ball proxy, the burst, the chain
// component with its ball renderer, and the whole scene: frogs, bots, ends, walls and camera.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Spline.h"

namespace Quorrel::Frolix::Games::Zuma {

class ZumaLines;

// One inward spiral per seat colour (Blue, Green, Red, Pink), each in its own quarter of a view
// of size 6, in world units; each ends beside its spiral's centre, where the seat's frog sits.
std::vector<engine::Spline> ZumaPaths();
// The centre of the spiral of seat colour `seat`.
engine::Vec2 ZumaSpiralCentre(int seat);

engine::GameObject* MakeLineBall(engine::Transform* parent);
engine::GameObject* MakeDestroyEffect(engine::Transform* parent);
// The chain component with the paths, the templates and their parents, and its renderer.
ZumaLines* BuildZumaLines(engine::Transform* parent = nullptr);
void BuildZuma(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Zuma
