#pragma once
// A seat's bot: it plays the pawn of its colour through the same calls as the joystick, and only
// while it is active (the seat is a bot's and still in play) and the match runs.
#include "core/Players.h"
#include "engine/core/Behaviour.h"

namespace Quorrel::Frolix::Games::Arena {

class ArenaBot : public engine::Behaviour {
public:
    // Designer-set.
    General::Enums::Players player = General::Enums::Players::Blue;

    // Set by the seat set-up from the seat's bot flag; cleared when the seat goes out.
    bool isActive = false;

    General::Enums::Players Player() const { return player; }
    bool IsActive() const { return isActive; }

    // The seat set-up's call, once per match.
    virtual void Init() {}
    virtual void OnUpdate(float /*dt*/) {}
};

} // namespace Quorrel::Frolix::Games::Arena
