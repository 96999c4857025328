#pragma once

namespace Quorrel::Frolix::General::Enums {

// Bot strength chosen in the settings. There is no 0.
enum class Difficult : int { Easy = 1, Medium = 2, Hard = 3 };

// The name for logs; "?" for a value outside the three.
constexpr const char* DifficultLabel(Difficult d) {
    switch (d) {
    case Difficult::Easy: return "Easy";
    case Difficult::Medium: return "Medium";
    case Difficult::Hard: return "Hard";
    }
    return "?";
}

} // namespace Quorrel::Frolix::General::Enums
