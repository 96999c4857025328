#pragma once
// A seat's bot in the survival and steering games: its frame step and its physics step, both
// called by the level only while the bot is active and the match runs.
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::Survival {

class WalkerBot : public Arena::ArenaBot {
public:
    virtual void OnFixedUpdate(float /*dt*/) {}
};

} // namespace Quorrel::Frolix::Games::Survival
