#pragma once
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Boomerangs {

// The Boomerangs scene: a meadow with four worm lines, one thrower per seat colour, two dials.
void BuildBoomerangs(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Boomerangs
