#pragma once
// The BattleCity scene's builder, registered as "BattleCity".
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "games/arena/battlecity/BattleCityTuning.h"

namespace Quorrel::Frolix::Games::BattleCity {

void BuildBattleCity(engine::Scene& scene);

// The map table the builder uses: the designer's, or one a test sets (reset with nullopt).
const std::vector<MapWeight>& MapTable();
void SetMapTableForTests(std::optional<std::vector<MapWeight>> table);

} // namespace Quorrel::Frolix::Games::BattleCity
