#pragma once
// Carries reports of SDKs that answer on threads of their own over to the main thread: a report is
// queued under a lock and run in the executor's next frame.
#include <functional>

#include "engine/base/Event.h"
#include "engine/core/Behaviour.h"

namespace Quorrel::MobileTools {

class MobileEventExecutor : public engine::Behaviour {
public:
    // Creates the hidden executor object, kept across scene loads, unless one is alive.
    static void Initialize();
    static bool IsActive();
    // Callable from any thread.
    static void ExecuteInUpdate(std::function<void()> action);
    static void InvokeInUpdate(engine::Event<>& event);
    // Tests: queued actions not yet taken.
    static std::size_t Pending();
    static void ClearQueue();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

} // namespace Quorrel::MobileTools
