#pragma once
// The Drive scene's builder, registered as "Drive".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Drive {

void BuildDrive(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Drive
