#pragma once
// The Escape scene's builder, registered as "Escape".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Escape {

void BuildEscape(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Escape
