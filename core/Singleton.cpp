/*
 * Counts world resets for the singleton templates and makes type names readable for their
 * messages.
 */
#include "core/Singleton.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Quorrel::Framework::detail {

namespace {
std::atomic<unsigned> generation{1};
}

unsigned SingletonGeneration() {
    // A function-local static, so the hook is added once, on the first call, however often State()
    // asks.
    static const int hook = engine::World::AddHook(engine::Phase::Reset, [] { ++generation; });
    (void)hook;
    return generation.load();
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace Quorrel::Framework::detail
