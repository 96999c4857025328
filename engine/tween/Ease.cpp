/*
 * Computes eased progress from a named ease or a curve, and converts eases to and from names and
 * stored numbers. The public EvaluateEase cleans t and settles the exact ends, then Raw picks the
 * formula, with helpers for the bounce, elastic and flash shapes. Raw and the helpers rely on t
 * already being within 0 to 1. The name table and the flash test both depend on the order of the
 * enum.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/math/Curve.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float Pi = MathUtil::Pi;
constexpr float HalfPi = Pi / 2;
constexpr float DefaultBack = 1.70158f;

// Zero is a real setting and passes through; only NaN takes the fallback.
float Or(float v, float fallback) { return std::isnan(v) ? fallback : v; }

// Four parabolas of the same steepness. The first climbs to 1 at t = 1/2.75; the others dip to
// 0.75, 0.9375 and 0.984375 and come back to 1. At t = 1 the last one gives 0.015625 + 0.984375 =
// 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic around 1: a decaying sine that starts at 0 and settles on 1.
float OutElastic(float t, float amplitude, float period) {
    // s shifts the sine so that at t = 0 it equals -1 / amplitude, which makes the result 0. An
    // amplitude below 1 would put asin outside its domain and give NaN, so it is raised to 1,
    // where the shift is a quarter period (0.075 for a period of 0.3).
    float s;
    if (amplitude < 1) {
        amplitude = 1;
        s = period / 4;
    } else {
        s = period / (2 * Pi) * std::asin(1 / amplitude);
    }
    return amplitude * std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * Pi) / period) + 1;
}

// One flash segment shaped in, out or in-out; segments alternate up and down.
float FlashEase(Ease ease, float t, float count) {
    int n = std::max(1, int(std::lround(count)));
    float p = t * float(n);
    // At t = 1, p equals n, so k is held at the last segment and f becomes 1. With a count of 2, t
    // = 0.75 gives p = 1.5, k = 1, f = 0.5 and, unshaped, 0.5; t = 1 gives 1 - 1 = 0.
    int k = std::min(int(p), n - 1);
    float f = p - float(k);
    float shaped = f;
    switch (ease) {
    case Ease::InFlash: shaped = f * f; break;
    case Ease::OutFlash: shaped = 1 - (1 - f) * (1 - f); break;
    case Ease::InOutFlash: shaped = f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f); break;
    default: break;
    }
    return (k % 2 == 0) ? shaped : 1 - shaped;
}

float Raw(Ease ease, float t, EaseParams p) {
    switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * HalfPi);
    case Ease::OutSine: return std::sin(t * HalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: { float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1 - t; return 1 - u * u * u * u; }
    case Ease::InOutQuart: { float u = 1 - t; return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1 - t; return 1 - u * u * u * u * u; }
    case Ease::InOutQuint: { float u = 1 - t; return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u; }
    case Ease::InExpo: return std::pow(2.f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.f, 20 * t - 10) : 1 - 0.5f * std::pow(2.f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.f, 1 - t * t));
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(std::max(0.f, 1 - u * u)); }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.f, 1 - 4 * t * t)));
        float u = 2 * t - 2;
        return 0.5f * (std::sqrt(std::max(0.f, 1 - u * u)) + 1);
    }
    // In forms mirror the out form as 1 - out(1 - t); in-out forms run each half at double speed
    // and half height.
    case Ease::InElastic: return 1 - OutElastic(1 - t, Or(p.overshoot, 1), Or(p.period, 0.3f));
    case Ease::OutElastic: return OutElastic(t, Or(p.overshoot, 1), Or(p.period, 0.3f));
    case Ease::InOutElastic: {
        float a = Or(p.overshoot, 1), per = Or(p.period, 0.45f);
        if (t < 0.5f) return 0.5f * (1 - OutElastic(1 - 2 * t, a, per));
        return 0.5f * OutElastic(2 * t - 1, a, per) + 0.5f;
    }
    // Dips below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088. Callers
    // must not expect results within 0 to 1.
    case Ease::InBack: { float s = Or(p.overshoot, DefaultBack); return t * t * ((s + 1) * t - s); }
    case Ease::OutBack: { float s = Or(p.overshoot, DefaultBack), u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
    case Ease::InOutBack: {
        float s = Or(p.overshoot, DefaultBack) * 1.525f;
        if (t < 0.5f) { float u = 2 * t; return 0.5f * u * u * ((s + 1) * u - s); }
        float u = 2 * t - 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return FlashEase(ease, t, Or(p.overshoot, 1));
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

// Indexed by the enum's number, so the order must match Ease exactly. A new ease needs its name at
// the same place; a missing one would leave a null pointer at the end.
constexpr std::array<const char*, EaseCount> Names = {
    "Unset",     "Linear",     "InSine",     "OutSine",      "InOutSine", "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint", "InExpo",       "OutExpo",   "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",  "OutElastic",   "InOutElastic", "InBack", "OutBack",
    "InOutBack", "InBounce",   "OutBounce",  "InOutBounce",  "Flash",     "InFlash",   "OutFlash",
    "InOutFlash",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative char values, hence the casts to unsigned char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace

float EvaluateEase(Ease ease, float t, EaseParams params) {
    if (!(t > 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    // Relies on the flash eases being last in the enum. They skip the exact ends because an even
    // count must finish at 0.
    bool flash = ease >= Ease::Flash;
    // Exact ends: the formulas above land a float step off for some eases.
    if (!flash) {
        if (t == 0) return 0;
        if (t == 1) return 1;
    }
    return Raw(ease, t, params);
}

float EvaluateEase(const Curve& curve, float t) {
    t = MathUtil::Clamp01(t);
    // A single key gives its constant value and an empty curve gives t itself. Otherwise t is
    // stretched over the keys: a span of 2 to 6 at t = 0.25 is read at 3.
    if (curve.length() < 2) return curve.length() == 1 ? curve.Evaluate(0) : t;
    return curve.Evaluate(curve.StartTime() + t * (curve.EndTime() - curve.StartTime()));
}

const char* EaseName(Ease ease) {
    int i = int(ease);
    // An unknown number also yields "Unset", so the result cannot tell the two apart.
    return i >= 0 && i < EaseCount ? Names[std::size_t(i)] : "Unset";
}

// "Unset" is a valid name too and gives Ease::Unset, not nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < EaseCount; ++i)
        if (SameIgnoringCase(name, Names[std::size_t(i)])) return Ease(i);
    return std::nullopt;
}

std::optional<Ease> EaseFromIndex(int index) {
    if (index < 0 || index >= EaseCount) return std::nullopt;
    return Ease(index);
}

} // namespace engine
