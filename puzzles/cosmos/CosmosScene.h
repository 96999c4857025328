#pragma once
// The Cosmos board scene. Its row is numbered 1 to the ship; the tests read the ship's number.
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Puzzles::Cosmos {

// The ship's number: the platforms before it make a board of ten to fifteen rounds for four
// seats.
inline constexpr int ShipNumber = 24;

void BuildCosmosBoard(engine::Scene& scene);

} // namespace Quorrel::Frolix::Puzzles::Cosmos
