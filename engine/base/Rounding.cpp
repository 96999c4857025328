/*
 * Rounds from the floor and the fraction above it; the float and int forms build on the double
 * version or on the standard floor and ceil.
 */
#include "engine/base/Rounding.h"

#include <cmath>

namespace engine {

double Rounding::RoundHalfToEven(double x) {
    if (!std::isfinite(x)) return x;
    const double f = std::floor(x);
    // For -2.5 the floor is -3 and d is 0.5; -3 is odd, so the result is -2.
    const double d = x - f;
    double r;
    if (d > 0.5) r = f + 1;
    else if (d < 0.5) r = f;
    else r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    return r == 0 ? 0.0 : r;  // no -0 out of -0.4
}

float Rounding::RoundHalfToEven(float x) { return float(RoundHalfToEven(double(x))); }

int Rounding::RoundToInt(double x) { return int(RoundHalfToEven(x)); }

int Rounding::FloorToInt(double x) { return int(std::floor(x)); }

int Rounding::CeilToInt(double x) { return int(std::ceil(x)); }

} // namespace engine
