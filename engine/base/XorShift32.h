#pragma once
// A 32-bit xorshift generator (shifts 13, 17, 5), for the games that keep their own stream.
// A draw answers the current state, then steps it. The state is never 0 (0 would stick).
#include <cstdint>

namespace engine {

class XorShift32 {
public:
    // Seeded from Random::FreshSeed(): replays on a --seed run, time-based otherwise.
    XorShift32();
    // state = seed (0 becomes a fixed non-zero value), then one step.
    explicit XorShift32(std::uint32_t seed);

    static constexpr std::uint32_t Step(std::uint32_t v) {
        v ^= v << 13;
        v ^= v >> 17;
        v ^= v << 5;
        return v;
    }

    std::uint32_t Next() {
        const std::uint32_t v = _state;
        _state = Step(_state);
        return v;
    }
    // [min, maxExclusive) as min + (draw * span) >> 32; min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // [min, max): the draw's upper 23 bits as a fraction.
    float Range(float min, float max) { return min + Value() * (max - min); }
    // [0, 1): the upper 23 bits as the fraction of a float in [1, 2), minus 1.
    float Value();

    std::uint32_t State() const { return _state; }
    void SetState(std::uint32_t s) { _state = s ? s : kZeroSeed; }

private:
    static constexpr std::uint32_t kZeroSeed = 0x6D2B79F5u;
    std::uint32_t _state;
};

} // namespace engine
