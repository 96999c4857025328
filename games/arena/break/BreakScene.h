#pragma once
// The Break scene's builder, registered as "Break".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Break {

void BuildBreak(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Break
