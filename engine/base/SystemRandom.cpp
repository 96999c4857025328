/*
 * Turns outputs of a private xoshiro128** generator into bounded integers through Below, and pairs
 * of outputs into doubles.
 */
#include "engine/base/SystemRandom.h"

#include <climits>

namespace engine {

int SystemRandom::Next() { return int(_gen.Below(std::uint64_t(INT_MAX))); }

int SystemRandom::Next(int maxExclusive) { return Next(0, maxExclusive); }

int SystemRandom::Next(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return int(std::int64_t(min) + _gen.Below(std::uint64_t(std::int64_t(maxExclusive) - min)));
}

double SystemRandom::NextDouble() {
    const std::uint64_t hi = _gen.Next(), lo = _gen.Next();
    // Keeps the top 53 bits, a double's precision, so the largest result is 1 - 2^-53.
    return double(((hi << 32) | lo) >> 11) * 0x1.0p-53;
}

} // namespace engine
