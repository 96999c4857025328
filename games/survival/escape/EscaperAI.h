#pragma once
// A seat's bot in Escape: each physics step it looks for a free way ahead, straight first and
// then ever wider to either side, and eases its character toward it. It reads no difficulty.
#include <array>

#include "engine/base/Types.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Escape {

class Escaper;

class EscaperAI : public Survival::WalkerBot {
public:
    // The ray directions tried, degrees from straight ahead, in order.
    static constexpr std::array<float, 9> Angles{0, 20, -20, 40, -40, 60, -60, 80, -80};
    static constexpr float RayLength = 5;
    // How fast the handed direction follows the free one, per second.
    static constexpr float Smoothing = 5;

    // Designer-set.
    engine::Ref<Escaper> escaper;

    void OnFixedUpdate(float dt) override;
    void OnUpdate(float dt) override;

    engine::Vec2 FreeDirection() const { return _physDirection; }
    engine::Vec2 HandedDirection() const { return _direction; }
    // The first free direction from `origin` (straight ahead when every ray hits).
    static engine::Vec2 FindFreeDirection(engine::Vec2 origin);

private:
    bool Steers() const;
    engine::Vec2 _physDirection{1, 0};
    engine::Vec2 _direction{};
};

} // namespace Quorrel::Frolix::Games::Escape
