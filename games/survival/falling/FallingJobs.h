#pragma once
// The floor's animation jobs. The 81 platforms are plain records (position, three angles, size,
// colour) and each has an animation record; six data-parallel jobs place them, prepare and play
// the shake and the fall, and prepare and play the return. Item i touches only entry i of each
// array and draws from a generator of its own, made from the job's seed and i, so the result
// does not depend on the order or the batching of the items.
#include <cstdint>
#include <span>

#include "engine/base/Jobs.h"
#include "engine/base/Types.h"
#include "engine/base/XorShift32.h"

namespace Quorrel::Frolix::Games::Falling {

using engine::Vec3;

// What an animation record moves: a falling platform carries all four.
enum Animation : int { None = 0, Position = 1, Rotation = 2, Size = 4, Color = 8, All = 15 };

// A platform's colour as drawn: bytes, alpha always opaque.
struct PlatformColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const PlatformColor&) const = default;
};

// One platform of the floor.
struct Platform {
    Vec3 position{};
    Vec3 rotation{};  // Euler angles, degrees
    float size = 0;
    PlatformColor color{};
    bool operator==(const Platform&) const = default;
};

struct NativeAnimationInfo {
    int animation = None;
    float delay = 0;
    Vec3 initPosition{}, targetPosition{};
    Vec3 initRotation{}, targetRotation{};
    float initSize = 0, targetSize = 0;
    Vec3 initColor{}, targetColor{};  // r, g, b in 0..1
    int enabled = 0;  // 1 while standing or at least halfway back
    bool operator==(const NativeAnimationInfo&) const = default;
};

// Each channel times 255, clamped and cut to a byte; alpha opaque.
PlatformColor ColorBytes(Vec3 rgb);
// Three quarter-turn draws in [range.x, range.y), x then y then z, in degrees.
Vec3 RandomRotation(engine::XorShift32& g, engine::Vec2i range);
// The generator of platform i in the jobs after placing: seed × (i + 1), wrapping.
inline engine::XorShift32 PlatformGenerator(std::uint32_t seed, int i) { return engine::XorShift32(seed * std::uint32_t(i + 1)); }

struct InitializePlatformsJob {
    int totalPerRow = 9;
    float platformSize = 1;
    engine::Vec2i rotationRandom{};
    float topPosition = 0;
    float topSize = 1;
    std::uint32_t seed = 0;
    std::span<Platform> particles;
    void Execute(int i) const;
};

struct GenerateFallingAnimationJob {
    float delayCap = 0;
    float downPosition = 0;
    float downSize = 0;
    engine::Vec2i rotationRandom{};
    std::uint32_t seed = 0;
    Vec3 topColor{1, 1, 1}, downColor{1, 1, 1};
    std::span<const Platform> particles;
    std::span<const int> animatedParticles;  // the pattern: non-zero falls
    std::span<NativeAnimationInfo> animations;
    void Execute(int i) const;
};

// What the shaking and the falling take each frame: the time in the state, the state's
// animation length, the frame time, the jitter and a fresh seed.
struct ShakeInputs {
    float time = 0, duration = 0, deltaTime = 0;
    float shakeFactor = 0, shakeSmoothness = 0;
    std::uint32_t seed = 0;
};

// Jitter in place and, with the colour flag, the warning colour over the first fifth.
struct PlayShakingAnimationJob : ShakeInputs {
    std::span<const NativeAnimationInfo> animations;
    std::span<Platform> particles;
    void Execute(int i) const;
};

// Jitter until the platform's delay, then sink over `duration`, off the walkable floor.
struct PlayFallingAnimationJob : ShakeInputs {
    std::span<NativeAnimationInfo> animations;
    std::span<Platform> particles;
    void Execute(int i) const;
};

struct GenerateReturningAnimationJob {
    float delayCap = 0;
    engine::Vec2i rotationRandom{};
    std::uint32_t seed = 0;
    std::span<NativeAnimationInfo> animations;
    void Execute(int i) const;
};

// Rise back after the delay; walkable again from halfway up.
struct PlayReturningAnimationJob {
    float time = 0, duration = 0;
    std::span<NativeAnimationInfo> animations;
    std::span<Platform> particles;
    void Execute(int i) const;
};

// Runs a job over `count` items on the job system in batches and completes it at once. The
// floor's items take nanoseconds each, so the batches run on the calling thread.
template <class TJob>
void RunJob(const TJob& job, int count, int batch = 64) {
    engine::Jobs::ParallelFor(count, batch, [&job](int i) { job.Execute(i); }, {}, engine::JobSize::Small).Complete();
}

} // namespace Quorrel::Frolix::Games::Falling
