#pragma once
// Worker threads for background tasks and jobs. We run our own small pool rather than oneTBB:
// fewer moving parts, and an inline mode in which every task runs at once on the calling
// thread, which tests and deterministic headless runs rely on.
#include <functional>

namespace engine {

class WorkerPool {
public:
    // Queues fn on a worker (threads start on first use). An exception is logged, not rethrown.
    static void Run(std::function<void()> fn);
    // Blocks until every queued and running task is done (tasks posted meanwhile included).
    // Refused (logged) on a worker thread, where it could never return.
    static void WaitIdle();
    // Inline: Run executes fn immediately on the calling thread.
    static void SetInline(bool on);
    static bool IsInline();
    static int ThreadCount();
    static bool OnWorkerThread();
};

} // namespace engine
