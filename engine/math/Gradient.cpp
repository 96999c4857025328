/*
 * Evaluates two independent key lists, one for colour and one for alpha, at the same time and
 * joins the results. SetKeys sorts both lists, which Locate depends on when it scans for the key
 * at or after the time. Evaluate then blends that key with the one before it or, in Fixed mode,
 * takes it alone.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode m)
    : mode(m) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::TwoColors(Color from, Color to) {
    return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    // With a stable sort, two keys at one time form a hard edge: the first ends the blend before
    // it and the second starts the blend after it.
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {

// Index of the key at or after t and the blend factor from the key before it.
template <class Key>
void Locate(const std::vector<Key>& keys, float t, std::size_t& hi, float& f) {
    hi = 0;
    while (hi < keys.size() && keys[hi].time < t) ++hi;
    // Before the first key or past the last, f = 1 means the end key counts alone. The list must
    // not be empty, or size() - 1 would wrap around.
    if (hi == 0 || hi == keys.size()) {
        if (hi == keys.size()) hi = keys.size() - 1;
        f = 1;
        return;
    }
    float t0 = keys[hi - 1].time, t1 = keys[hi].time;
    // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
}

} // namespace

Color Gradient::Evaluate(float time) const {
    // Clamp01 would let NaN through, since both of its comparisons fail.
    float t = std::isnan(time) ? 0.f : MathUtil::Clamp01(time);
    Color out = Color::White();
    if (!_colorKeys.empty()) {
        std::size_t hi;
        float f;
        Locate(_colorKeys, t, hi, f);
        Color c = _colorKeys[hi].color;
        if (mode == GradientMode::Blend && hi > 0 && f < 1) c = Color::Lerp(_colorKeys[hi - 1].color, c, f);
        // The colour key's own alpha is dropped here, so without alpha keys the result is opaque.
        out = {c.r, c.g, c.b, 1};
    }
    if (!_alphaKeys.empty()) {
        std::size_t hi;
        float f;
        Locate(_alphaKeys, t, hi, f);
        float a = _alphaKeys[hi].alpha;
        if (mode == GradientMode::Blend && hi > 0 && f < 1) a = MathUtil::LerpUnclamped(_alphaKeys[hi - 1].alpha, a, f);
        out.a = a;
    }
    return out;
}

} // namespace engine
