#pragma once
// The Wagons scene's builder, registered as "Wagons".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Wagons {

void BuildWagons(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Wagons
