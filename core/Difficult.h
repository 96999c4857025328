#pragma once

namespace Quorrel::Frolix::General::Enums {

// Bot strength chosen in the settings. There is no 0.
enum class Difficult : int { Easy = 1, Medium = 2, Hard = 3 };

} // namespace Quorrel::Frolix::General::Enums
