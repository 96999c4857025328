#pragma once
// Tweens: values that move over time, with eases, loops and sequences.
//
//   Tween::Fade(group, 0, 0.25f).SetUnscaled();
//   Sequence s = Tween::NewSequence();
//   s.Append(Tween::LocalMove(hand, target, 0.25f)).Join(Tween::Scale(picture, press, 0.25f))
//    .AppendInterval(0.1f).AppendCallback(tap).SetLink(&handObject);
//
// A tween plays from the next tween phase after it is made (after LateUpdate) and captures its
// start value when it starts, after its delay. It is bound to what it animates: once that object
// (or one given to SetLink) is destroyed, the tween dies silently, calling neither its setter
// nor any callback. Clock: by default a tween follows the time scale and stands still at time
// scale 0, as the game world should; user-interface tweens call SetUnscaled() so that they run
// while the game is paused. Default ease: OutQuad for tweens, Linear for sequences.
//
// A Tween is a small handle to shared state; copies control the same tween, and a killed tween
// reads inactive through every handle. Killed tweens (done ones too, unless SetAutoKill(false))
// leave the frame loop; controlling them does nothing.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/base/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

class Curve;
class Transform;
class Sequence;

enum class RotateMode {
    Fast,           // each axis turns the short way (at most 180 degrees)
    FastBeyond360,  // each axis turns by the plain difference, full turns included
};

class Tween {
public:
    Tween() = default;

    // --- Transforms: the transform is the target. ---
    static Tween Move(Transform* t, Vec3 end, float duration);
    static Tween MoveX(Transform* t, float x, float duration);
    static Tween MoveY(Transform* t, float y, float duration);
    static Tween MoveBy(Transform* t, Vec3 delta, float duration);
    static Tween LocalMove(Transform* t, Vec3 end, float duration);
    static Tween LocalMoveX(Transform* t, float x, float duration);
    static Tween LocalMoveY(Transform* t, float y, float duration);
    static Tween LocalMoveBy(Transform* t, Vec3 delta, float duration);
    // Moves to `end` while hopping `count` times `height` high on y.
    static Tween Jump(Transform* t, Vec3 end, float height, int count, float duration);
    static Tween LocalJump(Transform* t, Vec3 end, float height, int count, float duration);
    static Tween Scale(Transform* t, Vec3 end, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween ScaleX(Transform* t, float x, float duration);
    static Tween ScaleY(Transform* t, float y, float duration);
    // To Euler angles in degrees.
    static Tween Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);

    // Punches swing from the start towards start + punch and back, `vibrato` swings per second
    // (at least one), the swings past the start scaled by `elasticity` (0..1); they always end
    // where they started. Position and rotation act on the local pose.
    static Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Shakes jump between random offsets up to `strength`, `vibrato` per second, fading out
    // when asked, and end where they started.
    static Tween ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, Vec3 strength = {0, 0, 90}, int vibrato = 10,
                               bool fadeOut = true);

    // --- Colours: images, sprites, texts and canvas groups through ITweenColor. ---
    static Tween Color(ITweenColor* target, engine::Color end, float duration);
    // Alpha only: a colour tween running at the same time keeps its red, green and blue.
    static Tween Fade(ITweenColor* target, float alpha, float duration);

    // --- Rect transforms through ITweenRect. ---
    static Tween AnchorPos(ITweenRect* r, Vec2 end, float duration);
    static Tween AnchorPosX(ITweenRect* r, float x, float duration);
    static Tween AnchorPosY(ITweenRect* r, float y, float duration);
    static Tween SizeDelta(ITweenRect* r, Vec2 end, float duration);
    static Tween JumpAnchorPos(ITweenRect* r, Vec2 end, float height, int count, float duration);
    static Tween PunchAnchorPos(ITweenRect* r, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween ShakeAnchorPos(ITweenRect* r, float duration, Vec2 strength, int vibrato = 10, bool fadeOut = true);

    // --- Any value through a getter and a setter: unbound until SetTarget or SetLink. ---
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    static Tween To(std::function<engine::Color()> get, std::function<void(engine::Color)> set, engine::Color end,
                    float duration);
    static Tween Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
                       int vibrato = 10, float elasticity = 1);
    static Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
                       int vibrato = 10, bool fadeOut = true);
    // A float from `from` to `to`, handed to onUpdate at every step.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    // Calls fn after `seconds` (on the tween's clock).
    static Tween DelayedCall(float seconds, std::function<void()> fn);
    // Animates nothing: a placeholder that a sequence can hold, zero length by default.
    static Tween Empty(float duration = 0);

    static Sequence NewSequence();

    // --- Settings, before the tween starts. Each returns the tween. ---
    Tween& SetEase(Ease ease);
    // Back: overshoot; Elastic: amplitude and period; Flash: the flash count.
    Tween& SetEase(Ease ease, float overshoot, float period = EaseParams{}.period);
    Tween& SetEase(const Curve& curve);
    Tween& SetEase(std::function<float(float)> ease);
    // Total plays: 1 once, -1 forever (0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value back to the current one; the end value is written now.
    Tween& From();
    // With false the tween stays alive when done, so it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    // What Tween::KillAll(target) finds; also binds the tween to the target's life.
    Tween& SetTarget(const Object* target);
    // The tween dies with this object too.
    Tween& SetLink(const Object* owner);
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false);
    Tween& SetUpdate(bool ignoreTimeScale) { return SetUpdate(UpdateType::Normal, ignoreTimeScale); }
    Tween& SetUnscaled(bool unscaled = true);
    // Own speed factor on top of the clock.
    Tween& SetTimeScale(float scale);

    Tween& OnStart(std::function<void()> fn);     // once, when it starts after its delay
    Tween& OnUpdate(std::function<void()> fn);    // after every step
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Tween& OnComplete(std::function<void()> fn);  // at the end
    Tween& OnKill(std::function<void()> fn);      // when it is killed (at the end too, with auto-kill)

    // --- Control. Nested tweens are driven by their sequence: only Kill acts on them. ---
    Tween& Play();
    Tween& Pause();
    Tween& TogglePause();
    // With complete, jumps to the end first (callbacks included). A killed tween stops where it is.
    void Kill(bool complete = false);
    // Jumps to the end, firing what it passes; endless loops finish the running loop.
    void Complete();
    void Restart(bool includeDelay = true);
    // Back to the start and paused.
    void Rewind();
    // Jumps to `position` seconds after the delay (loops included); OnComplete fires at the end.
    void Goto(float position, bool andPlay = false);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;  // after the delay
    int CompletedLoops() const;
    const std::string& Id() const;
    const Object* Target() const;
    bool operator==(const Tween& o) const { return _core == o._core; }

    // --- All tweens. Each returns how many tweens it touched. A game object as target also finds
    // the tweens of its components (its transform). Killing by target or id reaches tweens nested
    // in sequences too (their sequence plays on without them). ---
    static int KillAll(bool complete = false);
    static int KillAll(const Object* target, bool complete = false);
    template <class T>
        requires(std::is_polymorphic_v<T> && !std::is_convertible_v<const T*, const Object*>)
    static int KillAll(const T* target, bool complete = false) {
        return KillAll(dynamic_cast<const Object*>(target), complete);
    }
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string(id), complete); }
    static int CompleteAll(const Object* target);
    static int PauseAll(const Object* target);
    static int PlayAll(const Object* target);
    static int PauseAll();
    static int PlayAll();
    static bool IsTweening(const Object* target);
    // Live top-level tweens.
    static int ActiveCount();
    // Advances the tweens made with UpdateType::Manual.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);

