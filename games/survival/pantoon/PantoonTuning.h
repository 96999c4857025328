#pragma once
// Pantoon's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Pantoon::Tuning {

// The view: 19.2 x 10.8 world units at the reference aspect; one platform in each quarter and
// the lamp between them.
inline constexpr float ViewHalfHeight = 5.4f;
inline constexpr engine::Vec2 PlatformCenter{4.6f, 2.6f};  // of the top right one; the others mirror it
// Two by two tiles; a walker crosses a platform corner to corner in well under a second.
inline constexpr float TileSize = 1.8f;
// The tiles' grounds meet at their seams without overlapping: the middle of a platform, where
// all four meet, is no safe place.
// The sinking tiles drop a little and draw in while down.
inline constexpr engine::Vec3 MoverOffset{0, -0.12f, 0};
inline constexpr engine::Vec3 UnderWaterMoverScale{0.92f, 0.92f, 1};
inline constexpr float LampSize = 2.2f;

inline constexpr float WalkerRadius = 0.35f;
inline constexpr float WalkerSpeed = 4;
// The bots' steer turns fully in one frame (120 a second moves it by 2 at 60 frames), so a
// goal straight behind is turned to at once; they stop within 0.2 of it.
inline constexpr float BotRotateSpeed = 120;
inline constexpr float BotStopDistance = 0.2f;

} // namespace Quorrel::Frolix::Games::Pantoon::Tuning
