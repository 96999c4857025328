#pragma once
// Escape's designer values, with the reasons behind them.
#include <array>

#include "engine/base/Types.h"
#include "games/survival/escape/EscapeField.h"

namespace Quorrel::Frolix::Games::Escape::Tuning {

// The view: 19.2 x 10.8 world units at the reference aspect, walled above and below.
inline constexpr float ViewHalfHeight = 5.4f;
inline constexpr float ViewHalfWidth = 9.6f;

// A strip is 10.24 wide: two strips and a bit cover the view.
inline constexpr float LineSize = 10.24f;
inline constexpr int BedsPerLine = 4;
// Bale counts per tier, end excluded: the first strips are empty, the last ones hold about
// half of their twelve places.
inline constexpr std::array<Line::Ranges, Line::Tiers> HayRanges{{{0, 1}, {1, 3}, {2, 4}, {3, 6}, {5, 7}}};
inline constexpr float HayRadius = 0.95f;

// The harvester eases toward 3 u/s at no lead and toward the walkers' speed (4) at a lead of
// 8; a walker boxed in by bales is caught in about two seconds.
inline constexpr float MovingSpeed = 5;
inline constexpr float SpeedDistance = 40;
inline constexpr engine::Vec2 SpeedRatio{-2, 3};
inline constexpr float HarvesterWidth = 2.4f;
inline constexpr float BladesSpeed = 540;  // degrees per second
inline constexpr float BladesReach = 0.6f;  // from the discs' centres to their teeth

// The camera keeps the harvester in the left quarter of the view.
inline constexpr float CamSpeed = 5;
inline constexpr engine::Vec3 CamOffset{7.8f, 0, 0};

inline constexpr float WalkerRadius = 0.4f;
inline constexpr float WalkerSpeed = 4;

} // namespace Quorrel::Frolix::Games::Escape::Tuning
