#pragma once
// The Bombers scene's builders, registered under the one id "Bombers": the plain map first, then
// the map variants, which build the same scene around their own level class and add their pieces.
#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;

// The floor's sprite and the colour around the arena.
struct BombersLook {
    std::string floor = "game/bombers_floor";
    engine::Color background = engine::Color::FromRGBA8(46, 58, 48);
};

void BuildBombers(engine::Scene& scene);
// The map variants' scenes.
void BuildBombersConveyor(engine::Scene& scene);
void BuildBombersLabyrinth(engine::Scene& scene);
void BuildBombersLava(engine::Scene& scene);
void BuildBombersMagnetic(engine::Scene& scene);
void BuildBombersPanic(engine::Scene& scene);
// The scene around the level that `makeLevel` adds to the given object.
Bombers* BuildBombersScene(const std::function<Bombers*(engine::GameObject&)>& makeLevel, const BombersLook& look = {});
// A wall of the map with its top and lower-layer sprites.
engine::GameObject* MakeBombersBlock(engine::Transform* parent, const std::string& sprite, const std::string& downSprite);

} // namespace Quorrel::Frolix::Games::Bomber
