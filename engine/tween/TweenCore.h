#pragma once
// Inside the tween handles: the shared state every Tween handle points at, the plugins that read
// and write animated values, and the sequence's timeline. Game code uses Tween.h.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the last ended (value tweens only)
};

// Which frame pass advances a tween. Normal and Late both run in the tween phase (after
// LateUpdate), Late after Normal; Fixed runs once per fixed step with the fixed delta;
// Manual only through Tween::ManualUpdate.
enum class UpdateType { Normal, Late, Fixed, Manual };

namespace tween_detail {

// Reads the animated value when the tween starts and writes it at every step.
struct Plugin {
    virtual ~Plugin() = default;
    virtual void Startup() = 0;
    // `eased` is the eased progress of the loop; `increment` the number of finished loops of an
    // incremental tween (0 otherwise).
    virtual void Apply(float eased, int increment) = 0;
    virtual bool SupportsIncremental() const { return false; }
    virtual bool SupportsRelative() const { return false; }
    virtual void SetRelative(bool) {}
    // Swaps start and end now and writes the start; false when the plugin has no end value.
    virtual bool From() { return false; }
};

class Core : public std::enable_shared_from_this<Core> {
public:
    explicit Core(bool sequence);
    virtual ~Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Settings.
    double delay = 0;
    double duration = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseParams easeParams;
    std::shared_ptr<const Curve> easeCurve;
    std::function<float(float)> easeFn;
    bool autoKill = true;
    UpdateType updateType = UpdateType::Normal;
    bool unscaled = false;
    double timeScale = 1;
    std::string id;
    const Object* target = nullptr;
    // Objects whose end kills the tween; the pointer is read only while the token lives.
    struct LinkedObject {
        std::weak_ptr<Object*> life;
        const Object* object;
    };
    std::vector<LinkedObject> links;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    bool playing = true;
    bool started = false;
    bool complete = false;
    double elapsed = 0;  // seconds since play began, the delay included
    int completedLoops = 0;
    Core* parent = nullptr;  // the sequence that owns this tween
    const bool isSequence;

    // Loops included; infinite loops give +infinity.
    double FullDuration() const {
        if (duration <= 0) return 0;
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return duration * std::max(1, loops);
    }
    // The span a nested tween takes in its sequence: delay plus its loops (forever counts once).
    double NestedLength() const { return delay + (duration <= 0 ? 0 : duration * std::max(1, loops)); }
    float EaseValue(float t) const;
    // False once the target or a linked object is destroyed (or asked to be). Asked every step:
    // the links are looked at only when some object's life has changed since they were last.
    bool LinksAlive() const { return Object::LifeChanges() == _linksAliveAt || CheckLinks(); }
    void Link(const Object* object);
    const Core* Root() const;

    // Moves the playhead to `to` (delay included). `callbacks` fires start, update, step and
    // inserted callbacks; `completeCallback` fires OnComplete when the end is reached. Going
    // backwards replays silently from the start.
    void GoTo(double to, bool callbacks, bool completeCallback);
    // Back to the start: start values written, loops and completion cleared.
    void Rewind();
    void Kill(bool fireOnKill);
    // Dies with its target: no setter, no callback.
    void DieSilently();

    // Public control of a top-level tween (nested ones are driven by their sequence).
    void Complete();
    void Restart(bool includeDelay);
    void Goto(double position, bool andPlay);

    virtual void ForEachChild(const std::function<void(Core&)>&) {}

protected:
    virtual void Startup() = 0;
    // Plays one loop from `from` to `to`, in the loop's own time (yoyo already mirrored).
    virtual void PlaySpan(double from, double to, int loop, bool callbacks) = 0;
    virtual void BeginLoop() {}
    virtual void RenderStart() = 0;

private:
    void PlayLoop(int loop, double localFrom, double localTo, bool callbacks);
    int LoopIndex(double position, double full) const;
    bool CheckLinks() const;
    int _inGoTo = 0;
    // Object::LifeChanges when the links were last found alive.
    mutable std::uint64_t _linksAliveAt = ~std::uint64_t(0);
    std::function<void()> _deferred;  // a control call made from inside this tween's own step
};

class Tweener final : public Core {
public:
    explicit Tweener(std::unique_ptr<Plugin> p) : Core(false), plugin(std::move(p)) {}
    std::unique_ptr<Plugin> plugin;

protected:
    void Startup() override;
    void PlaySpan(double from, double to, int loop, bool callbacks) override;
    void RenderStart() override;
};

class SequenceCore final : public Core {
public:
    SequenceCore() : Core(true) {}

    struct Item {
        double at = 0;
        double length = 0;
        std::shared_ptr<Core> child;     // a nested tween, or
        std::function<void()> callback;  // a callback
        bool fired = false;
    };
    std::vector<Item> items;  // sorted by start time; equal times keep their order
    double lastAt = 0;        // where Join inserts

    // False (and logged) when the tween cannot be nested here.
    bool Accepts(const std::shared_ptr<Core>& child, const char* op) const;
    bool Locked(const char* op) const;
    // `front` puts it before the items that start at the same time.
    void Add(Item item, bool front = false);
    void Shift(double by);

    void ForEachChild(const std::function<void(Core&)>& fn) override;

protected:
    void Startup() override {}
    void PlaySpan(double from, double to, int loop, bool callbacks) override;
    void BeginLoop() override;
    void RenderStart() override;

private:
    void Forward(double from, double to, bool callbacks);
    void Backward(double from, double to);
};

// Value arithmetic shared by the value plugins.
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Sub(float a, float b) { return a - b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Mul(float a, float s) { return a * s; }
inline Vec2 Mul(Vec2 a, float s) { return a * s; }
inline Vec3 Mul(Vec3 a, float s) { return a * s; }
inline Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// From the value it has when the tween starts to `end`.
template <class V>
struct ValuePlugin : Plugin {
    ValuePlugin(std::function<V()> g, std::function<void(V)> s, V e)
        : get(std::move(g)), set(std::move(s)), end(e) {}

    std::function<V()> get;
    std::function<void(V)> set;
    V start{}, end{}, change{};
    bool relative = false;
    bool captured = false;  // From() took the start already

    // Rotations override this to take the short way round.
    virtual void Resolve() { change = Sub(end, start); }

    void Startup() override {
        if (captured) return;
        captured = true;
        start = get();
        if (relative) end = Add(start, end);
        Resolve();
    }
    void Apply(float eased, int increment) override {
        V base = increment ? Add(start, Mul(change, float(increment))) : start;
        set(Add(base, Mul(change, eased)));
    }
    bool SupportsIncremental() const override { return true; }
    bool SupportsRelative() const override { return true; }
    void SetRelative(bool r) override { relative = r; }
    bool From() override {
        V now = get();
        start = relative ? Add(now, end) : end;
        end = now;
        Resolve();
        captured = true;
        set(start);
        return true;
    }
};

// Registers a new top-level tween with the frame loop and returns it.
void Register(const std::shared_ptr<Core>& core);
// A tween killed or nested leaves the frame loop: the next purge asks whether one did since the last.
bool TakeLeftLoop();

} // namespace tween_detail
} // namespace engine
