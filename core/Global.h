#pragma once
// Display colour of each seat, indexed by the Players value.
#include <array>
#include <cstddef>

#include "core/Players.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::General::Enums {

struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Float4&) const = default;
};

namespace detail {
constexpr engine::Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }
constexpr Float4 F4(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
} // namespace detail

class Global {
public:
    static constexpr std::array<engine::Color, 4> colors{
        detail::Rgb(43, 173, 224),  // Blue  #2BADE0
        detail::Rgb(12, 176, 105),  // Green #0CB069
        detail::Rgb(234, 57, 55),   // Red   #EA3937
        detail::Rgb(234, 99, 165),  // Pink  #EA63A5
    };
    static constexpr std::array<Float4, 4> floatColors{detail::F4(colors[0]), detail::F4(colors[1]), detail::F4(colors[2]), detail::F4(colors[3])};

    static constexpr const engine::Color& ColorOf(Players player) { return colors[static_cast<std::size_t>(player)]; }
};

} // namespace Quorrel::Frolix::General::Enums
