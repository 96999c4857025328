#pragma once
// The shared random generator. Bits come from xoshiro128** and are mapped to ranges by hand
// (no std distributions: they differ between standard libraries, and a seeded run must replay
// exactly everywhere). Integer ranges exclude the upper bound, float ranges include both.
#include <array>
#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

// xoshiro128**: small, fast, 128 bits of state; the core of Random and SystemRandom.
struct Xoshiro128 {
    std::array<std::uint32_t, 4> s{};

    // Expands one 32-bit seed into a state that is never all zero.
    void Seed(std::uint32_t seed);
    std::uint32_t Next();
    // [0, span) by a 64-bit multiply; span 0 gives 0.
    std::uint32_t Below(std::uint64_t span) { return std::uint32_t((std::uint64_t(Next()) * span) >> 32); }
};

// The saved state of the shared generator.
struct RandomState {
    std::array<std::uint32_t, 4> s{};
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    // A fixed seed (--seed): the run replays, and DeriveSeed feeds every other generator.
    static void Seed(std::uint32_t seed);
    // Back to a time seed; IsSeeded turns false (tests call it between cases).
    static void Reset();
    static bool IsSeeded();

    static int Range(int min, int maxExclusive);  // min when maxExclusive <= min
    static float Range(float min, float max);     // both ends included; the bounds may come in any order
    static float Value();                         // [0, 1], both included
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static Vec2 OnUnitCircle();
    static std::uint32_t NextUInt();

    static RandomState State();
    static void SetState(const RandomState& state);

    // A fresh seed for another generator, drawn from the shared one (meaningful when IsSeeded).
    static std::uint32_t DeriveSeed();
    // The seed a new generator takes: DeriveSeed() on a seeded run, otherwise one from the wall
    // time mixed with a counter, so two generators made in the same instant still differ.
    static std::uint32_t FreshSeed();
};

} // namespace engine
