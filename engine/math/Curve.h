#pragma once
// Keyframe curve evaluated as a function of time: cubic Hermite segments between keys, with
// in/out tangents (slopes, value per second). An infinite tangent makes a step: the segment
// holds the value of its left key. Outside the keys the wrap modes decide.
#include <vector>

namespace engine {

enum class WrapMode {
    Clamp,     // hold the end key's value
    Loop,      // repeat the keyed span
    PingPong,  // play the keyed span forward, then backward
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    // Keys in any order; they are sorted by time (equal times keep their order).
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float t0, float t1, float value);
    // A straight line: tangents equal the slope.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // An empty curve evaluates to 0, a single key to its value everywhere.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return int(_keys.size()); }
    // Inserts in time order and returns the index; a key at an existing time is not added (-1).
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Replaces key `index` (re-sorting it) and returns its new index; out of range: -1.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    // Tangents of key `index` set to the slope through its neighbours (flat at the ends).
    void SmoothTangents(int index);

    float StartTime() const { return _keys.empty() ? 0.f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.f : _keys.back().time; }

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> _keys;
};

} // namespace engine
