#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<RoutineState>>& Active() {
    static std::vector<std::shared_ptr<RoutineState>> v;
    return v;
}

bool OwnerGone(const RoutineState& s) {
    if (!s.hasOwner) return false;
    // A live token means a live owner (objects die on the main thread), so no lock is needed.
    // A destroy asked for stops it at once.
    return s.owner.expired() || static_cast<const Object*>(s.ownerBehaviour)->IsDestroying();
}

void Free(RoutineState& s) {
    s.done = true;
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    auto top = s.top;
    s.top = {};
    s.resume = {};
    if (top && s.ownsTop) top.destroy();
}

// Passes under way, and whether a sweep waits for them: a pass walks the list by index, so
// nothing is removed from it before the outermost pass ends.
std::size_t passDepth = 0;
bool sweepWaits = false;
unsigned resets = 0;  // Routines::Reset calls, so a pass stops at one

void Sweep() {
    if (passDepth > 0) {
        sweepWaits = true;
        return;
    }
    sweepWaits = false;
    auto& v = Active();
    std::erase_if(v, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

// Resumes every chain whose wait `ready` says is over. Chains started during the pass wait
// for the next one. The list is walked in place up to its length at the start, so a steady
// frame neither copies it nor touches the chains' reference counts, save those it resumes.
template <class Ready>
void Pass(Ready ready) {
    auto& v = Active();
    const std::size_t n = v.size();
    const unsigned resetsAtStart = resets;
    ++passDepth;
    for (std::size_t i = 0; i < n && resets == resetsAtStart; ++i) {
        RoutineState* s = v[i].get();
        if (s->done || s->running) continue;
        if (s->stopRequested || OwnerGone(*s)) {
            Free(*s);
            continue;
        }
        if (!ready(*s) || resets != resetsAtStart) continue;
        const auto keep = v[i];  // the list may grow while it runs
        ResumeRoutine(keep);
    }
    --passDepth;
    Sweep();
}

} // namespace

namespace detail {
void BeginWait(RoutineState& s, WaitKind kind, std::coroutine_handle<> h) {
    s.wait = kind;
    s.resume = h;
    s.predicate = nullptr;
    s.stamp = Time::frameCount();
    s.fixedStamp = Time::fixedStepCount();
}
void RegisterRoot(const std::shared_ptr<RoutineState>& root) { Active().push_back(root); }
double ScaledTime() { return Time::timeAsDouble(); }
double UnscaledTime() { return Time::unscaledTimeAsDouble(); }
} // namespace detail

void ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    auto keep = state;  // the pass may drop its copy while we run
    if (state->done || state->running || !state->resume) return;
    if (state->stopRequested || OwnerGone(*state)) {
        Free(*state);
        return;
    }
    auto h = state->resume;
    state->wait = WaitKind::None;
    state->resume = {};
    state->running = true;
    h.resume();
    state->running = false;
    if (state->done || state->stopRequested) Free(*state);
}

void StopRoutineState(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    state->stopRequested = true;
    if (!state->running) Free(*state);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.root) p.root->done = true;  // the top frame is freed by whoever resumed it
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    if (root) root->stopRequested = true;
}

void RoutineHandle::Stop() {
    StopRoutineState(_s);
}

static RoutineHandle Launch(Routine routine, const Object* owner) {
    auto h = routine.Release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    if (owner) {
        s->owner = owner->LifeToken();
        s->hasOwner = true;
        s->ownerBehaviour = owner;
    }
    s->top = h;
    s->resume = h;
    h.promise().root = s;
    Active().push_back(s);
    ResumeRoutine(s);
    return RoutineHandle(s);
}

RoutineHandle StartRoutine(Routine routine) { return Launch(std::move(routine), nullptr); }
RoutineHandle StartRoutine(Routine routine, const Object* owner) { return Launch(std::move(routine), owner); }

namespace Routines {

void AfterUpdate() {
    const auto frame = Time::frameCount();
    const double t = Time::timeAsDouble(), rt = Time::unscaledTimeAsDouble();
    Pass([&](RoutineState& s) {
        switch (s.wait) {
        case WaitKind::NextFrame: return frame > s.stamp;
        case WaitKind::Seconds: return frame > s.stamp && t >= s.until;
        case WaitKind::RealSeconds: return frame > s.stamp && rt >= s.until;
        case WaitKind::Until: return s.predicate && s.predicate();
        case WaitKind::While: return !s.predicate || !s.predicate();
        default: return false;
        }
    });
}

void AfterFixedStep() {
    const auto step = Time::fixedStepCount();
    Pass([&](RoutineState& s) { return s.wait == WaitKind::FixedStep && step > s.fixedStamp; });
}

void AtEndOfFrame() {
    Pass([](RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void StopOwnedBy(const void* behaviour) {
    for (auto& s : Active())
        if (s->ownerBehaviour == behaviour) StopRoutineState(s);
    Sweep();
}

void StopForOwnerToken(const Object* owner) { StopOwnedBy(owner); }

std::size_t Count() {
    std::size_t n = 0;
    for (auto& s : Active()) n += !s->done;
    return n;
}

void Reset() {
    ++resets;
    auto all = std::move(Active());
    Active().clear();
    for (auto& s : all) {
        s->running = false;
        Free(*s);
    }
}

} // namespace Routines
} // namespace engine