protected:
    explicit Tween(std::shared_ptr<tween_detail::Core> core) : _core(std::move(core)) {}
    static Tween Make(std::unique_ptr<tween_detail::Plugin> plugin, float duration, const Object* target);
    tween_detail::Tweener* AsTweener() const;
    std::shared_ptr<tween_detail::Core> _core;
    friend class Sequence;
};

// A timeline of tweens and callbacks. Build it before it starts (the frame after it is made),
// and set up a tween before adding it: it takes its place with its own delay, ease and loops
// (endless ones play once). Inserted callbacks fire when the playhead passes them forwards, so a
// yoyo loop that plays back skips them. Nested tweens that share a start time play in the order
// they were added; a long frame still passes starts, ends and callbacks in time order.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& t);       // after everything so far
    Sequence& Prepend(const Tween& t);      // before everything, which moves back
    Sequence& Join(const Tween& t);         // with the last added tween, callback or interval
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    // The settings of Tween, returning the sequence.
    Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
    Sequence& SetEase(Ease e, float o, float p = EaseParams{}.period) { Tween::SetEase(e, o, p); return *this; }
    Sequence& SetEase(const Curve& c) { Tween::SetEase(c); return *this; }
    Sequence& SetEase(std::function<float(float)> f) { Tween::SetEase(std::move(f)); return *this; }
    Sequence& SetLoops(int n, LoopType type = LoopType::Restart) { Tween::SetLoops(n, type); return *this; }
    Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence& SetAutoKill(bool a) { Tween::SetAutoKill(a); return *this; }
    Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
    Sequence& SetTarget(const Object* t) { Tween::SetTarget(t); return *this; }
    Sequence& SetLink(const Object* o) { Tween::SetLink(o); return *this; }
    Sequence& SetUpdate(UpdateType u, bool ignore = false) { Tween::SetUpdate(u, ignore); return *this; }
    Sequence& SetUpdate(bool ignore) { Tween::SetUpdate(ignore); return *this; }
    Sequence& SetUnscaled(bool u = true) { Tween::SetUnscaled(u); return *this; }
    Sequence& SetTimeScale(float s) { Tween::SetTimeScale(s); return *this; }
    Sequence& OnStart(std::function<void()> f) { Tween::OnStart(std::move(f)); return *this; }
    Sequence& OnUpdate(std::function<void()> f) { Tween::OnUpdate(std::move(f)); return *this; }
    Sequence& OnStepComplete(std::function<void()> f) { Tween::OnStepComplete(std::move(f)); return *this; }
    Sequence& OnComplete(std::function<void()> f) { Tween::OnComplete(std::move(f)); return *this; }
    Sequence& OnKill(std::function<void()> f) { Tween::OnKill(std::move(f)); return *this; }
    Sequence& Play() { Tween::Play(); return *this; }
    Sequence& Pause() { Tween::Pause(); return *this; }

private:
    friend class Tween;
    explicit Sequence(std::shared_ptr<tween_detail::Core> core) : Tween(std::move(core)) {}
    tween_detail::SequenceCore* Seq() const;
};

} // namespace engine
