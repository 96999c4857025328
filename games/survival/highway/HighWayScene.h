#pragma once
// The HighWay scene's builder, registered as "HighWay".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::HighWay {

void BuildHighWay(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::HighWay
