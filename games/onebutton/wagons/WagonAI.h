#pragma once
// A bot seat of Wagons. It never steers (the wagon only runs round its ring); it decides when to
// tap: when a rival lies near the line from its wagon to the arena centre, where its balls fly,
// and on Hard also when a rival will be there in a second. When nothing comes into line for a
// number of tries it fires anyway.
#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::Wagons {

class Wagon;
class Wagons;

class WagonAI : public Arena::ArenaBot {
public:
    // Designer-set.
    engine::Ref<Wagon> wagon;
    float minAngle = 15;                 // degrees from the inward line
    engine::Vec2 tryCooldown{0.6f, 1.4f};  // seconds after a shot
    float tryRetry = 0.5f;               // seconds after a try without a shot
    engine::Vec2 tryCap{5, 20};          // failed tries before a forced shot; the maximum excluded

    void Init(Wagons& game);
    void OnUpdate(float dt) override;
    // One look along the inward line at this difficulty; true when the bot tapped.
    bool TryShot(General::Enums::Difficult difficult);

    float NextTry() const { return _nextTry; }
    int TriesLeft() const { return _currentTry; }

private:
    int DrawTryCap() const;

    Wagons* _game = nullptr;
    float _nextTry = 0;
    int _currentTry = 0;
};

} // namespace Quorrel::Frolix::Games::Wagons
