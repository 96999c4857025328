#pragma once
// Routines: C++20 coroutines driven by the frame loop.
//
//   engine::Routine Blink(Ref<Sprite> s) {
//       co_await engine::Seconds(0.5f);
//       co_await engine::Until([&] { return ready; });
//       co_await OtherRoutine();          // runs the other one to its end
//   }
//   behaviour->StartRoutine(Blink(sprite));
//
// A routine runs synchronously up to its first wait. Continuations always resume on the main
// thread; those of a stopped routine (its handle stopped, its owner destroyed or deactivated)
// are dropped and its frame is freed.
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Object;

enum class WaitKind { None, Seconds, RealSeconds, Until, While, NextFrame, FixedStep, EndOfFrame, Signal };

struct RoutineState;

// Shared by every coroutine type that the scheduler drives (Routine, Task<T>).
struct PromiseBase {
    std::shared_ptr<RoutineState> root;     // the chain this frame belongs to
    std::coroutine_handle<> continuation;   // the awaiting parent inside the same chain
};

struct RoutineState {
    std::weak_ptr<Object*> owner;  // expired owner = stop
    bool hasOwner = false;
    WaitKind wait = WaitKind::None;
    double until = 0;                 // Seconds / RealSeconds deadline
    std::function<bool()> predicate;  // Until / While
    unsigned long long stamp = 0;     // frame the wait began in
    unsigned long long fixedStamp = 0;
    std::coroutine_handle<> resume;   // innermost suspended frame
    std::coroutine_handle<> top;      // outermost frame, destroyed on stop (owned)
    bool ownsTop = true;
    bool running = false, stopRequested = false, done = false;
    const void* ownerBehaviour = nullptr;  // for StopAllRoutines
};

// Resumes a suspended chain; frees it if it finished or was stopped while running.
void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
// Stops a chain: frees its frames now, or when it returns if it is running.
void StopRoutineState(const std::shared_ptr<RoutineState>& state);

class Routine {
public:
    struct promise_type : PromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = o._h;
            o._h = {};
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }
    bool Valid() const { return bool(_h); }

    // Awaiting a routine runs it as part of the caller's chain.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    void Destroy() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

struct Routine::Awaiter {
    Routine routine;
    bool await_ready() const noexcept { return !routine._h || routine._h.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& child = routine._h.promise();
        child.root = parent.promise().root;
        child.continuation = parent;
        return routine._h;
    }
    void await_resume() noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// Handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _s(std::move(s)) {}
    void Stop();
    bool IsRunning() const { return _s && !_s->done && !_s->stopRequested; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& state() const { return _s; }

private:
    std::shared_ptr<RoutineState> _s;
};

// Starts a routine with no owner (it runs until it ends, is stopped, or the world resets).
RoutineHandle StartRoutine(Routine routine);
// Starts a routine owned by `owner` (stops when the owner is gone).
RoutineHandle StartRoutine(Routine routine, const Object* owner);

namespace detail {
std::shared_ptr<RoutineState>& RootOf(std::coroutine_handle<> h, PromiseBase& p);
void BeginWait(RoutineState& s, WaitKind kind, std::coroutine_handle<> h);
double ScaledTime();
void RegisterRoot(const std::shared_ptr<RoutineState>& root);
double UnscaledTime();
} // namespace detail

template <WaitKind K>
struct TimedWait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        auto& s = *h.promise().root;
        detail::BeginWait(s, K, h);
        s.until = (K == WaitKind::Seconds ? detail::ScaledTime() : detail::UnscaledTime()) + seconds;
    }
    void await_resume() const noexcept {}
};
// Waits this many seconds of scaled game time (stands still while the time scale is 0).
using Seconds = TimedWait<WaitKind::Seconds>;
// Waits this many seconds of unscaled time.
using RealSeconds = TimedWait<WaitKind::RealSeconds>;

template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { detail::BeginWait(*h.promise().root, K, h); }
    void await_resume() const noexcept {}
};
// Resumes after Update of the next frame.
inline SimpleWait<WaitKind::NextFrame> NextFrame() { return {}; }
// Resumes after the physics step of the next fixed step.
inline SimpleWait<WaitKind::FixedStep> FixedStep() { return {}; }
// Resumes at the end of this frame, after rendering.
inline SimpleWait<WaitKind::EndOfFrame> EndOfFrame() { return {}; }

template <WaitKind K>
struct PredicateWait {
    std::function<bool()> pred;
    bool await_ready() const { return K == WaitKind::Until ? pred() : !pred(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        auto& s = *h.promise().root;
        detail::BeginWait(s, K, h);
        s.predicate = pred;
    }
    void await_resume() const noexcept {}
};
// g++ 12 mishandles a lambda temporary inside a co_await expression: a capture that owns something
// (a shared_ptr) is released twice. Bind such a wait to a name first:
//   auto answered = engine::Until([done] { return *done; });
//   co_await answered;
// Waits until the predicate holds (checked now, then each frame after Update).
inline PredicateWait<WaitKind::Until> Until(std::function<bool()> pred) { return {std::move(pred)}; }
// Waits while the predicate holds.
inline PredicateWait<WaitKind::While> While(std::function<bool()> pred) { return {std::move(pred)}; }

// Frame-loop side: the World calls these at the points of the frame.
namespace Routines {
void AfterUpdate();     // Seconds, RealSeconds, Until, While, NextFrame
void AfterFixedStep();  // FixedStep
void AtEndOfFrame();    // EndOfFrame
void StopOwnedBy(const void* behaviour);
void StopForOwnerToken(const Object* owner);
std::size_t Count();
void Reset();  // frees every chain (world reset)
} // namespace Routines

} // namespace engine
