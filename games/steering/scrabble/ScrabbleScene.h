/*
 * Declares the function that builds the Scrabble level's scene.
 */
#pragma once
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Scrabble {

void BuildScrabble(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Scrabble
