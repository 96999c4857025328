#pragma once
// The parameter store that procedural character animations read: named bools, floats, ints and
// triggers, a playback speed and a clock advanced by the frame. Plain value, no engine objects;
// a component owns one per animated object.
#include <map>
#include <string>

namespace engine {

class AnimatorParameters {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;       // false when never set
    void SetFloat(const std::string& name, float value);
    // Moves towards `value` with a damping time, as a blend tree input eases.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;     // 0 when never set
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;     // 0 when never set

    // A trigger stays set until an animation consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // True once per SetTrigger: reads and clears it.
    bool ConsumeTrigger(const std::string& name);

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    // Animation time in seconds, advanced by deltaTime x speed.
    double time() const { return _time; }
    void Advance(float deltaTime);
    // Seconds since the named bool last changed (or since the start): lets a pose blend in.
    double SinceChanged(const std::string& name) const;

    bool HasParameter(const std::string& name) const;
    void Clear();

private:
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, float> _floatVelocity;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _triggers;
    std::map<std::string, double> _changedAt;
    float _speed = 1;
    double _time = 0;
};

} // namespace engine
