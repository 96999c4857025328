#pragma once
// The Cannons scene's builder, registered as "Cannons".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Cannons {

void BuildCannons(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Cannons
