#pragma once
// Falling's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Falling::Tuning {

// The floor: 9 x 9 platforms of 1.65, so the floor and the ring of cells around it (11 x 1.65 =
// 18.15) fit the height of the view, with room above for the pause button.
inline constexpr float PlatformSize = 1.65f;
inline constexpr float ViewHalfHeight = 10.5f;

// A sand floor over dark water; a shaking platform turns a warning orange.
inline constexpr engine::Color TopColor{0.93f, 0.80f, 0.55f, 1};
inline constexpr engine::Color DownColor{0.95f, 0.36f, 0.20f, 1};
inline constexpr engine::Color Water{0.07f, 0.13f, 0.24f, 1};

// The navigation cells divide a platform into ten, so tile edges fall on cell edges.
inline constexpr float NavCell = PlatformSize / 10;
inline constexpr float NavAgentRadius = 0.2f;

inline constexpr float WalkerRadius = 0.4f;
inline constexpr float WalkerSpeed = 4;
// The bot's goals are drawn within a few tiles, so they spread over the floor instead of
// piling on the rim; it stops within a third of a unit of a tile's centre.
inline constexpr float BotRadius = 6;
inline constexpr float BotStoppingDistance = 0.3f;

// The seats start on the inner corner tiles: blue top left, green top right, red bottom left,
// pink bottom right (column, row).
inline constexpr engine::Vec2i StartTiles[4] = {{1, 7}, {7, 7}, {1, 1}, {7, 1}};

} // namespace Quorrel::Frolix::Games::Falling::Tuning
