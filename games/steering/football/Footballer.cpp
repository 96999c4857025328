/*
 * Steers one footballer each physics step and turns a running collision with the ball into a kick.
 * The fixed step records whether the direction is long enough to count as moving, and the
 * collision callback reads that flag, so a standing footballer is bumped without kicking. A kick
 * starts a short lock during which the step leaves the body alone. Init has to come first, as it
 * stores the ball and the start place ResetGame returns to.
 */
#include "games/steering/football/Footballer.h"

#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Football {

// Not a coroutine itself, so the place and the ball are stored at the call, before the returned
// routine runs.
engine::Routine Footballer::Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Ball& ball) {
    _startPosition = transform().position();
    _startRotation = transform().rotationZ();
    _ball = &ball;
    return Walker::Init(std::move(playerId), std::move(joystick));
}

void Footballer::ResetState() {
    Walker::ResetState();
    _isPunching = false;
    _punchTime = 0;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetFloat("PunchSpeed", PunchSpeed);
}

void Footballer::PlaceShadow() {
    if (auto* s = shadow.Get()) {
        // Set in world space, so the shadow stays below the body however the footballer turns.
        const auto at = Body()->position();
        s->SetPosition({at.x + offset.x, at.y + offset.y, s->position().z});
        s->SetRotationZ(0);
    }
}

void Footballer::OnFixedUpdate(float dt) {
    PlaceShadow();
    if (!Playing()) return;
    const engine::Vec2 direction = Direction();
    _moving = direction.Length() >= MoveThreshold;
    // The kick lock: the body keeps what the kick left it, unsteered and unturned.
    if (_isPunching) {
        _punchTime -= dt;
        if (_punchTime <= 0) _isPunching = false;
        return;
    }
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    rb->SetVelocity(_moving ? WalkVelocity(direction, speed) : engine::Vec2{});
    if (_moving) rb->SetRotation(FacingAngle(direction));
    else if (const Ball* ball = _ball.Get()) {
        const auto to = ball->transform().position() - Body()->position();
        // On top of the ball there is no direction to face, so the rotation stays.
        if (to.x * to.x + to.y * to.y > 0.00001f * 0.00001f) rb->SetRotation(FacingAngle({to.x, to.y}));
    }
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool("Run", _moving);
}

void Footballer::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.gameObject().CompareTag("Ball") || !_moving) return;
    General::Common::SoundOneShot::Play(General::Common::SoundType::Pop, PopVolume, 0);
    Punch(collision);
}

void Footballer::Punch(const engine::Collision2D& collision) {
    _isPunching = true;
    _punchTime = PunchLock;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetTrigger("Punch");
    if (auto* ball = _ball.Get()) ball->SetPlayer(player);
    const engine::Vec2 velocity = rigidBody2D ? rigidBody2D->velocity() : engine::Vec2{};
    for (const auto& contact : collision.contacts) {
        engine::Rigidbody2D* other = collision.rigidbody;
        if (!other) continue;
        // Clearing the speed first makes the kick independent of how the ball came in, and keeps
        // several contacts from adding up. Running at 2 straight into the ball gives an impulse of
        // 2 + 18 = 20, about 16.7 units a second for a mass of 1.2.
        other->SetVelocity({});
        other->AddForce(velocity - contact.normal * force, engine::ForceMode2D::Impulse);
    }
}

void Footballer::Stop() {
    SetDirection({});
    // The fixed step does not refresh this flag while Playing() is false; left set, a ball
    // touching the footballer would still be kicked.
    _moving = false;
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool("Run", false);
}

// The velocity a push gave the body after the goal is cleared too, or it drifts through the
// countdown.
void Footballer::ResetGame() {
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition({_startPosition.x, _startPosition.y});
        rb->SetRotation(_startRotation);
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    transform().SetPosition(_startPosition);
    transform().SetRotationZ(_startRotation);
    SetDirection({});
    _moving = false;
    _isPunching = false;
    PlaceShadow();
    if (auto* avatar = GetAvatar()) avatar->Teleport();
}

} // namespace Quorrel::Frolix::Games::Football
