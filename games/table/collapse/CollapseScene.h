#pragma once
// The Collapse scene's builder, registered under the level id "Collapse".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Collapse {

void BuildCollapse(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Collapse
