#pragma once
// Darts' tuning: the trunk's motion settings and the bot's throw delay.
#include <optional>

#include "core/Difficult.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Darts {

using General::Enums::Difficult;

// How the trunk turns. Speeds are degrees per frame (a negative one turns the other way); the
// game runs at 60 frames per second.
struct Trunk {
    float minSpeed = -3;
    float maxSpeed = 3;
    float minTime = 1;  // seconds a target speed lasts
    float maxTime = 3;
    float acceleration = 0.05f;  // share of the remaining difference taken each frame, 0..1
};

// The random part of the bot's delay after it sees a dart on its line, seconds; none for a
// difficulty outside the three (its delay is a flat 0.25).
std::optional<engine::Vec2> LaunchDelayRange(Difficult difficult);

} // namespace Quorrel::Frolix::Games::Darts
