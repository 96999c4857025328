#include "engine/math/AnimatorParameters.h"

#include "engine/math/MathUtil.h"

namespace engine {

namespace {
template <class M, class V>
V Find(const M& map, const std::string& name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
} // namespace

void AnimatorParameters::SetBool(const std::string& name, bool value) {
    auto [it, fresh] = _bools.try_emplace(name, value);
    if (fresh || it->second != value) _changedAt[name] = _time;
    it->second = value;
}

bool AnimatorParameters::GetBool(const std::string& name) const { return Find(_bools, name, false); }

void AnimatorParameters::SetFloat(const std::string& name, float value) {
    _floats[name] = value;
    _floatVelocity[name] = 0;
}

void AnimatorParameters::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    float& current = _floats[name];
    float& velocity = _floatVelocity[name];
    current = dampTime > 0 ? MathUtil::SmoothDamp(current, value, velocity, dampTime, deltaTime) : value;
}

float AnimatorParameters::GetFloat(const std::string& name) const { return Find(_floats, name, 0.f); }

void AnimatorParameters::SetInteger(const std::string& name, int value) { _ints[name] = value; }

int AnimatorParameters::GetInteger(const std::string& name) const { return Find(_ints, name, 0); }

void AnimatorParameters::SetTrigger(const std::string& name) { _triggers[name] = true; }

void AnimatorParameters::ResetTrigger(const std::string& name) { _triggers[name] = false; }

bool AnimatorParameters::IsTriggerSet(const std::string& name) const { return Find(_triggers, name, false); }

bool AnimatorParameters::ConsumeTrigger(const std::string& name) {
    auto it = _triggers.find(name);
    if (it == _triggers.end() || !it->second) return false;
    it->second = false;
    return true;
}

void AnimatorParameters::Advance(float deltaTime) {
    if (deltaTime > 0) _time += double(deltaTime) * double(_speed);
}

double AnimatorParameters::SinceChanged(const std::string& name) const {
    return _time - Find(_changedAt, name, 0.0);
}

bool AnimatorParameters::HasParameter(const std::string& name) const {
    return _bools.contains(name) || _floats.contains(name) || _ints.contains(name) || _triggers.contains(name);
}

void AnimatorParameters::Clear() {
    _bools.clear();
    _floats.clear();
    _floatVelocity.clear();
    _ints.clear();
    _triggers.clear();
    _changedAt.clear();
    _time = 0;
}

} // namespace engine
