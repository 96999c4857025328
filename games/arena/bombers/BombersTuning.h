#pragma once
// Bombers' designer tables: the pickup kinds and the weighted rows they are drawn from.

namespace Quorrel::Frolix::Games::Bomber {

// The pickup kinds; None only appears in the draw table, as the chance of no pickup.
enum class BonusType : int { None = -1, Power = 0, Bomb = 1, Ice = 2, Push = 3, Triple = 4, SpeedUp = 5, SpeedDown = 6 };

// One row of the pickup table.
struct BonusWeight {
    BonusType type = BonusType::None;
    float weight = 0;
};

} // namespace Quorrel::Frolix::Games::Bomber
