#pragma once
// The Bombers scene's builder, registered as "Bombers". The map variants build the same scene
// around their own level class.
#include <functional>

#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;

void BuildBombers(engine::Scene& scene);
// The scene around the level that `makeLevel` adds to the given object.
Bombers* BuildBombersScene(const std::function<Bombers*(engine::GameObject&)>& makeLevel);

} // namespace Quorrel::Frolix::Games::Bomber
