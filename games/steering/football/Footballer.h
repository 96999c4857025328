#pragma once
// A seat's footballer: the survival frame's walker that kicks the ball when it runs into it,
// then does not steer for a short kick lock. Standing, it turns to face the ball. A goal stops
// it; the next rally puts it back on its start place, at rest.
#include <string>

#include "engine/physics/Collision2D.h"
#include "games/steering/football/Ball.h"
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Football {

class Footballer : public Survival::Walker {
public:
    // Seconds of kick lock after a kick.
    static constexpr float PunchLock = 0.1f;
    static constexpr float PunchSpeed = 3;  // the kick animation's pace
    static constexpr float PopVolume = 0.1f;

    // Designer-set.
    float force = 18;  // kick impulse

    Ball* GetBall() const { return _ball.Get(); }
    bool IsPunching() const { return _isPunching; }
    bool IsMoving() const { return _moving; }
    engine::Vec3 StartPosition() const { return _startPosition; }

    // The seat set-up: the start place is remembered before the look loads.
    engine::Routine Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Ball& ball);

    void OnFixedUpdate(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    // The kick: the ball is this seat's and flies off the contact, away from the footballer.
    void Punch(const engine::Collision2D& collision);

    // At a goal: at rest where it stands.
    void Stop();
    // Before the next rally: back on the start place, at rest.
    void ResetGame();

protected:
    void ResetState() override;

private:
    void PlaceShadow();

    engine::Vec3 _startPosition{};
    float _startRotation = 0;
    engine::Ref<Ball> _ball;
    bool _moving = false;
    bool _isPunching = false;
    float _punchTime = 0;
};

} // namespace Quorrel::Frolix::Games::Football
