#pragma once
// Seat colours. A seat is known by its colour everywhere; seats are ordered by this value.
#include <array>
#include <optional>
#include <string_view>

namespace Quorrel::Frolix::General::Enums {

enum class Players : int { Blue = 0, Green = 1, Red = 2, Pink = 3 };

inline constexpr std::array<Players, 4> AllPlayers{Players::Blue, Players::Green, Players::Red, Players::Pink};

// The colour's name is stored data (the bot switch keys), so it is spelled out here once.
constexpr std::string_view PlayersName(Players p) {
    switch (p) {
    case Players::Blue: return "Blue";
    case Players::Green: return "Green";
    case Players::Red: return "Red";
    case Players::Pink: return "Pink";
    }
    return "";
}

constexpr std::optional<Players> PlayersFromInt(int value) {
    if (value < 0 || value > 3) return std::nullopt;
    return static_cast<Players>(value);
}

} // namespace Quorrel::Frolix::General::Enums
