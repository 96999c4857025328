#pragma once
// Actions posted from any thread, run on the main thread when the frame drains the queue.
// The lock is held only to swap the queue out, so an action may post more; those run at the
// next Drain. An action that throws is logged and the rest of its batch still runs.
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs what was queued before the call, in order; answers how many ran. Takes no lock when empty.
    static std::size_t Drain();
    static std::size_t Pending();
    static void Clear();
};

} // namespace engine
