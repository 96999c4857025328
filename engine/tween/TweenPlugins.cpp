/*
 * Turns eased progress into a rotation, punch or shake written through the tween's setter. Startup
 * has to run before Apply: it reads the base value and, for a shake, builds the whole path. Apply
 * then depends on progress alone. Shakes share one seed counter, so the order in which they start
 * decides their paths.
 */
#include "engine/tween/TweenPlugins.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine::tween_detail {
namespace {

std::uint32_t shakeCounter = 0;

// xorshift32 for the shake offsets; its seed never comes out as zero.
struct Bits {
    std::uint32_t s;
    explicit Bits(std::uint32_t seed) : s(seed * 2654435761u ^ 0x9E3779B9u) {
        // A zero state would stay zero through every shift and xor.
        if (s == 0) s = 1;
    }
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeping 24 bits makes the conversion to float exact, so the drawn fraction stays below 1.
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 8) / float(1u << 24); }
};

} // namespace

void RotatePlugin::Resolve() {
    if (!shortest || relative) {  // a relative turn means the turn it names
        change = end - start;
        return;
    }
    // From 350 to 10 the change is +20, not -340, so the tween finishes on 370, the same angle as
    // 10.
    change = {MathUtil::DeltaAngle(start.x, end.x), MathUtil::DeltaAngle(start.y, end.y),
              MathUtil::DeltaAngle(start.z, end.z)};
}

float PunchWave(float t, int swings, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    swings = std::max(1, swings);
    float p = t * float(swings);
    // Rounding can lift p to swings when t is just under 1; the clamp keeps the last swing. With t
    // 0.375, 4 swings and elasticity 0.5, i is 1, f 0.5 and the result about -0.375.
    int i = std::min(int(p), swings - 1);
    float f = p - float(i);
    float amplitude = float(swings - i) / float(swings);
    if (i % 2 == 1) amplitude *= -MathUtil::Clamp01(elasticity);
    return amplitude * std::sin(MathUtil::Pi * f);
}

int PunchSwings(int vibrato, float duration) {
    // Vibrato 10 over 0.25 s gives 2.5, rounded to 3 swings.
    return std::max(1, int(std::lround(double(std::max(0, vibrato)) * std::max(0.f, duration))));
}

PunchPlugin::PunchPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 p, int n, float e)
    : get(std::move(g)), set(std::move(s)), punch(p), swings(n), elasticity(e) {}

void PunchPlugin::Apply(float eased, int) { set(base + punch * PunchWave(eased, swings, elasticity)); }

ShakePlugin::ShakePlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 st, int n, bool fade)
    : get(std::move(g)), set(std::move(s)), strength(st), points(std::max(2, n)), fadeOut(fade) {}

void ShakePlugin::Startup() {
    base = get();
    Bits bits(NextShakeSeed());
    path.assign(std::size_t(points) + 1, Vec3{});
    // Each axis swings to alternate sides, at a random share of its strength.
    float side[3] = {bits.Range(0, 1) < 0.5f ? -1.f : 1.f, bits.Range(0, 1) < 0.5f ? -1.f : 1.f,
                     bits.Range(0, 1) < 0.5f ? -1.f : 1.f};
    // The first and last points stay zero, so the shake starts and ends on the base. Fading over
    // 10 points goes from full strength at j = 1 to 0.2 at j = 9.
    for (int j = 1; j < points; ++j) {
        float amplitude = fadeOut ? float(points - j + 1) / float(points) : 1.f;
        Vec3 o{strength.x * side[0] * bits.Range(0.4f, 1), strength.y * side[1] * bits.Range(0.4f, 1),
               strength.z * side[2] * bits.Range(0.4f, 1)};
        path[std::size_t(j)] = o * amplitude;
        for (float& s : side) s = -s;
    }
}

void ShakePlugin::Apply(float eased, int) {
    float t = MathUtil::Clamp01(eased) * float(points);
    // At eased 1, t equals points; the clamp makes i the last segment with f = 1, which avoids
    // reading past the path.
    int i = std::min(int(t), points - 1);
    float f = t - float(i);
    set(base + Vec3::Lerp(path[std::size_t(i)], path[std::size_t(i) + 1], f));
}

std::uint32_t NextShakeSeed() { return ++shakeCounter; }
void ResetShakeSeed() { shakeCounter = 0; }

} // namespace engine::tween_detail
