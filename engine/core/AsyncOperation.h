#pragma once
// Progress of an asynchronous load (scene, template, asset). Awaitable from routines and tasks.
#include <coroutine>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Routine.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }
    // A scene load stops at 0.9 until activation is allowed.
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;

    void SetProgress(float p) { _progress = p; }
    void Complete(bool ok = true, std::string error = {}) {
        if (_done) return;
        _progress = 1;
        _done = true;
        _failed = !ok;
        _error = std::move(error);
        completed.Invoke(*this);
    }

private:
    float _progress = 0;
    bool _done = false, _failed = false;
    std::string _error;
};

// An operation with a result.
template <class T>
class AsyncResult : public AsyncOperation {
public:
    std::optional<T> result;
    void Succeed(T value) {
        result = std::move(value);
        Complete(true);
    }
    void Fail(std::string error) { Complete(false, std::move(error)); }
};

template <class Op> struct AsyncOperationAwaiter {
    std::shared_ptr<Op> op;
    PredicateWait<WaitKind::Until> wait;
    bool await_ready() const { return !op || op->isDone(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { wait.await_suspend(h); }
    std::shared_ptr<Op> await_resume() const { return op; }
};

// co_await op;  waits (frame by frame) until the operation is done, and gives it back.
template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op>
AsyncOperationAwaiter<Op> operator co_await(const std::shared_ptr<Op>& op) {
    auto raw = op;
    return {op, PredicateWait<WaitKind::Until>{[raw] { return !raw || raw->isDone(); }}};
}

} // namespace engine
