/*
 * Stores animation parameters in a vector indexed by a number that each name gets once for the
 * whole process. A Key does the name lookup and the setters and getters then go straight to the
 * slot, so calls that take a string pay for the lookup each time. Writing grows the vector as
 * needed, while reading an unknown name gives a default and adds no slot.
 */
#include "engine/math/AnimatorParameters.h"

#include <mutex>
#include <unordered_map>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

// Separate bits, so one name can hold several kinds at once: a bool and a float give 1 | 2 = 3.
enum Kind : unsigned char { BoolKind = 1, FloatKind = 2, IntKind = 4, TriggerKind = 8 };

// With is_transparent and std::equal_to<>, the map can be searched by string_view without building
// a std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Every name ever used gets one index, shared by all stores; names are few and never forgotten.
std::uint32_t IndexOf(std::string_view name) {
    static std::mutex mutex;
    // Never freed: keys may be made while statics are torn down at exit.
    static auto* names = new std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>>();
    std::lock_guard lock(mutex);
    auto it = names->find(name);
    // The size before the insertion is the new index, so names get 0, 1, 2 and so on.
    if (it == names->end()) it = names->emplace(std::string(name), std::uint32_t(names->size())).first;
    return it->second;
}

} // namespace

AnimatorParameters::Key::Key(std::string_view name) : _index(IndexOf(name)) {}

// The returned reference holds until a later call grows the vector. Key index 5 on an empty store
// makes six slots, the other five with no kind set.
AnimatorParameters::Slot& AnimatorParameters::At(Key key) {
    if (key._index >= _slots.size()) _slots.resize(std::size_t(key._index) + 1);
    return _slots[key._index];
}

void AnimatorParameters::SetBool(Key key, bool value) {
    Slot& s = At(key);
    // The first set counts as a change even when the value is false; setting the same value again
    // leaves the time alone.
    if (!(s.kinds & BoolKind) || s.flag != value) s.changedAt = _time;
    s.kinds |= BoolKind;
    s.flag = value;
}

bool AnimatorParameters::GetBool(Key key) const {
    const Slot* s = Find(key);
    return s && s->flag;
}

void AnimatorParameters::SetFloat(Key key, float value) {
    Slot& s = At(key);
    s.kinds |= FloatKind;
    s.value = value;
    // A direct set drops the speed built up by damping, so a later damped call starts from rest.
    s.velocity = 0;
}

void AnimatorParameters::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    Slot& s = At(Key(name));
    s.kinds |= FloatKind;
    // The velocity lives in the slot because damping continues from one call to the next. Without
    // a damping time the value jumps.
    s.value = dampTime > 0 ? MathUtil::SmoothDamp(s.value, value, s.velocity, dampTime, deltaTime) : value;
}

float AnimatorParameters::GetFloat(Key key) const {
    const Slot* s = Find(key);
    return s ? s->value : 0.f;
}

void AnimatorParameters::SetInteger(const std::string& name, int value) {
    Slot& s = At(Key(name));
    s.kinds |= IntKind;
    s.integer = value;
}

int AnimatorParameters::GetInteger(const std::string& name) const {
    const Slot* s = Find(Key(name));
    return s ? s->integer : 0;
}

void AnimatorParameters::SetTrigger(const std::string& name) {
    Slot& s = At(Key(name));
    s.kinds |= TriggerKind;
    s.trigger = true;
}

void AnimatorParameters::ResetTrigger(const std::string& name) {
    Slot& s = At(Key(name));
    // Resetting also records the kind, so HasParameter is true for a trigger that was reset but
    // not set.
    s.kinds |= TriggerKind;
    s.trigger = false;
}

bool AnimatorParameters::IsTriggerSet(const std::string& name) const {
    const Slot* s = Find(Key(name));
    return s && s->trigger;
}

bool AnimatorParameters::ConsumeTrigger(Key key) {
    if (key._index >= _slots.size() || !_slots[key._index].trigger) return false;
    _slots[key._index].trigger = false;
    return true;
}

// Half a second at speed 2 adds one second; zero or negative deltas are ignored.
void AnimatorParameters::Advance(float deltaTime) {
    if (deltaTime > 0) _time += double(deltaTime) * double(_speed);
}

// Measured on the animation clock, so it stands still at speed 0. A name with no slot gives the
// whole time since the start.
double AnimatorParameters::SinceChanged(const std::string& name) const {
    const Slot* s = Find(Key(name));
    return _time - (s ? s->changedAt : 0.0);
}

bool AnimatorParameters::HasParameter(const std::string& name) const {
    const Slot* s = Find(Key(name));
    return s && (s->kinds & (BoolKind | FloatKind | IntKind | TriggerKind));
}

// Keys stay valid, as their indices live outside the store, and the speed is kept.
void AnimatorParameters::Clear() {
    _slots.clear();
    _time = 0;
}

} // namespace engine
