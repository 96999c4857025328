#pragma once
// The Maze scene's builder, registered as "Maze".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Maze {

void BuildMaze(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Maze
