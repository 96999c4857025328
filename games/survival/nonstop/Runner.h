#pragma once
// A seat's runner in NonStop: it runs on without stopping, looks ahead for the next arrow of the
// path and performs that arrow's action when its seat taps: turn right, up or down, or jump the
// gap. Off the path it falls into the water and is out.
#include <string>

#include "engine/physics/Collider2D.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::NonStop {

using General::Enums::Players;

class Runner : public Arena::ArenaPawn {
public:
    enum class NextAction { None = 0, Right = 1, Top = 2, Bottom = 3, Jump = 4 };
    // How far ahead the runner sees an arrow.
    static constexpr float LookAhead = 3.5f;

    // Designer-set.
    engine::Ref<engine::Transform> shadow;
    engine::Vec3 offset{};
    float speedRun = 4;
    float speedTurn = 8;

    engine::Routine Init(Players colour, std::string characterId, engine::Ref<UI::Joystick> joystick);
    void Run();
    void OnUpdate(float dt) override;
    void Click(bool ai);
    void Die();

    int Score() const { return _score; }
    float SpeedRun() const { return speedRun; }
    engine::Vec3 Direction() const { return _direction; }
    NextAction Armed() const { return _nextAction; }
    bool IsJumping() const { return _isJumping; }
    bool IsDead() const { return _dead; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    std::string AvatarPose() const override { return {}; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    bool SortsByColour() const override { return true; }
    void OnPress() override { Click(false); }
    void ResetState() override;

private:
    void SetBool(const char* name, bool value);
    void LookForArrow();
    bool OnPath();

    int _score = 0;
    engine::Vec3 _direction{1, 0, 0}, _previous{1, 0, 0};
    float _directionRotation = -90, _previousRotation = -90;
    float _turnTime = 0;
    int _layerMaskArrow = 0, _layerMaskWalkable = 0;
    float _jumpTime = 0, _jumpTimeCheck = 0;
    bool _isJumping = false;
    NextAction _nextAction = NextAction::None;
    float _normalizeTime = 0, _normalizePosY = 0, _startPosY = 0;
    bool _dead = false;
};

} // namespace Quorrel::Frolix::Games::NonStop
