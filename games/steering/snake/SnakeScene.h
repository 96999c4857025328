#pragma once
// The keyboard snake's scene "Snake": a prototype beside the steering games that no menu starts
// (`frolix --scene Snake`).
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Snake {

inline constexpr const char* SceneName = "Snake";

void BuildSnake(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Snake
