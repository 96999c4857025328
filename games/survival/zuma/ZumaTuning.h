#pragma once
// Zuma's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Zuma::Tuning {

// The view: size 6, 21.3 x 12 world units at the reference aspect; the spirals fill its quarters.
inline constexpr float ViewHalfHeight = 6;
inline constexpr float ViewHalfWidth = 6 * 16.f / 9.f;
// Walls just outside the view with overlapping corners: every shot meets something and returns.
inline constexpr float WallThickness = 2;

// A reload is short; a shot crosses the field in about two seconds (the frame's default of 2
// would take ten).
inline constexpr float PrepareTime = 0.25f;
inline constexpr float FireSpeed = 8;
inline constexpr float EyeDownAlpha = 0.1f;
// The frog: its collider, the ball holder's way during a reload, the shadow's offset.
inline constexpr float FrogSize = 1.3f;
inline constexpr engine::Vec3 HoldPosition{0, 0.3f, 0}, FirePosition{0, 0.62f, 0};
inline constexpr engine::Vec3 ShadowOffset{-0.1f, -0.12f, 0};
// The shot ball looks like a chain ball; its trigger is a little smaller, so a shot slips past
// a ball it only grazes.
inline constexpr float ShotSize = 0.75f, ShotRadius = 0.3f;
// The end trigger half a unit before the path's end, where the shrinking proxies still have a
// collider; small, as the ring one turn out passes only about 0.75 from it.
inline constexpr float EndBeforePathEnd = 0.5f, EndRadius = 0.1f;

// The chains' first speed, units a second: 1.07 new balls a second (0.75 apart). At the chains'
// own 1 (1.33 a second) even the quickest bot ranges tried lost four hard bots within 30-100 s:
// a shot from the spiral's centre often meets the inner ring before its target.
inline constexpr float ChainSpeed = 0.8f;

// The bots' ranges (x minimum, y maximum; seconds, and aim units a second), quick so that a bot
// keeps up for a while; it still falls behind, as the chains speed up and many shots are
// blocked. Measured headless, seeds 1-5, whole match (last seat out):
//   four hard bots   122-215 s (median 166 s); seats out after 69-208 s
//   four medium bots 113-274 s (median 151 s)
//   four easy bots    97-158 s (median 121 s)
//   one hard bot      70-123 s (median  99 s)
inline constexpr engine::Vec2 BotIdleTime{0.3f, 0.8f};
inline constexpr engine::Vec2 BotWaitTime{0.05f, 0.2f};
inline constexpr engine::Vec2 BotFollowTime{1.5f, 3};
inline constexpr engine::Vec2 BotRotateSpeed{10, 16};

} // namespace Quorrel::Frolix::Games::Zuma::Tuning
