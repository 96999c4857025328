/*
 * Drives, aims, damages and destroys a tank. Prepare must come first, since target search, firing
 * and the report of a death go through the level it stores. While the match plays, a frame turns
 * the turret, counts down the reload and may fire, and a physics tick turns the drive input into
 * force, velocity and the heading kept in _rotation. Damage runs from TakeDamage to Dead, which
 * sets _dead before telling the level, so that searches for a new target already skip this tank.
 */
#include "games/arena/tanks/Tank.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "games/arena/tanks/Tanks.h"

namespace Quorrel::Frolix::Games::Tanks {

using engine::Vec2;
namespace MathUtil = engine::MathUtil;

namespace {
constexpr float EngineVolume = 0.25f;
float RandomVoiceVolume() { return engine::Random::Range(0.55f, 0.95f); }
} // namespace

void Tank::Prepare(Tanks& level) {
    gameObject().SetActive(true);
    // The old subscription is dropped while _game still names the level it was made on, so a
    // repeated Prepare leaves one listener.
    StopListening();
    _game = &level;
    engine::Ref<Tank> self(this);
    _onDead = level.OnDead.Subscribe([self](Tank* dead) {
        if (self) self->OnDead(dead);
    });
}

void Tank::StopListening() {
    if (auto* level = _game.Get(); level && _onDead) level->OnDead.Unsubscribe(_onDead);
    _onDead = 0;
}

void Tank::OnDestroy() {
    StopListening();
    ArenaPawn::OnDestroy();
}

Vec2 Tank::Position() const { return Body()->position().xy(); }

void Tank::PlaceAvatar(Avatar& avatar) {
    // The character sits in the turret and turns with it.
    if (auto* b = avatar.Body(); b && turret) b->SetParent(turret.Get(), true);
}

void Tank::ResetState() {
    _actualHealth = health;
    // Despite its name this is a countdown: it starts at shootDelay, falls each frame and allows a
    // shot once below 0.
    _lastShootTime = shootDelay;
    _rotation = MathUtil::NormalizeAngle360(Body()->rotationZ());
    _moving = false;
    _dead = false;
    PlaceBars();
    if (auto* bar = healthBarR.Get()) bar->material.fillAmount = 1;
    RefreshTarget();
    for (auto& s : smoke)
        if (auto* go = s.Get()) go->SetActive(false);
    StartRoutine(StartEngine(engine::Ref<Tank>(this)));
}

// The tank can be removed or die while the clip loads, so both are checked again after the wait;
// otherwise the loop could start after Dead had silenced it. A failed load leaves the engine mute.
engine::Routine Tank::StartEngine(engine::Ref<Tank> self) {
    if (!self || !self->audioSource) co_return;
    auto load = engine::LoadAudioClip("sfx/EngineLoop");
    co_await load;
    if (!self || self->_dead || load->failed() || !load->result) co_return;
    if (auto* source = self->audioSource.Get()) {
        source->SetClip(*load->result);
        source->SetLoop(true);
        source->SetVolume(EngineVolume);
        source->Play();
    }
}

// Shadows and bar are placed in world space, so they do not swing round with the hull. With a hull
// scale of 2 the default shadow offset becomes 0.3 along x and -0.3 along y.
void Tank::PlaceBars() {
    engine::Transform* hull = Body();
    const float scaleX = hull->localScale().x;
    for (auto& s : shadows)
        if (auto* shadow = s.Get())
            if (auto* parent = shadow->parent())
                shadow->SetPosition(parent->position() + engine::Vec3{shadowOffset.x * scaleX, shadowOffset.y * scaleX, 0});
    if (auto* bar = healthBarT.Get()) {
        bar->SetPosition(hull->position());
        bar->SetEulerAngles({0, 0, 0});
    }
}

void Tank::OnUpdate(float dt) {
    if (!Playing() || _dead) return;
    // Judged by input and not by speed, so a tank still sliding with the stick released may fire.
    _moving = DriveInput().Length() > MoveThreshold;
    PlaceBars();
    UpdateTurret(dt);
    _lastShootTime -= dt;
    // In this order, each test only when the ones before it held.
    if (CanShoot() && IsFace() && _lastShootTime < 0 && !_moving) Shoot();
    if (auto* source = audioSource.Get()) {
        const float speed = rigidBody2D ? rigidBody2D->velocity().Length() : 0;
        // The pitch is 1 at rest and 1.5 at maxSpeed.
        source->SetPitch(speed / (2 * drive.maxSpeed) + 1);
    }
}

// Tracking works on the world angle; without a near target the turret returns to local angle 0, in
// line with its parent. At the default 5 degrees a second, a frame of 0.02 s turns it by at most
// 0.1 degrees.
void Tank::UpdateTurret(float dt) {
    auto* t = turret.Get();
    if (!t) return;
    const float step = aimSpeed * dt;
    const Tank* target = _target.Get();
    const Vec2 to = target ? target->Position() - Position() : Vec2{};
    if (target && to.Length() < aimDistance) {
        const float goal = MathUtil::LookRotation(to.Normalized());
        t->SetRotationZ(MathUtil::MoveTowardsAngle(t->rotationZ(), goal, step));
    } else {
        const float local = t->localEulerAngles().z;
        t->SetLocalEulerAngles({0, 0, MathUtil::MoveTowardsAngle(local, 0, step)});
    }
}

// More than a test: with no target in range it picks a new one and still returns false, so firing
// at that one waits for a later frame. A target in range is kept here even when another tank comes
// nearer.
bool Tank::CanShoot() {
    if (const Tank* target = _target.Get(); target && Vec2::Distance(Position(), target->Position()) < shootDistance)
        return true;
    RefreshTarget();
    return false;
}

bool Tank::IsFace() const {
    const Tank* target = _target.Get();
    if (!target) return false;
    const Vec2 aim = bulletPoint ? bulletPoint->up() : Body()->up();
    const Vec2 to = target->Position() - Position();
    if (to.Length() <= 0) return true;
    return MathUtil::Angle(aim, to) <= aimAngle;
}

void Tank::RefreshTarget() {
    Tanks* level = _game.Get();
    if (!level) {
        _target = nullptr;
        return;
    }
    Tank* near = level->GetNearTank(player, Position(), shootDistance);
    // A rival out of range is still taken, so the turret and a bot's driving have something to
    // follow before a shot is possible.
    if (!near) near = level->GetNearTank(player, Position());
    _target = near;
}

void Tank::OnDead(Tank* dead) {
    if (dead && dead == _target.Get()) RefreshTarget();
}

void Tank::Shoot() {
    _lastShootTime = shootDelay;
    Tank* target = _target.Get();
    Tanks* level = _game.Get();
    if (!target || !level) return;
    const Vec2 muzzle = bulletPoint ? bulletPoint->position().xy() : Position();
    const Vec2 toTarget = target->Position() - muzzle;
    const Vec2 direction = toTarget.Length() < 0.00001f ? Vec2{} : toTarget / toTarget.Length();
    float rotation = MathUtil::LookRotation(direction);
    // Only the shell's look is tilted; it flies along the untilted direction.
    if (miss > 0) rotation += engine::Random::Range(-miss, miss);
    // Measured from the hull while the flight starts at the muzzle: with the rival 10 away and the
    // muzzle 1 ahead, the range ends 1 past the rival's centre.
    const float distance = Vec2::Distance(Position(), target->Position());
    level->Shoot(player, muzzle, direction, rotation, distance);
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(bulletShakeFactor, 0.15f);
}

void Tank::OnFixedUpdate(float dt) {
    if (!Playing() || _dead) return;
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    const DriveStep step = StepDrive(drive, _rotation, rb->velocity(), rb->drag(), DriveInput(), dt);
    rb->SetDrag(step.drag);
    if (step.force.x != 0 || step.force.y != 0) rb->AddForce(step.force);
    rb->SetVelocity(step.velocity);
    _rotation = step.rotation;
    rb->MoveRotation(_rotation);
}

void Tank::TakeDamage(int damage, Players killer) {
    if (_dead) return;
    // With 15 health left, a hit of 20 stops at 0 and kills, while OnDamaged still reports 20,
    // after Dead has run.
    _actualHealth = std::clamp(_actualHealth - damage, 0, health);
    if (auto* bar = healthBarR.Get())
        bar->material.fillAmount = health > 0 ? std::clamp(float(_actualHealth) / float(health), 0.f, 1.f) : 0.f;
    if (_actualHealth == 0) Dead(killer);
    OnDamaged.Invoke(damage);
}

void Tank::Dead(Players killer) {
    if (_dead) return;
    _dead = true;
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(engine::RigidbodyType2D::Static);  // the hull stays as an obstacle
    }
    for (auto& r : renderers)
        if (auto* renderer = r.Get()) renderer->material.greyScale = 1;
    for (auto& s : smoke)
        if (auto* go = s.Get()) go->SetActive(true);
    if (auto* bar = healthBarT.Get()) bar->gameObject().SetActive(false);
    if (auto* avatar = GetAvatar()) {
        if (auto* b = avatar->Body()) b->gameObject().SetActive(false);
        avatar->gameObject().SetActive(false);
    }
    Tanks* level = _game.Get();
    // Unsubscribing first keeps this tank from being told of its own death when the level raises
    // OnDead.
    StopListening();
    if (level) level->Dead(*this, killer);
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceNo, RandomVoiceVolume());
    if (auto* source = audioSource.Get()) {
        source->SetVolume(0);
        source->Stop();
    }
}

} // namespace Quorrel::Frolix::Games::Tanks
