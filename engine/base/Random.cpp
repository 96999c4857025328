/*
 * Draws from one process-wide xoshiro128** generator guarded by a mutex, and maps its 32-bit
 * outputs to integers, floats and points. The lock is held for a single output at a time, so the
 * floats and points are built on NextUInt without locking again. A flag beside the generator
 * records whether a fixed seed was set; FreshSeed reads it to choose between the shared stream and
 * the clock.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32 step: spreads a seed over the state words.
std::uint32_t SplitMix(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

std::uint32_t TimeSeed() {
    static std::atomic<std::uint32_t> counter{0};
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    std::uint32_t x = std::uint32_t(now) ^ std::uint32_t(std::uint64_t(now) >> 32);
    // The multiplier is odd and SplitMix maps distinct inputs to distinct outputs, so two calls
    // that read the same clock value still get different seeds.
    x ^= (counter.fetch_add(1) + 1) * 0x632BE5ABu;
    return SplitMix(x);
}

struct Shared {
    std::mutex mutex;
    Xoshiro128 gen;
    bool seeded = false;
    Shared() { gen.Seed(TimeSeed()); }
};
Shared& S() {
    static Shared s;
    return s;
}

// 24 bits give every float of [0, 1] a step of the same size, with 0 and 1 both reachable.
float UnitFloat(std::uint32_t bits) { return float(bits >> 8) / 16777215.0f; }

} // namespace

void Xoshiro128::Seed(std::uint32_t seed) {
    std::uint32_t x = seed;
    for (auto& w : s) w = SplitMix(x);
    // An all-zero state would stay zero in Next and answer 0 forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Xoshiro128::Next() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

void Random::Seed(std::uint32_t seed) {
    std::lock_guard lock(S().mutex);
    S().gen.Seed(seed);
    S().seeded = true;
}

void Random::Reset() {
    std::lock_guard lock(S().mutex);
    S().gen.Seed(TimeSeed());
    S().seeded = false;
}

bool Random::IsSeeded() {
    std::lock_guard lock(S().mutex);
    return S().seeded;
}

std::uint32_t Random::NextUInt() {
    std::lock_guard lock(S().mutex);
    return S().gen.Next();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the full int range, -2147483648 to 2147483647, has a span of
    // 4294967295.
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
    std::lock_guard lock(S().mutex);
    return int(std::int64_t(min) + S().gen.Below(span));
}

float Random::Value() { return UnitFloat(NextUInt()); }

float Random::Range(float min, float max) {
    const float t = Value();
    const float lo = std::min(min, max), hi = std::max(min, max);
    // Computed in double and clamped, so rounding never steps outside [lo, hi].
    const double v = double(min) + (double(max) - double(min)) * double(t);
    return std::clamp(float(v), lo, hi);
}

Vec2 Random::InsideUnitCircle() {
    // Points outside the circle are redrawn, which keeps the density even; about 79% of pairs
    // pass, so the number of outputs used varies.
    for (;;) {
        Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrLength() <= 1.f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

Vec2 Random::OnUnitCircle() {
    // Dividing by 2^32 keeps the angle below a full turn: a draw of 2^30 gives a quarter turn.
    const double a = double(NextUInt()) * (6.283185307179586 / 4294967296.0);
    return {float(std::cos(a)), float(std::sin(a))};
}

RandomState Random::State() {
    std::lock_guard lock(S().mutex);
    return {S().gen.s};
}

void Random::SetState(const RandomState& state) {
    std::lock_guard lock(S().mutex);
    // Leaves seeded as it is, so restoring a state does not change where FreshSeed takes its
    // seeds.
    S().gen.s = state.s;
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) S().gen.s[0] = 1;
}

std::uint32_t Random::DeriveSeed() { return NextUInt(); }

std::uint32_t Random::FreshSeed() { return IsSeeded() ? DeriveSeed() : TimeSeed(); }

} // namespace engine
