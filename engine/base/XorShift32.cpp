/*
 * Seeds the generator from Random or from a given value, and maps its draws to integer ranges and
 * fractions.
 */
#include "engine/base/XorShift32.h"

#include <bit>

#include "engine/base/Random.h"

namespace engine {

XorShift32::XorShift32() : XorShift32(Random::FreshSeed()) {}

XorShift32::XorShift32(std::uint32_t seed) : _state(Step(seed ? seed : kZeroSeed)) {}

int XorShift32::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
    return int(std::int64_t(min) + std::int64_t((std::uint64_t(Next()) * span) >> 32));
}

float XorShift32::Value() {
    // 0x3F800000 is 1.0f; the draw fills its fraction bits, so 0x80000000 makes 1.5 and answers
    // 0.5.
    const std::uint32_t bits = 0x3F800000u | (Next() >> 9);
    return std::bit_cast<float>(bits) - 1.0f;
}

} // namespace engine
