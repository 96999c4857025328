#pragma once
// A general-purpose generator with its own stream, for shuffles and draws that the game does not
// take from the shared Random. Seeded by time, or from Random::DeriveSeed() on a --seed run.
#include <cstdint>

#include "engine/base/Random.h"

namespace engine {

class SystemRandom {
public:
    SystemRandom() : SystemRandom(Random::FreshSeed()) {}
    explicit SystemRandom(std::uint32_t seed) { _gen.Seed(seed); }

    int Next();                             // [0, INT_MAX)
    int Next(int maxExclusive);             // [0, maxExclusive); 0 when maxExclusive <= 0
    int Next(int min, int maxExclusive);    // [min, maxExclusive); min when maxExclusive <= min
    double NextDouble();                    // [0, 1)

private:
    Xoshiro128 _gen;
};

} // namespace engine
