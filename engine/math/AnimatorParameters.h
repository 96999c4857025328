#pragma once
// The parameter store that procedural character animations read: named bools, floats, ints and
// triggers, a playback speed and a clock advanced by the frame. Plain value, no engine objects;
// a component owns one per animated object.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorParameters {
public:
    // A parameter name looked up once (at set-up, or as a static): a pose that reads or writes
    // its parameters every frame passes the key and compares no names.
    class Key {
    public:
        explicit Key(std::string_view name);

    private:
        friend class AnimatorParameters;
        std::uint32_t _index;
    };

    void SetBool(const std::string& name, bool value) { SetBool(Key(name), value); }
    void SetBool(Key key, bool value);
    bool GetBool(const std::string& name) const { return GetBool(Key(name)); }  // false when never set
    bool GetBool(Key key) const;
    void SetFloat(const std::string& name, float value) { SetFloat(Key(name), value); }
    void SetFloat(Key key, float value);
    // Moves towards `value` with a damping time, as a blend tree input eases.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const { return GetFloat(Key(name)); }  // 0 when never set
    float GetFloat(Key key) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;     // 0 when never set

    // A trigger stays set until an animation consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // True once per SetTrigger: reads and clears it.
    bool ConsumeTrigger(const std::string& name) { return ConsumeTrigger(Key(name)); }
    bool ConsumeTrigger(Key key);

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
    // Everything one name holds; `kinds` tells which of bool, float, int and trigger were set.
    struct Slot {
        float value = 0, velocity = 0;
        double changedAt = 0;
        int integer = 0;
        bool flag = false, trigger = false;
        unsigned char kinds = 0;
    };
    const Slot* Find(Key key) const { return key._index < _slots.size() ? &_slots[key._index] : nullptr; }
    Slot& At(Key key);

    std::vector<Slot> _slots;  // by key index
    float _speed = 1;
    double _time = 0;
};

} // namespace engine
