/*
 * Steers, wraps and puts out a UFO. OnUpdate turns the wanted direction into _steering and
 * lengthens the trail's dot lifetime; OnFixedUpdate then wraps the position and turns _steering
 * into velocities. A UFO goes out through OnTriggerEnter2D when two meet, or through
 * TrailTriggered when a dot touches one. Both report to the running level and call Dead, whose
 * _dead flag stops flight and steering and keeps a second death from starting.
 */
#include "games/survival/cosmos/Ufo.h"

#include <algorithm>
#include <cmath>

#include "core/VibrationManager.h"
#include "core/avatar/AvatarUnderDome.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "games/survival/cosmos/Cosmo.h"
#include "games/survival/cosmos/Wrap.h"

namespace Quorrel::Frolix::Games::Cosmos {

using engine::Vec2;

Vec2 Ufo::Position() const {
    if (auto* rb = rigidBody2D.Get()) return rb->position();
    return Body()->position().xy();
}

Vec2 Ufo::ViewSize(const engine::Camera& camera, float margin) {
    const float h = 2 * camera.orthographicSize;
    return {h * camera.aspect() + margin, h + margin};
}

engine::Routine Ufo::Init(std::string playerId, engine::Ref<UI::Joystick> joystick, const engine::Camera* gameCamera) {
    gameObject().SetActive(true);
    if (auto* go = ufoGo.Get()) go->SetActive(true);
    if (auto* go = lightningEffect.Get()) go->SetActive(false);
    _dead = false;
    // The UFO wraps once half of its circle has left the view.
    const float r = circleCollider2D ? circleCollider2D->radius() : 0;
    if (gameCamera) _backgroundSize = ViewSize(*gameCamera, r);
    return ArenaPawn::Init(std::move(playerId), std::move(joystick));
}

// The character sits under the dome: drawn only inside its mask, without trails.
void Ufo::PlaceAvatar(Avatar& avatar) { General::Common::SeatUnderDome(avatar); }

void Ufo::ResetState() {
    _direction = {};
    _steering = 0;
    _moving = false;
    _lifetime = startScale;
    // The trail's callback goes through a reference that it tests first, so a touch reported after
    // this UFO is gone does nothing.
    engine::Ref<Ufo> self(this);
    if (auto* trail = ufoTrail.Get())
        trail->Initialize(_lifetime, [self](engine::GameObject& touched) {
            if (self) self->TrailTriggered(touched);
        });
}

void Ufo::OnUpdate(float dt) {
    if (!Playing() || _dead) return;
    _moving = std::sqrt(_direction.x * _direction.x + _direction.y * _direction.y) > MoveThreshold;
    const Vec2 up = Body()->up();
    _steering = CalcSteering(up, Body()->right(), _direction, steeringCurve);
    // Dots already out keep their lifetime; each new one lives longer.
    _lifetime += scaleSpeed * dt;
    if (auto* trail = ufoTrail.Get()) {
        trail->SetLifetime(_lifetime);
        // The trail burns from the first frame of flight: a UFO waiting for the start lays none.
        if (auto* ps = trail->Particles(); ps && !ps->isEmitting()) ps->Play();
    }
}

// Ahead, the strength is the sideways part of the direction times the curve at that part. With up
// (0, 1), right (1, 0), direction (0.6, 0.8) and a curve rising from 0.3 to 1, side is 0.6, the
// curve gives 0.72 and the result is -0.432, a clockwise turn.
float Ufo::CalcSteering(Vec2 up, Vec2 right, Vec2 direction, const engine::Curve& curve) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length <= MoveThreshold) return 0;
    const float upLength = std::sqrt(up.x * up.x + up.y * up.y);
    float angle = 0;
    if (upLength * length >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos has no result; hence the clamp.
        const float cosine = std::clamp((up.x * direction.x + up.y * direction.y) / (upLength * length), -1.f, 1.f);
        angle = std::acos(cosine) * 180.f / 3.14159265358979f;
    }
    const float side = right.x * direction.x + right.y * direction.y;  // positive: to the right
    if (angle < 90) return -side * curve.Evaluate(std::abs(side));
    // Behind: the full rate toward the nearer side; exactly behind turns nowhere.
    if (side < 0) return 1;
    if (side > 0) return -1;
    return 0;
}

