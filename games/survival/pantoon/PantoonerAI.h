#pragma once
// A seat's bot in Pantoon: for each colour of a round it heads for the tile of the right colour
// or, by a chance that grows with the round and falls with the difficulty, for a random one;
// it steers through the same drive input a person's joystick gives, turning toward its goal and
// stopping near it.
#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Pantoon {

class Pantooner;
class Platform;
struct Round;

class PantoonerAI : public Survival::WalkerBot {
public:
    // Designer-set.
    engine::Ref<Pantooner> pantooner;
    float rotateSpeed = 120;   // how far the steer moves toward the goal's direction, per second
    float stopDistance = 0.2f;  // it stops this close to its goal
    float radius = 0.55f;       // the scatter of a goal around a tile's centre

    // Whether the pick of round `number` is the right colour, for the draw a (0 to 14).
    static bool PicksRight(General::Enums::Difficult difficulty, int number, int a);

    using WalkerBot::Init;
    void Init(Platform* platform);
    // The pick for colour `index` of the round, before the seats move.
    void NextColor(const Round& round, int index);
    void OnUpdate(float dt) override;
    void UpdateAI(float dt);

    int LastColor() const { return _lastColor; }
    engine::Vec3 Target() const { return _target; }
    bool Moving() const { return _move; }

private:
    engine::Vec3 _target{};
    Platform* Plat() const { return _platform.Get(); }
    engine::Ref<Platform> _platform;
    bool _move = false;
    int _lastColor = -1;
};

} // namespace Quorrel::Frolix::Games::Pantoon
