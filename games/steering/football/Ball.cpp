/*
 * Keeps the order of the last two different kickers, puts the ball back on the centre spot and
 * spins its picture by its speed.
 */
#include "games/steering/football/Ball.h"

#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Games::Football {

void Ball::SetPlayer(Players player) {
    // Kicks by Red, Blue, Blue must leave Red as the previous kicker.
    if (player == _current) return;
    _previous = _current;
    _current = player;
}

void Ball::ResetGame() {
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        rb->SetPosition({0, 0});
        // Undoes the drag that Football::Goal sets for the break.
        rb->SetDrag(PlayDrag);
    }
    transform().SetPosition({0, 0, transform().position().z});
}

void Ball::Start() { _size = ballRadius * 2 * std::numbers::pi_v<float>; }

void Ball::Update() {
    const auto* rb = rigidBody2D.Get();
    if (!rb || _size <= 0) return;
    const engine::Vec2 v = rb->velocity();
    // Degrees per second: one circumference travelled is one full turn.
    const float angle = v.Length() * 360 / _size;
    // Rolling right turns it clockwise, as seen from above and a little behind.
    const float sign = v.x > 0 || (v.x == 0 && v.y < 0) ? -1.f : 1.f;
    Body()->Rotate(sign * angle * ballSpeed * engine::Time::deltaTime());
}

} // namespace Quorrel::Frolix::Games::Football
