#pragma once
// A seat's bot in HighWay: it looks one tile around its character and plays through the same
// press, drag and release a person's finger gives. A car or a train a tile above or below makes
// it dodge at once; otherwise it goes forward when it can, waits for a lily at a river, and
// between decisions pauses a little, less on harder settings.
#include <array>

#include "core/Settings.h"
#include "engine/base/Types.h"
#include "games/survival/WalkerBot.h"
#include "games/survival/highway/Crosser.h"

namespace Quorrel::Frolix::Games::HighWay {

class CrosserAI : public Survival::WalkerBot {
public:
    enum class SideState { Free = 0, Blocked = 1, Water = 2, Lili = 3, Car = 4 };
    struct SideData {
        engine::Vec2 direction;
        SideState state = SideState::Free;
    };
    // A lily counts when its centre is this near the row looked at.
    static constexpr float LiliWindow = 0.35f;
    // The wait while riding or watching a river.
    static constexpr float WaterWait = 0.1f;

    // Designer-set.
    engine::Ref<Crosser> crosser;

    void Init() override;
    void OnUpdate(float dt) override;

    // The seconds until the next unforced decision at a difficulty.
    static float NextCheck(General::Enums::Difficult difficult);
    // The state of the cell beside the character's target, one tile along `d`.
    SideState CheckedState(engine::Vec2 d) const;
    void RefreshSides();
    const std::array<SideData, 4>& Sides() const { return _states; }
    float WaitingTime() const { return _waitingTime; }

private:
    void Act(engine::Vec2 direction);
    bool Danger(engine::Vec2 direction) const;

    float _waitingTime = 0;
    int _defaultLayerMask = 0;
    std::array<SideData, 4> _states{};
    bool _upDanger = false, _downDanger = false;
};

} // namespace Quorrel::Frolix::Games::HighWay
