#pragma once
// The Falling scene's builder, registered as "Falling".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Falling {

void BuildFalling(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Falling
