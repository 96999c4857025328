#pragma once
// The Pantoon scene's builder, registered as "Pantoon".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Pantoon {

void BuildPantoon(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Pantoon
