#pragma once
// Rounding as the game asks for it: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4),
// independent of the floating-point rounding mode.
namespace engine {

class Rounding {
public:
    static double RoundHalfToEven(double x);
    static float RoundHalfToEven(float x);
    static int RoundToInt(double x);  // halves to even
    static int FloorToInt(double x);
    static int CeilToInt(double x);
};

} // namespace engine