void Ufo::OnFixedUpdate(float) {
    if (!Playing() || _dead) return;
    ControlPosition();
    Movement();
}

void Ufo::ControlPosition() {
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    const Vec2 p = rb->position();
    const Vec2 wrapped = Wrap(p, _backgroundSize);
    // Written only on a jump; otherwise the body moves by its velocity alone.
    if (wrapped.x != p.x || wrapped.y != p.y) rb->SetPosition(wrapped);
}

void Ufo::Movement() {
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    // Set anew at each physics step, so the flight follows the nose as it turns and the speed
    // stays fixed.
    rb->SetVelocity(Body()->up() * moveSpeed);
    rb->SetAngularVelocity(_steering * rotateSpeed);
}

void Ufo::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_dead) return;
    auto& go = other.gameObject();
    if (!go.CompareTag("Player")) return;
    Ufo* c = go.GetComponent<Ufo>();
    if (!c || c == this) return;
    auto* level = Cosmo::Running();
    // Both go out, each credited to the other; the other side's report then finds its UFO out.
    if (level) level->Dead(player, c->player);
    Dead(false);
    // The other may already be out yet still touchable, since a UFO caught in a trail keeps its
    // circle until its lightning phase ends. It is then not reported again.
    if (!c->IsDead()) {
        if (level) level->Dead(c->player, player);
        c->Dead(false);
    }
}

void Ufo::TrailTriggered(engine::GameObject& object) {
    Ufo* v = object.GetComponent<Ufo>();
    // Several dots can touch the same UFO; once it is out, further touches are not reported. The
    // UFO touched may be the trail's own, and the level then gets the same player twice.
    if (!v || v->IsDead()) return;
    if (auto* level = Cosmo::Running()) level->Dead(v->player, player);
    v->Dead(true);
}

void Ufo::Dead(bool trail) {
    if (_dead) return;
    _dead = true;
    // OnFixedUpdate no longer writes velocities once _dead is set, so without this the body would
    // glide and spin on.
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    // A UFO that no longer flies lays no more trail; what it laid burns out by itself.
    if (auto* trail = ufoTrail.Get())
        if (auto* ps = trail->Particles()) ps->Stop(engine::ParticleStopBehavior::StopEmitting);
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
    // Caught in a trail, the UFO stays visible and LightningDie does the hiding and the blast
    // later; otherwise both happen here at once.
    if (trail) {
        StartRoutine(LightningDie());
        return;
    }
    if (auto* c = circleCollider2D.Get()) c->SetEnabled(false);
    if (auto* go = ufoGo.Get()) go->SetActive(false);
    Blast();
}

void Ufo::Blast() {
    const Vec2 at = Body()->position().xy();
    if (auto* level = Cosmo::Running())
        if (auto* die = level->GetDie()) die->Show(at.x, at.y);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
}

engine::Routine Ufo::LightningDie() {
    if (auto* go = lightningEffect.Get()) go->SetActive(true);
    if (auto* audio = alertAudioSource.Get()) audio->Play();
    const float wait = engine::Random::Range(lightningEffectTimer.x, lightningEffectTimer.y);
    co_await engine::Seconds(wait);
    // The scene builder sets this source to loop, so it has to be stopped by hand.
    if (auto* audio = alertAudioSource.Get()) audio->Stop();
    if (auto* c = circleCollider2D.Get()) c->SetEnabled(false);
    if (auto* go = lightningEffect.Get()) go->SetActive(false);
    if (auto* go = ufoGo.Get()) go->SetActive(false);
    Blast();
}

} // namespace Quorrel::Frolix::Games::Cosmos
