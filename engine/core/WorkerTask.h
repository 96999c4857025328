#pragma once
// Work handed to the worker pool and awaited from the main thread:
//   auto maze = co_await engine::RunOnWorker([=] { return Carve(w, h, seed); });
// The work runs on a worker thread; its result (or exception) comes back through the main-thread
// queue, so the awaiting task or routine resumes on the main thread at the next frame.
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Task.h"

namespace engine {

template <class F> Task<std::invoke_result_t<F>> RunOnWorker(F fn) {
    using R = std::invoke_result_t<F>;
    TaskSource<R> source;
    WorkerPool::Run([fn = std::move(fn), source]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                MainThreadQueue::Post([source]() mutable { source.TrySetResult(); });
            } else {
                R value = fn();
                MainThreadQueue::Post([source, value = std::move(value)]() mutable { source.TrySetResult(std::move(value)); });
            }
        } catch (...) {
            auto error = std::current_exception();
            MainThreadQueue::Post([source, error]() mutable { source.TrySetException(error); });
        }
    });
    return source.task();
}

} // namespace engine
