#pragma once
// A seat's bot. It learns the level at the seat set-up and, while active, plans in the frame tick
// and completes its searches in the late tick. For now it plays nothing: a bot seat stands still.
#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;

class BomberAI : public Arena::ArenaBot {
public:
    // The seat set-up's call, once per match, before isActive is set.
    virtual void Init(Bombers& level);
    void OnUpdate(float) override {}
    virtual void OnLateUpdate(float) {}
    // The seat went out.
    virtual void Dead() {}
    // The match ended: pending searches complete and their buffers go; the bot stays flagged.
    virtual void Stop() {}
    virtual void Dispose() {}

protected:
    engine::Ref<Bombers> _level;
};

} // namespace Quorrel::Frolix::Games::Bomber
