#pragma once
// The WaterKing scene's builder, registered as "WaterKing".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::WaterKing {

void BuildWaterKing(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::WaterKing
