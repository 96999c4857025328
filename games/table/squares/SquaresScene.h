#pragma once
// The Squares scene's builder, registered under the level id "Squares".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Squares {

void BuildSquares(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Squares
