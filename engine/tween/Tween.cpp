/*
 * Builds tweens and sequences and steers them through light handles that share a core. The value
 * factories wrap a getter and a setter in a plugin and hand it to Make, which creates the core,
 * sets its length, links it to a target if there is one and registers it. A factory that rejects
 * its arguments returns an empty handle, and the settings and controls do nothing on one, so calls
 * can be chained without checks. Loops, delay, relative mode and From are accepted only until the
 * tween has started. Sequence methods place the cores of other tweens, gaps and callbacks on a
 * timeline.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/tween/TweenPlugins.h"

namespace engine {
namespace {

using namespace tween_detail;

// Id() returns a reference, so an empty handle needs a string that outlives the call.
const std::string NoId;

// Casts sideways from a tween interface to the Object that implements it. The result is null when
// the implementer is not an Object; Make then links nothing, and the implementer must outlive the
// tween.
template <class I>
const Object* ObjectOf(I* i) {
    return i ? dynamic_cast<const Object*>(i) : nullptr;
}

// Returns true when the call has to be dropped, so a factory can use it directly as its early-out
// condition.
bool NoFunctions(bool ok, const char* what) {
    if (ok) return false;
    Log::Warningf("Tween: {} without a getter and a setter is ignored", what);
    return true;
}

// True means the target is null and the factory must return an empty handle before any lambda
// captures the pointer.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Warningf("Tween: {} of a missing target is ignored", what);
    return true;
}

// Negative, NaN and infinite times become 0, so they cannot spread into durations, delays or
// sequence positions: -2 gives 0, 1.5 stays 1.5.
float Length(float d) { return std::isfinite(d) && d > 0 ? d : 0; }

} // namespace

// The plugins' lambdas hold raw pointers to what they animate, so the link is what ties the tween
// to its target's life; IsActive turns false once a link is dead. Without a target the tween has
// no link until SetTarget or SetLink adds one. The core is registered last, when its duration and
// target are already in place.
Tween Tween::Make(std::unique_ptr<Plugin> plugin, float duration, const Object* target) {
    auto core = std::make_shared<Tweener>(std::move(plugin));
    core->duration = Length(duration);
    if (target) {
        core->target = target;
        core->Link(target);
    }
    Register(core);
    return Tween(core);
}

// --- Transforms ---------------------------------------------------------------------------

Tween Tween::Move(Transform* t, Vec3 end, float duration) {
    if (Missing(t, "Move")) return {};
    return Make(std::make_unique<ValuePlugin<Vec3>>([t] { return t->position(); },
                                                    [t](Vec3 v) { t->SetPosition(v); }, end),
                duration, t);
}

// The setter reads the position again on each call and replaces only x. A MoveX and a MoveY can
// therefore run on the same transform at once without undoing each other's axis. The other
// single-axis tweens below work the same way.
Tween Tween::MoveX(Transform* t, float x, float duration) {
    if (Missing(t, "MoveX")) return {};
    return Make(std::make_unique<ValuePlugin<float>>([t] { return t->position().x; },
                                                     [t](float v) { auto p = t->position(); p.x = v; t->SetPosition(p); },
                                                     x),
                duration, t);
}

Tween Tween::MoveY(Transform* t, float y, float duration) {
    if (Missing(t, "MoveY")) return {};
    return Make(std::make_unique<ValuePlugin<float>>([t] { return t->position().y; },
                                                     [t](float v) { auto p = t->position(); p.y = v; t->SetPosition(p); },
                                                     y),
                duration, t);
}

// Passes the delta as the end value and then marks it as relative. With a null transform, Move
// warns under its own name and SetRelative does nothing on the empty handle.
Tween Tween::MoveBy(Transform* t, Vec3 delta, float duration) { return Move(t, delta, duration).SetRelative(); }

Tween Tween::LocalMove(Transform* t, Vec3 end, float duration) {
    if (Missing(t, "LocalMove")) return {};
    return Make(std::make_unique<ValuePlugin<Vec3>>([t] { return t->localPosition(); },
                                                    [t](Vec3 v) { t->SetLocalPosition(v); }, end),
                duration, t);
}

Tween Tween::LocalMoveX(Transform* t, float x, float duration) {
    if (Missing(t, "LocalMoveX")) return {};
    return Make(std::make_unique<ValuePlugin<float>>(
                    [t] { return t->localPosition().x; },
                    [t](float v) { auto p = t->localPosition(); p.x = v; t->SetLocalPosition(p); }, x),
                duration, t);
}

Tween Tween::LocalMoveY(Transform* t, float y, float duration) {
    if (Missing(t, "LocalMoveY")) return {};
    return Make(std::make_unique<ValuePlugin<float>>(
                    [t] { return t->localPosition().y; },
                    [t](float v) { auto p = t->localPosition(); p.y = v; t->SetLocalPosition(p); }, y),
                duration, t);
}

// The relative flag has to be set here, before the tween starts, since SetRelative ignores started
// tweens.
Tween Tween::LocalMoveBy(Transform* t, Vec3 delta, float duration) {
    return LocalMove(t, delta, duration).SetRelative();
}

// Animates position(), while LocalJump does the same through localPosition(). Height and count
// reach the plugin unchecked.
Tween Tween::Jump(Transform* t, Vec3 end, float height, int count, float duration) {
    if (Missing(t, "Jump")) return {};
    return Make(std::make_unique<JumpPlugin<Vec3>>([t] { return t->position(); },
                                                   [t](Vec3 v) { t->SetPosition(v); }, end, height, count),
                duration, t);
}

Tween Tween::LocalJump(Transform* t, Vec3 end, float height, int count, float duration) {
    if (Missing(t, "LocalJump")) return {};
    return Make(std::make_unique<JumpPlugin<Vec3>>([t] { return t->localPosition(); },
                                                   [t](Vec3 v) { t->SetLocalPosition(v); }, end, height, count),
                duration, t);
}

// Works on the local scale, unlike Move and Rotate, which go through position() and eulerAngles().
Tween Tween::Scale(Transform* t, Vec3 end, float duration) {
    if (Missing(t, "Scale")) return {};
    return Make(std::make_unique<ValuePlugin<Vec3>>([t] { return t->localScale(); },
                                                    [t](Vec3 v) { t->SetLocalScale(v); }, end),
                duration, t);
}

// Sets z as well: a uniform value of 2 ends at (2, 2, 2).
Tween Tween::Scale(Transform* t, float uniform, float duration) {
    return Scale(t, Vec3{uniform, uniform, uniform}, duration);
}

Tween Tween::ScaleX(Transform* t, float x, float duration) {
    if (Missing(t, "ScaleX")) return {};
    return Make(std::make_unique<ValuePlugin<float>>(
                    [t] { return t->localScale().x; },
                    [t](float v) { auto s = t->localScale(); s.x = v; t->SetLocalScale(s); }, x),
                duration, t);
}

Tween Tween::ScaleY(Transform* t, float y, float duration) {
    if (Missing(t, "ScaleY")) return {};
    return Make(std::make_unique<ValuePlugin<float>>(
                    [t] { return t->localScale().y; },
                    [t](float v) { auto s = t->localScale(); s.y = v; t->SetLocalScale(s); }, y),
                duration, t);
}

// Only Fast is told apart; any other mode passes false to the plugin. The end is given as Euler
// angles and goes to RotatePlugin, not to the ValuePlugin that Move and Scale use.
Tween Tween::Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    if (Missing(t, "Rotate")) return {};
    return Make(std::make_unique<RotatePlugin>([t] { return t->eulerAngles(); },
                                               [t](Vec3 v) { t->SetEulerAngles(v); }, euler,
                                               mode == RotateMode::Fast),
                duration, t);
}

Tween Tween::LocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    if (Missing(t, "LocalRotate")) return {};
    return Make(std::make_unique<RotatePlugin>([t] { return t->localEulerAngles(); },
                                               [t](Vec3 v) { t->SetLocalEulerAngles(v); }, euler,
                                               mode == RotateMode::Fast),
                duration, t);
}

// Animates the local position, though the name does not say so. PunchSwings gets the duration as
// the caller gave it, before Make replaces bad values by 0, so it has to cope with zero, negative
// and NaN itself. The same holds for the other punches and shakes.
Tween Tween::PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(t, "PunchPosition")) return {};
    return Make(std::make_unique<PunchPlugin>([t] { return t->localPosition(); },
                                              [t](Vec3 v) { t->SetLocalPosition(v); }, punch,
                                              PunchSwings(vibrato, duration), elasticity),
                duration, t);
}

Tween Tween::PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(t, "PunchScale")) return {};
    return Make(std::make_unique<PunchPlugin>([t] { return t->localScale(); },
                                              [t](Vec3 v) { t->SetLocalScale(v); }, punch,
                                              PunchSwings(vibrato, duration), elasticity),
                duration, t);
}

// Uses the same plugin as a position punch, with the three local Euler angles treated as a plain
// vector; RotatePlugin is not involved.
Tween Tween::PunchRotation(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(t, "PunchRotation")) return {};
    return Make(std::make_unique<PunchPlugin>([t] { return t->localEulerAngles(); },
                                              [t](Vec3 v) { t->SetLocalEulerAngles(v); }, punch,
                                              PunchSwings(vibrato, duration), elasticity),
                duration, t);
}

// Takes its duration before the strength, whereas the punches take the vector first.
Tween Tween::ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, bool fadeOut) {
    if (Missing(t, "ShakePosition")) return {};
    return Make(std::make_unique<ShakePlugin>([t] { return t->localPosition(); },
                                              [t](Vec3 v) { t->SetLocalPosition(v); }, strength,
                                              PunchSwings(vibrato, duration), fadeOut),
                duration, t);
}

Tween Tween::ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato, bool fadeOut) {
    if (Missing(t, "ShakeRotation")) return {};
    return Make(std::make_unique<ShakePlugin>([t] { return t->localEulerAngles(); },
                                              [t](Vec3 v) { t->SetLocalEulerAngles(v); }, strength,
                                              PunchSwings(vibrato, duration), fadeOut),
                duration, t);
}

// --- Colours and rects ----------------------------------------------------------------------

Tween Tween::Color(ITweenColor* c, engine::Color end, float duration) {
    if (Missing(c, "Color")) return {};
    // engine::Color is written in full because inside Tween the plain name Color finds this
    // method.
    return Make(std::make_unique<ValuePlugin<engine::Color>>([c] { return c->TweenColor(); },
                                                             [c](engine::Color v) { c->SetTweenColor(v); }, end),
                duration, ObjectOf(c));
}

// Goes through the alpha accessors instead of reading and writing the whole colour.
Tween Tween::Fade(ITweenColor* c, float alpha, float duration) {
    if (Missing(c, "Fade")) return {};
    return Make(std::make_unique<ValuePlugin<float>>([c] { return c->TweenAlpha(); },
                                                     [c](float a) { c->SetTweenAlpha(a); }, alpha),
                duration, ObjectOf(c));
}

Tween Tween::AnchorPos(ITweenRect* r, Vec2 end, float duration) {
    if (Missing(r, "AnchorPos")) return {};
    return Make(std::make_unique<ValuePlugin<Vec2>>([r] { return r->TweenAnchoredPosition(); },
                                                    [r](Vec2 v) { r->SetTweenAnchoredPosition(v); }, end),
                duration, ObjectOf(r));
}

// Like MoveX, it re-reads the anchored position on each write, so a tween of the other axis is
// kept.
Tween Tween::AnchorPosX(ITweenRect* r, float x, float duration) {
    if (Missing(r, "AnchorPosX")) return {};
    return Make(std::make_unique<ValuePlugin<float>>(
                    [r] { return r->TweenAnchoredPosition().x; },
                    [r](float v) { auto p = r->TweenAnchoredPosition(); p.x = v; r->SetTweenAnchoredPosition(p); },
                    x),
                duration, ObjectOf(r));
}

Tween Tween::AnchorPosY(ITweenRect* r, float y, float duration) {
    if (Missing(r, "AnchorPosY")) return {};
    return Make(std::make_unique<ValuePlugin<float>>(
                    [r] { return r->TweenAnchoredPosition().y; },
                    [r](float v) { auto p = r->TweenAnchoredPosition(); p.y = v; r->SetTweenAnchoredPosition(p); },
                    y),
                duration, ObjectOf(r));
}

Tween Tween::SizeDelta(ITweenRect* r, Vec2 end, float duration) {
    if (Missing(r, "SizeDelta")) return {};
    return Make(std::make_unique<ValuePlugin<Vec2>>([r] { return r->TweenSizeDelta(); },
                                                    [r](Vec2 v) { r->SetTweenSizeDelta(v); }, end),
                duration, ObjectOf(r));
}

Tween Tween::JumpAnchorPos(ITweenRect* r, Vec2 end, float height, int count, float duration) {
    if (Missing(r, "JumpAnchorPos")) return {};
    return Make(std::make_unique<JumpPlugin<Vec2>>([r] { return r->TweenAnchoredPosition(); },
                                                   [r](Vec2 v) { r->SetTweenAnchoredPosition(v); }, end, height,
                                                   count),
                duration, ObjectOf(r));
}

Tween Tween::PunchAnchorPos(ITweenRect* r, Vec2 punch, float duration, int vibrato, float elasticity) {
    if (Missing(r, "PunchAnchorPos")) return {};
    // The plugin works on Vec3, so the anchored position is widened on reading and cut back to x
    // and y on writing; whatever the plugin puts in z is dropped. ShakeAnchorPos does the same.
    return Make(std::make_unique<PunchPlugin>([r] { return Vec3(r->TweenAnchoredPosition()); },
                                              [r](Vec3 v) { r->SetTweenAnchoredPosition(v.xy()); }, Vec3(punch),
                                              PunchSwings(vibrato, duration), elasticity),
                duration, ObjectOf(r));
}

Tween Tween::ShakeAnchorPos(ITweenRect* r, float duration, Vec2 strength, int vibrato, bool fadeOut) {
    if (Missing(r, "ShakeAnchorPos")) return {};
    return Make(std::make_unique<ShakePlugin>([r] { return Vec3(r->TweenAnchoredPosition()); },
                                              [r](Vec3 v) { r->SetTweenAnchoredPosition(v.xy()); }, Vec3(strength),
                                              PunchSwings(vibrato, duration), fadeOut),
                duration, ObjectOf(r));
}

// --- Plain values ---------------------------------------------------------------------------

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // Both functions are tested before they are moved into the plugin; afterwards they would be
    // empty or unspecified.
    if (NoFunctions(get && set, "To")) return {};
    // No target is known here, so nothing is linked. Whatever the functions capture must outlive
    // the tween, or the caller must add SetLink or SetTarget.
    return Make(std::make_unique<ValuePlugin<float>>(std::move(get), std::move(set), end), duration, nullptr);
}

Tween Tween::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    if (NoFunctions(get && set, "To")) return {};
    return Make(std::make_unique<ValuePlugin<Vec2>>(std::move(get), std::move(set), end), duration, nullptr);
}

Tween Tween::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    if (NoFunctions(get && set, "To")) return {};
    return Make(std::make_unique<ValuePlugin<Vec3>>(std::move(get), std::move(set), end), duration, nullptr);
}

Tween Tween::To(std::function<engine::Color()> get, std::function<void(engine::Color)> set, engine::Color end,
                float duration) {
    if (NoFunctions(get && set, "To")) return {};
    return Make(std::make_unique<ValuePlugin<engine::Color>>(std::move(get), std::move(set), end), duration,
                nullptr);
}

Tween Tween::Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
                   int vibrato, float elasticity) {
    // As with To, the tween starts unlinked, and the caller answers for the life of what the
    // functions capture.
    if (NoFunctions(get && set, "Punch")) return {};
    return Make(std::make_unique<PunchPlugin>(std::move(get), std::move(set), punch, PunchSwings(vibrato, duration),
                                              elasticity),
                duration, nullptr);
}

Tween Tween::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
                   int vibrato, bool fadeOut) {
    if (NoFunctions(get && set, "Shake")) return {};
    return Make(std::make_unique<ShakePlugin>(std::move(get), std::move(set), strength,
                                              PunchSwings(vibrato, duration), fadeOut),
                duration, nullptr);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The current number lives in a shared float that both lambdas own, as there is no outside
    // variable to read. The getter first reports `from`; each write updates the float before the
    // callback runs. An empty callback is allowed.
    auto value = std::make_shared<float>(from);
    return Make(std::make_unique<ValuePlugin<float>>([value] { return *value; },
                                                     [value, fn = std::move(onUpdate)](float v) {
                                                         *value = v;
                                                         if (fn) fn(v);
                                                     },
                                                     to),
                duration, nullptr);
}

// The wait is the duration of a tween that animates nothing, and the function sits in the
// onComplete slot. Calling OnComplete on the returned handle therefore replaces the delayed
// function. A negative delay counts as 0.
Tween Tween::DelayedCall(float seconds, std::function<void()> fn) {
    Tween t = Make(std::make_unique<EmptyPlugin>(), seconds, nullptr);
    t.SetEase(Ease::Linear);
    t._core->onComplete = std::move(fn);
    return t;
}

Tween Tween::Empty(float duration) {
    Tween t = Make(std::make_unique<EmptyPlugin>(), duration, nullptr);
    t.SetEase(Ease::Linear);
    return t;
}

// Sequences are registered like single tweens but have no plugin and no target, so a link has to
// be added by SetLink or SetTarget if one is wanted.
Sequence Tween::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    Register(core);
    return Sequence(core);
}

// --- Settings -------------------------------------------------------------------------------

Tweener* Tween::AsTweener() const {
    // The isSequence flag is what makes the static_cast valid. Settings that need a plugin go
    // through here and so skip sequences and empty handles.
    return _core && !_core->isSequence ? static_cast<Tweener*>(_core.get()) : nullptr;
}

// Clears the parameters, curve and function too, so nothing from an earlier SetEase stays behind
// beside the new ease.
Tween& Tween::SetEase(Ease ease) {
    if (_core) {
        _core->ease = ease;
        _core->easeParams = {};
        _core->easeCurve.reset();
        _core->easeFn = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    // Must come first, because it resets the parameters; the other way round, overshoot and period
    // would be lost.
    SetEase(ease);
    if (_core) _core->easeParams = {overshoot, period};
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    if (_core) {
        _core->easeFn = nullptr;
        // The curve is copied, so the caller's own may change or be destroyed afterwards.
        _core->easeCurve = std::make_shared<const Curve>(curve);
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    if (_core) {
        _core->easeCurve.reset();
        _core->easeFn = std::move(ease);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core && !_core->started) {
        // Any negative count is stored as -1 and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        _core->loops = loops < 0 ? -1 : std::max(1, loops);
        _core->loopType = type;
        // A sequence does not take Incremental and falls back to Restart.
        if (_core->isSequence && type == LoopType::Incremental) _core->loopType = LoopType::Restart;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started; Elapsed subtracts the delay from the running time.
    if (_core && !_core->started) _core->delay = Length(seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // The setting lives in the plugin, so a sequence ignores it, as does a tween that has started.
    if (auto* t = AsTweener(); t && !t->started) t->plugin->SetRelative(relative);
    return *this;
}

Tween& Tween::From() {
    auto* t = AsTweener();
    if (!t || t->started || t->killed) return *this;
    // The plugin may hold raw pointers into a target that is gone, so the links are checked before
    // it is called. With a dead link the tween is ended instead.
    if (!t->LinksAlive()) {
        t->DieSilently();
        return *this;
    }
    if (!t->plugin->From()) Log::Warning("Tween: From() on a tween without an end value is ignored");
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (_core) _core->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (_core) _core->id = std::move(id);
    return *this;
}

// Does two things: records what Target() returns and links the tween to that object.
Tween& Tween::SetTarget(const Object* target) {
    if (_core) {
        _core->target = target;
        _core->Link(target);
    }
    return *this;
}

// Adds a link without changing Target(), for an owner that is not the thing being animated.
Tween& Tween::SetLink(const Object* owner) {
    if (_core) _core->Link(owner);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    if (_core) {
        _core->updateType = type;
        // Overwrites an earlier SetUnscaled, so that call has to come after this one to last.
        _core->unscaled = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // Negative, NaN and infinite scales become 0, so a tween cannot be made to run backwards this
    // way.
    if (_core) _core->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0;
    return *this;
}

// Each hook holds a single function; a second call replaces the first, and an empty function
// removes it. The same goes for the four hooks below.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (_core) _core->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (_core) _core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (_core) _core->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (_core) _core->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (_core) _core->onKill = std::move(fn);
    return *this;
}

// --- Control --------------------------------------------------------------------------------

Tween& Tween::Play() {
    // A nested tween has no play state of its own to set: IsPlaying reads the root's flag, so
    // Play, Pause and TogglePause ignore tweens that have a parent.
    if (_core && !_core->parent) _core->playing = true;
    return *this;
}

Tween& Tween::Pause() {
    if (_core && !_core->parent) _core->playing = false;
    return *this;
}

Tween& Tween::TogglePause() {
    if (_core && !_core->parent) _core->playing = !_core->playing;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || _core->killed) return;
    // Completion comes before the kill, while the core is still alive. A tween inside a sequence
    // is killed without being completed, whatever the flag says.
    if (complete && !_core->parent) _core->Complete();
    _core->Kill(true);
}

void Tween::Complete() {
    if (_core) _core->Complete();
}

void Tween::Restart(bool includeDelay) {
    // The handle checks only for an empty core here; a killed or nested one is left to the core to
    // deal with, as in Complete and Goto.
    if (_core) _core->Restart(includeDelay);
}

void Tween::Rewind() {
    if (!_core || _core->killed || _core->parent) return;
    _core->Rewind();
    // Rewinding also pauses, so Play is needed to run the tween again.
    _core->playing = false;
}

void Tween::Goto(float position, bool andPlay) {
    if (_core) _core->Goto(position, andPlay);
}

bool Tween::IsActive() const {
    if (!_core) return false;
    // Climbs through the enclosing sequences: a nested tween counts as inactive as soon as one of
    // them is killed or has lost a link.
    for (const Core* c = _core.get(); c; c = c->parent)
        if (c->killed || !c->LinksAlive()) return false;
    return true;
}

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    // Asks the outermost sequence whether time is running, but also checks the tween itself, which
    // can be complete while the sequence goes on.
    const Core* root = _core->Root();
    return root->playing && !root->complete && !_core->complete;
}

bool Tween::IsComplete() const { return _core && _core->complete; }
bool Tween::IsNested() const { return _core && _core->parent; }

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0;
    // Without loops this is the length of one pass, with the delay left out.
    return float(includeLoops ? _core->FullDuration() : _core->duration);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!_core) return 0;
    // During the delay the difference is negative and is reported as 0.
    double pos = std::max(0.0, _core->elapsed - _core->delay);
    // A zero duration has to leave here, since fmod by 0 gives NaN.
    if (includeLoops || _core->duration <= 0) return float(pos);
    // At the end fmod would wrap to 0, so a complete tween reports its full duration instead.
    // While running, a delay of 1, a duration of 2 and an elapsed time of 4.5 give 3.5 and then
    // 1.5.
    if (_core->complete) return float(_core->duration);
    return float(std::fmod(pos, _core->duration));
}

int Tween::CompletedLoops() const { return _core ? _core->completedLoops : 0; }
const std::string& Tween::Id() const { return _core ? _core->id : NoId; }
const Object* Tween::Target() const { return _core ? _core->target : nullptr; }

// --- Sequence -------------------------------------------------------------------------------

SequenceCore* Sequence::Seq() const {
    // The counterpart of AsTweener: null for an empty handle or a plain tween, which turns the
    // building calls below into no-ops.
    return _core && _core->isSequence ? static_cast<SequenceCore*>(_core.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& t) {
    // Accepts has to come first because t's core is dereferenced right after it. The tween starts
    // at the present end: with a duration of 2, one of length 1.5 spans 2 to 3.5.
    if (auto* s = Seq(); s && s->Accepts(t._core, "Append"))
        s->Add({s->duration, t._core->NestedLength(), t._core, nullptr, false});
    return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
    if (auto* s = Seq(); s && s->Accepts(t._core, "Prepend")) {
        double length = t._core->NestedLength();
        // What is already there makes room first; shifting after the add would move the new tween
        // away from 0 as well.
        s->Shift(length);
        s->Add({0, length, t._core, nullptr, false}, true);
    }
    return *this;
}

// Starts together with the item placed last instead of after it, using lastAt as the start time.
Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = Seq(); s && s->Accepts(t._core, "Join"))
        s->Add({s->lastAt, t._core->NestedLength(), t._core, nullptr, false});
    return *this;
}

// May overlap other items; a negative or non-finite time is taken as 0.
Sequence& Sequence::Insert(float at, const Tween& t) {
    if (auto* s = Seq(); s && s->Accepts(t._core, "Insert"))
        s->Add({Length(at), t._core->NestedLength(), t._core, nullptr, false});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq(); s && !s->Locked("AppendInterval")) {
        // Must be read before the duration grows, so that lastAt marks the start of the gap. With
        // a duration of 2, an interval of 1 leaves lastAt at 2 and the duration at 3, and a
        // following Join starts at 2.
        s->lastAt = s->duration;
        s->duration += Length(seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Seq(); s && !s->Locked("PrependInterval")) {
        s->Shift(Length(seconds));
        // The gap now counts as the last item, so a Join after it starts at 0.
        s->lastAt = 0;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // The callback has no length, so an Append right after it starts at the same moment. Calls
    // that bring no tween test Locked directly instead of going through Accepts.
    if (auto* s = Seq(); s && !s->Locked("AppendCallback")) s->Add({s->duration, 0, nullptr, std::move(fn), false});
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    // Nothing is shifted, unlike in Prepend, because a callback takes up no time.
    if (auto* s = Seq(); s && !s->Locked("PrependCallback")) s->Add({0, 0, nullptr, std::move(fn), false}, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    // The time is cleaned as in Insert, so a negative one puts the callback at 0.
    if (auto* s = Seq(); s && !s->Locked("InsertCallback")) s->Add({Length(at), 0, nullptr, std::move(fn), false});
    return *this;
}

} // namespace engine
