#pragma once
// The Snipers scene's builder, registered as "Snipers".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Snipers {

void BuildSnipers(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Snipers
