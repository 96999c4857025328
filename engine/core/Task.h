#pragma once
// Task<T>: an asynchronous method. It starts at once, runs on the main thread up to its first
// wait, and every continuation resumes on the main thread. It can await what routines await
// (Seconds, Until, NextFrame, async operations), other tasks, and worker-thread jobs (RunOnWorker).
//
//   engine::Task<int> LoadCount() { co_await engine::NextFrame(); co_return 3; }
//   int n = co_await LoadCount();
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

namespace detail {
void RegisterRoot(const std::shared_ptr<RoutineState>& root);

template <class T> struct TaskShared {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, char, T>> value;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
    void Finish() {
        done = true;
        auto conts = std::move(continuations);
        continuations.clear();
        for (auto& c : conts) c();
    }
};

template <class T, class Derived> struct TaskPromiseBase : PromiseBase {
    std::shared_ptr<TaskShared<T>> shared = std::make_shared<TaskShared<T>>();
    TaskPromiseBase() {
        root = std::make_shared<RoutineState>();
        root->top = std::coroutine_handle<Derived>::from_promise(static_cast<Derived&>(*this));
        RegisterRoot(root);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        bool await_suspend(std::coroutine_handle<Derived> h) noexcept {
            auto& p = h.promise();
            auto shared = p.shared;
            auto r = p.root;
            r->done = true;
            r->top = {};  // the frame frees itself on the way out
            shared->Finish();
            return false;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { shared->error = std::current_exception(); }
};
} // namespace detail

template <class T = void> class Task;

template <class T> struct TaskPromise : detail::TaskPromiseBase<T, TaskPromise<T>> {
    Task<T> get_return_object();
    template <class U> void return_value(U&& v) { this->shared->value.emplace(std::forward<U>(v)); }
};
template <> struct TaskPromise<void> : detail::TaskPromiseBase<void, TaskPromise<void>> {
    Task<void> get_return_object();
    void return_void() { shared->value.emplace('\0'); }
};

template <class T> class Task {
public:
    using promise_type = TaskPromise<T>;
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskShared<T>> s) : _s(std::move(s)) {}

    bool IsCompleted() const { return _s && _s->done; }
    bool IsFaulted() const { return _s && _s->error; }
    // Called on the main thread when the task ends (at once if it has ended).
    void OnCompleted(std::function<void()> fn) const {
        if (!_s) return;
        if (_s->done) fn();
        else _s->continuations.push_back(std::move(fn));
    }
    // The result of an ended task (rethrows its exception).
    decltype(auto) Result() const {
        if (_s->error) std::rethrow_exception(_s->error);
        if constexpr (!std::is_void_v<T>) return *_s->value;
    }
    const std::shared_ptr<detail::TaskShared<T>>& shared() const { return _s; }

    struct Awaiter {
        std::shared_ptr<detail::TaskShared<T>> s;
        bool await_ready() const noexcept { return !s || s->done; }
        template <class P> void await_suspend(std::coroutine_handle<P> h) {
            auto root = h.promise().root;
            detail::BeginWait(*root, WaitKind::Signal, h);
            std::weak_ptr<RoutineState> weak = root;
            s->continuations.push_back([weak] {
                if (auto r = weak.lock()) ResumeRoutine(r);
            });
        }
        decltype(auto) await_resume() const {
            if (s->error) std::rethrow_exception(s->error);
            if constexpr (!std::is_void_v<T>) return std::move(*s->value);
        }
    };
    Awaiter operator co_await() const { return Awaiter{_s}; }

    // A task that has already ended with this value.
    template <class U = T> static Task FromResult(U&& v) requires(!std::is_void_v<T>) {
        auto s = std::make_shared<detail::TaskShared<T>>();
        s->value.emplace(std::forward<U>(v));
        s->done = true;
        return Task(s);
    }

private:
    std::shared_ptr<detail::TaskShared<T>> _s;
};

template <class T> Task<T> TaskPromise<T>::get_return_object() { return Task<T>(this->shared); }
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(shared); }

// A completion that someone else sets, first setter wins (like a task completion source).
template <class T> class TaskSource {
public:
    TaskSource() : _s(std::make_shared<detail::TaskShared<T>>()) {}
    Task<T> task() const { return Task<T>(_s); }
    template <class U> bool TrySetResult(U&& v) requires(!std::is_void_v<T>) {
        if (_s->done) return false;
        _s->value.emplace(std::forward<U>(v));
        _s->Finish();
        return true;
    }
    bool TrySetResult() requires(std::is_void_v<T>) {
        if (_s->done) return false;
        _s->value.emplace('\0');
        _s->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (_s->done) return false;
        _s->error = e;
        _s->Finish();
        return true;
    }
    bool IsDone() const { return _s->done; }

private:
    std::shared_ptr<detail::TaskShared<T>> _s;
};

// Cooperative cancellation for long tasks.
class CancellationToken {
public:
    CancellationToken() : _flag(std::make_shared<bool>(false)) {}
    void Cancel() { *_flag = true; }
    bool IsCancelled() const { return *_flag; }

private:
    std::shared_ptr<bool> _flag;
};

} // namespace engine
