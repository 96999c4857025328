/*
 * Computes the floor's animation one platform at a time. Each Execute writes only its own index,
 * so the order of the batches doesn't matter. The generating jobs store start, target and delay in
 * the animation entry, and the playing jobs work out the platform from that entry and the time,
 * not from the previous frame's pose.
 */
#include "games/survival/falling/FallingJobs.h"

#include <algorithm>
#include <cmath>

namespace Quorrel::Frolix::Games::Falling {

namespace {

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::uint8_t Byte(float channel) { return std::uint8_t(std::clamp(channel * 255.f, 0.f, 255.f)); }

// The part of a move done `time` into it, after `delay`, over `duration`.
float Progress(float time, float delay, float duration) {
    if (duration <= 0) return 1;
    // With delay 0.3 and duration 0.5, time 0.4 gives 0.2; times before the delay give 0, and from
    // 0.8 on the result is 1.
    return std::clamp(std::min(time - delay, duration) / duration, 0.f, 1.f);
}

// The platform jittered in place around its standing position.
Vec3 Jitter(engine::XorShift32& g, Vec3 at, float factor, float smoothness, float dt) {
    const float u = g.Range(-factor, factor);
    const float v = g.Range(-factor, factor);
    // Offsets start from the stored position, so they don't add up over frames. Factor 0.1,
    // smoothness 10 and a 0.016 s frame move it by 0.016 at most on each axis.
    return {at.x + u * smoothness * dt, at.y + v * smoothness * dt, at.z};
}

} // namespace

PlatformColor ColorBytes(Vec3 rgb) { return {Byte(rgb.x), Byte(rgb.y), Byte(rgb.z), 255}; }

// Whole quarter turns, so a platform that starts square to the grid also ends square.
Vec3 RandomRotation(engine::XorShift32& g, engine::Vec2i range) {
    const float x = float(g.Range(range.x, range.y)) * 90.f;
    const float y = float(g.Range(range.x, range.y)) * 90.f;
    const float z = float(g.Range(range.x, range.y)) * 90.f;
    return {x, y, z};
}

void InitializePlatformsJob::Execute(int i) const {
    engine::XorShift32 g(seed + std::uint32_t(i));
    Platform& p = particles[std::size_t(i)];
    const int row = totalPerRow > 0 ? i / totalPerRow : 0;
    const int column = totalPerRow > 0 ? i % totalPerRow : 0;
    const float half = float(totalPerRow / 2);
    p.position = {(float(column) - half) * platformSize, (float(row) - half) * platformSize, topPosition};
    p.rotation = RandomRotation(g, rotationRandom);
    p.size = topSize;
}

// A 0 in the pattern sets the entry to None, which makes the later jobs skip that platform; its
// other fields keep their old values.
void GenerateFallingAnimationJob::Execute(int i) const {
    NativeAnimationInfo& a = animations[std::size_t(i)];
    a.enabled = 1;
    if (animatedParticles[std::size_t(i)] == 0) {
        a.animation = None;
        return;
    }
    engine::XorShift32 g = PlatformGenerator(seed, i);
    const Platform& p = particles[std::size_t(i)];
    a.animation = All;
    a.delay = g.Value() * delayCap;
    a.initPosition = p.position;
    a.targetPosition = {p.position.x, p.position.y, downPosition};
    a.initRotation = p.rotation;
    a.targetRotation = p.rotation + RandomRotation(g, rotationRandom);
    a.initSize = p.size;
    a.targetSize = downSize;
    a.initColor = topColor;
    a.targetColor = downColor;
}

void PlayShakingAnimationJob::Execute(int i) const {
    const NativeAnimationInfo& a = animations[std::size_t(i)];
    if (a.animation == None) return;
    engine::XorShift32 g = PlatformGenerator(seed, i);
    Platform& p = particles[std::size_t(i)];
    p.position = Jitter(g, a.initPosition, shakeFactor, shakeSmoothness, deltaTime);
    if (a.animation & Color) {
        // The colour change fills the first fifth of the shake: 0.4 s of a 2 s one.
        const float t = duration > 0 ? std::clamp(time / (0.2f * duration), 0.f, 1.f) : 1.f;
        p.color = ColorBytes(Lerp(a.initColor, a.targetColor, t));
    }
}

// Until its own delay is over, a platform goes on jittering and stays enabled.
void PlayFallingAnimationJob::Execute(int i) const {
    NativeAnimationInfo& a = animations[std::size_t(i)];
    if (a.animation == None) return;
    Platform& p = particles[std::size_t(i)];
    if (time < a.delay) {
        engine::XorShift32 g = PlatformGenerator(seed, i);
        p.position = Jitter(g, a.initPosition, shakeFactor, shakeSmoothness, deltaTime);
        a.enabled = 1;
        return;
    }
    const float t = Progress(time, a.delay, duration);
    if (a.animation & Position) p.position = Lerp(a.initPosition, a.targetPosition, t);
    if (a.animation & Rotation) p.rotation = Lerp(a.initRotation, a.targetRotation, t);
    if (a.animation & Size) p.size = Lerp(a.initSize, a.targetSize, t);
    a.enabled = 0;
}

// Position, size and colour targets are kept from the drop. Only the delay and targetRotation are
// drawn anew, the latter being where the turn back begins.
void GenerateReturningAnimationJob::Execute(int i) const {
    NativeAnimationInfo& a = animations[std::size_t(i)];
    if (a.animation == None) return;
    engine::XorShift32 g = PlatformGenerator(seed, i);
    a.delay = g.Value() * delayCap;
    a.targetRotation = a.initRotation + RandomRotation(g, rotationRandom);
}

// Plays the drop backwards, from target to start; before the delay the platform stays down and its
// enabled flag is untouched.
void PlayReturningAnimationJob::Execute(int i) const {
    NativeAnimationInfo& a = animations[std::size_t(i)];
    if (a.animation == None || time < a.delay) return;
    Platform& p = particles[std::size_t(i)];
    const float t = Progress(time, a.delay, duration);
    if (a.animation & Position) p.position = Lerp(a.targetPosition, a.initPosition, t);
    if (a.animation & Rotation) p.rotation = Lerp(a.targetRotation, a.initRotation, t);
    if (a.animation & Size) p.size = Lerp(a.targetSize, a.initSize, t);
    if (a.animation & Color) p.color = ColorBytes(Lerp(a.targetColor, a.initColor, t));
    // With a duration of 0.35 the flag returns 0.175 s after the platform's delay.
    a.enabled = t >= 0.5f ? 1 : 0;
}

} // namespace Quorrel::Frolix::Games::Falling
