#pragma once
// Race's designer values that every runner and bot shares.
#include "core/Difficult.h"
#include "engine/base/Random.h"

namespace Quorrel::Frolix::Games::Race {

using General::Enums::Difficult;

// The tuning of all runners.
struct RaceRatio {
    float speedUp = 0.25f;  // speed added by one tap
    float speed = 0;        // from the runner's speed to its run animation speed
    float velocity = 1.6f;  // world units per second per unit of speed
    float reduce = 0;       // decay of the speed, per second; 0 is none
};

// A bot's tap interval at one difficulty.
struct RangeTime {
    Difficult difficult = Difficult::Medium;
    float min = 0;  // seconds
    float max = 0;

    float Delay() const { return engine::Random::Range(min, max); }
};

} // namespace Quorrel::Frolix::Games::Race
