/*
 * Gives the render tests a colour comparison with a tolerance, a counter of logged errors and the
 * folder of the assets.
 */
#pragma once
// Small helpers shared by the render tests.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Types.h"

namespace engine::test {

// Compares channel by channel, alpha included. The default tolerance lets a channel be off by two
// steps of 255, which leaves room for rounding; a failure prints both colours on that scale.
inline ::testing::AssertionResult Near(Color got, Color want, float tol = 2.5f / 255.f) {
    const bool ok = std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
                    std::fabs(got.b - want.b) <= tol && std::fabs(got.a - want.a) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ", "
                                         << got.a * 255 << ") want (" << want.r * 255 << ", " << want.g * 255 << ", "
                                         << want.b * 255 << ", " << want.a * 255 << ")";
}

// Counts error lines logged while alive.
class ErrorWatch {
public:
    ErrorWatch() {
        // The sink holds this object's address, so a watch must stay where it was made and not be
        // copied. The destructor takes the sink out again.
        _id = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                ++errors;
                last = std::string(line);
            }
        });
    }
    ~ErrorWatch() { Log::RemoveSink(_id); }
    int errors = 0;
    std::string last;

private:
    int _id = 0;
};

inline std::string AssetsDir() {
    // A set environment variable wins over the path built in at compile time.
    if (const char* env = std::getenv("FROLIX_ASSETS")) return env;
    return FROLIX_DEFAULT_ASSETS;
}

} // namespace engine::test
