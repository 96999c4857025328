#pragma once
// Runs work handed to another thread or a later moment, where an exception has no caller to
// reach: it is logged as "<what> failed: <reason>" and the work counts as done.
#include <exception>
#include <functional>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

inline void RunGuarded(const std::function<void()>& fn, std::string_view what) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("{} failed: {}", what, e.what());
    } catch (...) {
        Log::Errorf("{} failed with an unknown exception", what);
    }
}

} // namespace engine
