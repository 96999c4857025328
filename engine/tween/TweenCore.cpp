/*
 * Moves a tween or a sequence to a point in time. Steps and jumps go through Core::GoTo, which
 * starts the tween once after its delay, cuts the span into loops and hands each to PlayLoop,
 * which mirrors odd yoyo loops and calls PlaySpan. There a Tweener applies one eased value through
 * its plugin, while a SequenceCore moves its playhead and calls GoTo on its children. Callbacks
 * may kill or control the tween halfway, so killed is tested after them, and jumps requested
 * during a step wait until it ends.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/Log.h"

namespace engine::tween_detail {
namespace {

// More loops than this in one step are skipped over (a tiny looping tween after a stall).
constexpr int MaxLoopsPerStep = 100;
// Frame times summed in floating point land a hair short of an end or a loop boundary.
constexpr double Snap = 1e-6;

// Raised when a tween is killed or becomes nested in a sequence; TakeLeftLoop reads and clears it
// in one go.
bool leftLoop = false;

// Lists of the times a sequence's step stops at, kept between steps so that a step allocates
// nothing; one per sequence stepping at once (a nested one runs inside its parent's step).
std::vector<std::vector<double>> spareStops;

// Moves a spare list out, so a nested sequence asking during its parent's step gets a different
// one. clear() keeps the capacity.
std::vector<double> TakeStops() {
    if (spareStops.empty()) return {};
    std::vector<double> v = std::move(spareStops.back());
    spareStops.pop_back();
    v.clear();
    return v;
}

void GiveStops(std::vector<double>&& v) { spareStops.push_back(std::move(v)); }

// Holds the count up for a scope and lowers it on each way out, the early returns after a kill
// included.
struct Depth {
    int& n;
    explicit Depth(int& v) : n(v) { ++n; }
    ~Depth() { --n; }
};

} // namespace

Core::Core(bool sequence) : isSequence(sequence) {}

bool TakeLeftLoop() { return std::exchange(leftLoop, false); }

// A function wins over a curve, and a curve over the named ease.
float Core::EaseValue(float t) const {
    if (easeFn) return easeFn(t);
    if (easeCurve) return EvaluateEase(*easeCurve, t);
    Ease e = ease;
    if (e == Ease::Unset) e = isSequence ? Ease::Linear : Ease::OutQuad;
    return EvaluateEase(e, t, easeParams);
}

bool Core::CheckLinks() const {
    const std::uint64_t changes = Object::LifeChanges();
    // expired() has to come first: the raw object pointer may dangle once its life token is gone.
    for (const LinkedObject& l : links)
        if (l.life.expired() || l.object->IsDestroying()) return false;
    _linksAliveAt = changes;
    return true;
}

void Core::Link(const Object* object) {
    if (!object) return;
    if (links.empty()) links.reserve(2);  // the target and an owner
    links.push_back({object->LifeToken(), object});
    // Drops the stamp of the last check, which did not cover the new link.
    _linksAliveAt = ~std::uint64_t(0);
}

const Core* Core::Root() const {
    const Core* c = this;
    while (c->parent) c = c->parent;
    return c;
}

// At the end this gives the last loop, not the one after: 3 loops of 1 s at position 3 give 2, so
// the final loop plays out. With more loops to come, 1.9999995 already counts as loop 2. Needs a
// duration above 0.
int Core::LoopIndex(double position, double full) const {
    if (std::isfinite(full) && position >= full) return std::max(1, loops) - 1;
    // Inside the first loop the quotient below rounds under 1 exactly when the sum is under the
    // duration, so most steps need no division.
    const double sum = position + Snap;
    if (sum < duration) return 0;
    double k = std::floor(sum / duration);
    // The cap sits one below the largest int because Complete adds 1 to the result.
    return k > double(std::numeric_limits<int>::max() - 1) ? std::numeric_limits<int>::max() - 1 : int(k);
}

// Snapping to a loop boundary can leave a local time slightly below 0, hence the clamps. In an odd
// yoyo loop of 2 s, the span 0.5 to 1 becomes 1.5 to 1, so PlaySpan gets a span that runs
// backwards.
void Core::PlayLoop(int loop, double localFrom, double localTo, bool callbacks) {
    localFrom = std::clamp(localFrom, 0.0, duration);
    localTo = std::clamp(localTo, 0.0, duration);
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        localFrom = duration - localFrom;
        localTo = duration - localTo;
    }
    PlaySpan(localFrom, localTo, loop, callbacks);
}

// Here `to` counts from before the delay, unlike the position Goto takes.
void Core::GoTo(double to, bool callbacks, bool completeCallback) {
    if (killed) return;
    if (!LinksAlive()) {
        DieSilently();
        return;
    }
    const double full = FullDuration();
    const double total = delay + full;
    // Written as a negated test so that NaN becomes 0 too.
    if (!(to > 0)) to = 0;
    if (to > total - Snap) to = total;
    // Going back means rewinding and silently replaying from 0: from 2 s to 0.5 s, it renders the
    // start, then plays 0 to 0.5. `started` stays set, so neither Startup nor onStart runs again.
    if (to < elapsed) {
        Rewind();
        callbacks = false;
        completeCallback = false;
    }
    // A sequence calls its children at every stop, finished ones included; those end here.
    if (complete) return;
    const double prev = elapsed;
    elapsed = to;
    if (to < delay - Snap) return;

    bool reachedEnd = false;
    {
        Depth depth(_inGoTo);
        if (!started) {
            started = true;
            Startup();
            if (callbacks && onStart) onStart();
            if (killed) return;
        }
        const double pos = std::max(0.0, to - delay);
        const double prevPos = std::max(0.0, prev - delay);
        if (duration <= 0) {
            PlaySpan(0, 0, 0, callbacks);
            completedLoops = std::max(1, loops) - 1;
            reachedEnd = true;
        } else {
            reachedEnd = std::isfinite(full) && pos >= full;
            // With 1 s loops and no delay, a step from 0.8 to 2.3 plays 0.8 to 1, then 0 to 1,
            // then 0 to 0.3.
            int k = LoopIndex(prevPos, full);
            const int last = LoopIndex(pos, full);
            double from = prevPos - double(k) * duration;
            // From loop 0 to loop 250, skip is 248: loops 248 and 249 still play in full before
            // 250. Skipped loops are counted but fire no callbacks.
            if (last - k > MaxLoopsPerStep) {
                int skip = (last - k - 2) & ~1;  // even, so a yoyo keeps its direction
                k += skip;
                completedLoops += skip;
                from = 0;
            }
            while (k < last) {
                PlayLoop(k, from, duration, callbacks);
                if (killed) return;
                ++completedLoops;
                if (callbacks && onStepComplete) onStepComplete();
                if (killed) return;
                ++k;
                from = 0;
                // Resets a sequence's children and callbacks for the next pass; a yoyo loop needs
                // them where they are to play back.
                if (loopType != LoopType::Yoyo) BeginLoop();
            }
            PlayLoop(last, from, pos - double(last) * duration, callbacks);
        }
        if (killed) return;
        if (callbacks && onUpdate) onUpdate();
        if (killed) return;
        if (reachedEnd) {
            // Counts the final loop, which the loop above leaves out.
            ++completedLoops;
            complete = true;
            if (callbacks && onStepComplete) onStepComplete();
        }
    }
    if (killed) return;
    // Runs outside the Depth scope, so Restart called from onComplete normally acts at once. It
    // clears `complete`, which then prevents the auto-kill below.
    if (reachedEnd && completeCallback && onComplete) onComplete();
    if (killed) return;
    // Nested tweens stay alive when done, since their sequence may loop or rewind.
    if (complete && autoKill && !parent) Kill(true);
    if (_deferred && _inGoTo == 0) {
        // Cleared before the call, because op can enter GoTo again and would otherwise find itself
        // still waiting.
        auto op = std::move(_deferred);
        _deferred = nullptr;
        op();
    }
}

void Core::Rewind() {
    if (started) RenderStart();
    elapsed = 0;
    completedLoops = 0;
    complete = false;
}

// Marked killed before anything is called, so a Kill from within a callback returns at once.
// Children fire their onKill before the parent.
void Core::Kill(bool fireOnKill) {
    if (killed) return;
    killed = true;
    playing = false;
    leftLoop = true;
    ForEachChild([&](Core& c) { c.Kill(fireOnKill); });
    if (fireOnKill && onKill) onKill();
}

void Core::DieSilently() {
    if (killed) return;
    killed = true;
    playing = false;
    leftLoop = true;
    ForEachChild([](Core& c) { c.DieSilently(); });
}

void Core::Complete() {
    if (killed || parent) return;
    if (_inGoTo) {
        // Only one request is kept: a later Complete, Restart or Goto in the same step replaces
        // it.
        _deferred = [this] { Complete(); };
        return;
    }
    if (std::isinf(FullDuration())) {
        // Forever: finish the running loop and stop there.
        loops = LoopIndex(std::max(0.0, elapsed - delay), FullDuration()) + 1;
    }
    GoTo(delay + FullDuration(), true, true);
}

void Core::Restart(bool includeDelay) {
    if (killed || parent) return;
    if (_inGoTo) {
        _deferred = [this, includeDelay] { Restart(includeDelay); };
        return;
    }
    Rewind();
    if (!includeDelay) elapsed = delay;
    playing = true;
}

void Core::Goto(double position, bool andPlay) {
    if (killed || parent) return;
    if (_inGoTo) {
        _deferred = [this, position, andPlay] { Goto(position, andPlay); };
        return;
    }
    if (andPlay) playing = true;
    // What the jump passes stays silent, but onComplete may still fire on reaching the end.
    GoTo(delay + std::max(0.0, position), false, true);
}

// --- Tweener -------------------------------------------------------------------------------

void Tweener::Startup() { plugin->Startup(); }

// Only the end of the span matters, as a tween's value depends on time alone. A zero-length tween
// goes straight to its end value. Without plugin support, incremental loops repeat like restarting
// ones.
void Tweener::PlaySpan(double, double to, int loop, bool) {
    float t = duration > 0 ? float(to / duration) : 1.f;
    int increment = loopType == LoopType::Incremental && plugin->SupportsIncremental() ? loop : 0;
    plugin->Apply(EaseValue(t), increment);
}

void Tweener::RenderStart() {
    // Rewind can get here without the link check GoTo makes, and the target may be gone.
    if (LinksAlive()) plugin->Apply(EaseValue(0), 0);
}

// --- Sequence ------------------------------------------------------------------------------

bool SequenceCore::Locked(const char* op) const {
    if (started || killed || parent) {
        Log::Warningf("Tween: {} on a sequence that has started, is nested or was killed is ignored", op);
        return true;
    }
    return false;
}

bool SequenceCore::Accepts(const std::shared_ptr<Core>& child, const char* op) const {
    if (Locked(op)) return false;
    if (!child) {
        Log::Warningf("Tween: {} of an empty tween handle is ignored", op);
        return false;
    }
    // Together with Locked refusing nested sequences, the parent test keeps nesting free of
    // cycles, in which Root would never return.
    if (child.get() == this || child->parent || child->started || child->killed) {
        Log::Warningf("Tween: {} of a tween that is nested already, has started or was killed is ignored", op);
        return false;
    }
    if (child->loops < 0) Log::Warningf("Tween: {} of a tween with endless loops plays it once", op);
    return true;
}

void SequenceCore::Add(Item item, bool front) {
    if (items.empty()) items.reserve(4);  // most sequences hold a few steps: one allocation
    // Items stay sorted by start time, which Forward relies on. Among equal times, a front item
    // goes before the others and any other goes after them.
    auto pos = front ? std::lower_bound(items.begin(), items.end(), item.at,
                                        [](const Item& i, double at) { return i.at < at; })
                     : std::upper_bound(items.begin(), items.end(), item.at,
                                        [](double at, const Item& i) { return at < i.at; });
    if (item.child) {
        item.child->parent = this;
        leftLoop = true;
    }
    duration = std::max(duration, item.at + item.length);
    lastAt = item.at;
    items.insert(pos, std::move(item));
}

void SequenceCore::Shift(double by) {
    for (auto& i : items) i.at += by;
    duration += by;
    lastAt += by;
}

void SequenceCore::ForEachChild(const std::function<void(Core&)>& fn) {
    for (auto& i : items)
        if (i.child) fn(*i.child);
}

void SequenceCore::PlaySpan(double from, double to, int, bool callbacks) {
    const bool linear = !easeCurve && !easeFn && (ease == Ease::Unset || ease == Ease::Linear);
    if (duration > 0 && !linear) {
        from = EaseValue(float(from / duration)) * duration;
        to = EaseValue(float(to / duration)) * duration;
    }
    if (to >= from) Forward(from, to, callbacks);
    else Backward(from, to);
}

void SequenceCore::Forward(double from, double to, bool callbacks) {
    // Stop at every start, end and callback in between so that events keep their time order.
    std::vector<double> stops = TakeStops();
    // For a tween ending at 0.25 and a callback at 0.25, a step from 0.1 to 0.5 stops at 0.25 and
    // 0.5, so both are handled before anything that starts later.
    for (auto& i : items) {
        if (i.at > from && i.at < to) stops.push_back(i.at);
        double end = i.at + i.length;
        if (end > from && end < to) stops.push_back(end);
    }
    stops.push_back(to);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    for (double b : stops) {
        for (std::size_t n = 0; n < items.size(); ++n) {
            Item& i = items[n];
            if (b < i.at) break;
            if (i.child) {
                i.child->GoTo(b - i.at, callbacks, callbacks);
            } else if (!i.fired) {
                i.fired = true;
                if (callbacks && i.callback) i.callback();
            }
            if (killed) break;
        }
        // Breaks rather than returns, so that the list is still handed back.
        if (killed) break;
    }
    GiveStops(std::move(stops));
}

void SequenceCore::Backward(double from, double to) {
    std::vector<double> stops = TakeStops();
    for (auto& i : items) {
        if (i.at > to && i.at < from) stops.push_back(i.at);
        double end = i.at + i.length;
        if (end > to && end < from) stops.push_back(end);
    }
    stops.push_back(to);
    std::sort(stops.begin(), stops.end(), std::greater<>());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    for (double b : stops) {
        // Last to first, so where two tweens move the same thing, the earlier one writes last and
        // its value stands.
        for (std::size_t n = items.size(); n-- > 0;) {
            Item& i = items[n];
            if (i.child) {
                // Starting a child here would capture its start value at the wrong moment, so
                // unstarted ones are left alone.
                if (i.child->started) i.child->GoTo(std::max(0.0, b - i.at), false, false);
            } else if (b < i.at) {
                i.fired = false;  // fires again when the next loop passes forward
            }
            if (killed) break;
        }
        if (killed) break;
    }
    GiveStops(std::move(stops));
}

void SequenceCore::BeginLoop() { RenderStart(); }

void SequenceCore::RenderStart() {
    // Runs backwards so that the earliest tween of a shared target has the last word: with moves 0
    // to 1 and then 1 to 2, it writes 1, then 0.
    for (std::size_t n = items.size(); n-- > 0;) {
        Item& i = items[n];
        if (i.child) {
            if (i.child->started) i.child->Rewind();
        } else {
            i.fired = false;
        }
    }
}

} // namespace engine::tween_detail
