/*
 * Gives each object a unique id and a life token, dropped at destruction so Refs read null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : _id(g_nextId++), _life(std::make_shared<Object*>(this)) {}

Object::~Object() {
    _life.reset();
    s_lifeChanges.fetch_add(1, std::memory_order_relaxed);
}

} // namespace engine
