#pragma once
// The NonStop scene's builder, registered as "NonStop".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::NonStop {

void BuildNonStop(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::NonStop
