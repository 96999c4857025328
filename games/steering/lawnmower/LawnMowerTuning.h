#pragma once
// LawnMower's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::LawnMower::Tuning {

// The lawn: 1505 grass on a 28 x 28 square, a 39 x 39 grid of cells some 0.72 wide.
inline constexpr int GrassCount = 1505;
inline constexpr engine::Vec2 LawnSize{28, 28};
// Tufts a little over half a cell, shifted up to 0.4 inside it, so the lawn reads as one sward.
inline constexpr float GrassSize = 0.45f;
inline constexpr float MaxOffset = 0.85f;
// Room for the whole burst and a little more; the engine's default of 1000 is below it.
inline constexpr int GrassCapacity = 1600;
// Grass lives for a day: no match outlives it, so only mowers take it away.
inline constexpr float GrassLifetime = 86400;

// Half the view's height: the lawn and the parking bays beside it with a margin.
inline constexpr float ViewSize = 17;
// The fence around the play area: the mowers stay on screen.
inline constexpr engine::Vec2 FenceHalf{23, 16};
inline constexpr float FenceThickness = 1;

// The mower: 30 of engine force on a mass of 3 gives 10 units a second squared; at 8 units a
// second a mower crosses the lawn in under four seconds.
inline constexpr float MowerMass = 3;
inline constexpr float MaxSpeed = 8;
inline constexpr engine::Vec2 DeckSize{1.3f, 1.8f};
// The grass trigger spans the deck's width at its front half, where the blades are.
inline constexpr engine::Vec2 TriggerSize{1.3f, 1.0f};
inline constexpr float TriggerForward = 0.35f;
// Parked off the lawn beside it, each in its seat's corner with its nose to the lawn: on the
// lawn they would eat during the countdown.
inline constexpr float ParkX = 18.5f, ParkY = 7;
// The bot plans from the front of the deck, at depth 5, amid the grass's depths of 0 to 10.
inline constexpr float CenterForward = 0.6f;
inline constexpr float CenterDepth = 5;
// Re-targets every 1 to 3 s: a target the 3D arrival test never meets is dropped soon.
inline constexpr engine::Vec2 DelayRange{1, 3};
// Cut grass sprays behind the mower while it eats.
inline constexpr int SprayRate = 60;

} // namespace Quorrel::Frolix::Games::LawnMower::Tuning
