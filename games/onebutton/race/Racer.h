#pragma once
// A seat's runner: each tap adds speed, the speed decays, the runner moves right by it and keeps
// running over the line while it slows down, to the end of its lane at most.
#include <limits>
#include <string>

#include "engine/physics/Collider2D.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/race/RaceTuning.h"

namespace Quorrel::Frolix::Games::Race {

class Racer : public Arena::ArenaPawn {
public:
    // Designer-set: the x where the lane ends; the runner stops there however fast it came.
    float laneEnd = std::numeric_limits<float>::infinity();

    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, const RaceRatio& ratio);

    // A tap, from the joystick's down or from the bot; ignored unless play runs.
    void Click();
    void OnUpdate(float dt) override;
    float Speed() const { return _speed; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    std::string AvatarPose() const override { return {}; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void OnPress() override { Click(); }
    void ResetState() override { _speed = 0; }

private:
    void Anima(float dt);
    void SpeedCorrect(float dt);
    void Move(float dt);

    float _speed = 0;
    RaceRatio _ratio;
};

} // namespace Quorrel::Frolix::Games::Race
