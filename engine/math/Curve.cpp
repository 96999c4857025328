/*
 * Turns a time into a value by wrapping it into the keyed span and blending the two keys around
 * it. The binary search in EvaluateInside relies on keys in time order, so the constructor sorts
 * them and AddKey and MoveKey insert at a searched position. Evaluate settles empty, single-key
 * and NaN cases before the wrap modes come into play. Evaluation changes no state, while an edit
 * can shift the index of later keys.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so one key remains and the later value wins:
    // Linear(2, 5, 2, 9) is 9 everywhere.
    if (t0 == t1) return Curve({{t0, v1, 0, 0}});
    float slope = (v1 - v0) / (t1 - t0);
    // The two outer tangents stay 0 because evaluation reads only the tangents that face into a
    // segment.
    return Curve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve({{t0, v1, 0, 0}});
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

// With keys from 1 to 3 and t = 3.5, Clamp gives 3, Loop gives 1 + 0.5 = 1.5 and PingPong gives 1
// + 1.5 = 2.5.
static float WrapTime(float t, float start, float end, WrapMode mode) {
    float span = end - start;
    switch (mode) {
    case WrapMode::Clamp: return MathUtil::Clamp(t, start, end);
    case WrapMode::Loop: return start + MathUtil::Repeat(t - start, span);
    case WrapMode::PingPong: return start + MathUtil::PingPong(t - start, span);
    }
    return t;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // NaN must stop here: it fails each later comparison, and the search would then return end(),
    // which EvaluateInside dereferences.
    if (_keys.size() == 1 || std::isnan(time)) return _keys.front().value;
    float start = _keys.front().time, end = _keys.back().time;
    // Strict comparisons leave a time exactly on an end key unwrapped, so a looping curve still
    // reaches its last value.
    if (time < start) {
        time = WrapTime(time, start, end, preWrapMode);
    } else if (time > end) {
        time = WrapTime(time, start, end, postWrapMode);
    }
    return EvaluateInside(time);
}

float Curve::EvaluateInside(float time) const {
    // After these two returns the time lies strictly between the end keys, so the search below
    // finds a key that has another before it.
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // First key strictly after `time`.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent has to be caught before the sum, where it would produce infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights: at s = 0 only h00 is 1, at s = 1 only h01 is. At s = 0.5 they are 0.5,
    // 0.125, 0.5 and -0.125. The tangents are multiplied by dt because they are slopes per second
    // while s runs from 0 to 1.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int Curve::AddKey(Keyframe key) {
    // The first key not earlier than the new one is the only place an equal time needs to be
    // looked for.
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return int(it - _keys.begin());
}

int Curve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return -1;
    // Erasing first makes the returned index count without the old key. With times 0, 1, 2, moving
    // key 0 to time 1 leaves 1, 2 and inserts at index 1. Unlike AddKey, this accepts an equal
    // time and goes behind it.
    _keys.erase(_keys.begin() + index);
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = _keys.insert(it, key);
    return int(it - _keys.begin());
}

void Curve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    _keys.erase(_keys.begin() + index);
}

void Curve::SmoothTangents(int index) {
    if (index < 0 || index >= length()) return;
    float slope = 0;
    if (index > 0 && index + 1 < length()) {
        const Keyframe& a = _keys[std::size_t(index - 1)];
        const Keyframe& b = _keys[std::size_t(index + 1)];
        // Neighbours (0, 0) and (3, 6) give slope 2 whatever the key's own value; neighbours at
        // the same time leave it flat.
        if (b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
    }
    _keys[std::size_t(index)].inTangent = slope;
    _keys[std::size_t(index)].outTangent = slope;
}

} // namespace engine
