#pragma once
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::LawnMower {

// The LawnMower scene: the lawn, the fence and one mower with its bot per seat colour.
void BuildLawnMower(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::LawnMower
