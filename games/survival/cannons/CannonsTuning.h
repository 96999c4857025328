#pragma once
// Cannons' designer values, with the reasons behind them.
#include <vector>

#include "engine/base/Types.h"
#include "games/survival/cannons/Cannons.h"

namespace Quorrel::Frolix::Games::Cannons::Tuning {

// The view: 9.6 world units from the middle to the top, so the cannon circle and the ring that
// catches the balls show whole on a landscape screen.
inline constexpr float ViewHalfHeight = 9.6f;
// The arena the characters run in, walled, inside the circle the cannons stand on.
inline constexpr float ArenaRadius = 7.5f;
inline constexpr float CannonDistance = 8.5f;
// Dodge points lie this far from the middle, so they fall on the arena and not beyond its wall.
inline constexpr float RoamRadius = 7;
// The ring that catches every ball, outside the cannons.
inline constexpr float FinishRadius = 11;

// The wave table (tier: least count, count end excluded, pause): counts stay below six, so a
// wave always finds angles 30 degrees apart.
inline const std::vector<DiffData> Waves{{0, 1, 3, 2}, {1, 1, 4, 1.5f}, {2, 2, 5, 1.2f}, {3, 2, 6, 1}, {4, 3, 6, 0.8f}};

inline constexpr float BallSpeed = 7;
inline constexpr float BallRadius = 0.25f;
inline constexpr int PoolSize = 8;
inline constexpr engine::Vec3 CannonSize{1, 1, 1};
inline constexpr float CannonLength = 1.4f;  // from the cannon's foot to its muzzle

inline constexpr float WalkerRadius = 0.3f;
inline constexpr float WalkerSpeed = 4;
// The bots' planner: it stops this close to its goal; the mesh keeps this clear of the wall.
inline constexpr float BotStoppingDistance = 0.3f;
inline constexpr float NavAgentRadius = 0.45f;
inline constexpr float NavCell = 0.1f;

} // namespace Quorrel::Frolix::Games::Cannons::Tuning
