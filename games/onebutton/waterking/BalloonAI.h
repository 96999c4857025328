#pragma once
// A bot seat of WaterKing. It lets its ring spin while no rival lies straight ahead, looks again
// after an interval that shortens with its strength, and holds the button as soon as a rival is
// in line within reach, looking every frame until the rival leaves the line.
#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::WaterKing {

class Balloon;

class BalloonAI : public Arena::ArenaBot {
public:
    // How far ahead the bot looks.
    static constexpr float RayLength = 20;

    // Designer-set.
    engine::Ref<Balloon> balloon;

    void Init() override;
    void OnUpdate(float dt) override;
    // Seconds to the next look at a difficulty.
    static float NextCheck(General::Enums::Difficult difficult);
    // A rival's ring straight ahead within reach; a sinking ring is on the water and not seen.
    bool RayCast() const;

    bool Holding() const { return _moving; }

private:
    float _lastTimeCheck = 0;
    bool _moving = false;
    int _layerMask = 0;
};

} // namespace Quorrel::Frolix::Games::WaterKing
