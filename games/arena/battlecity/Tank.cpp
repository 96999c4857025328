/*
 * Drives a tank from input to physics and handles its shots, damage, shield, ice and water status.
 * The input handlers only store a direction; the fixed tick turns it into velocity and rotation,
 * so a bot can steer the same way by writing that direction. Body changes all pass through one
 * method that swaps the stats, refills the health and shows the matching object. Shield and ice
 * run as routines over shared flags, and starting either again replaces the routine still running.
 * Init has to come first, as it supplies the game that shots, explosions and the death report go
 * through.
 */
#include "games/arena/battlecity/Tank.h"

#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/LayerMask.h"
#include "games/arena/battlecity/BattleCity.h"
#include "games/arena/battlecity/Pieces.h"
#include "games/arena/battlecity/TankAI.h"

namespace Quorrel::Frolix::Games::BattleCity {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using engine::Vec2;

namespace {
// A voice line now and then: played when a roll in [0, 100) is above `above`.
void MaybeVoice(SoundType type, int above, float minVolume, float maxVolume) {
    // With `above` at 65 the rolls 66 to 99 pass, about a third of the calls.
    if (engine::Random::Range(0, 100) > above) SoundOneShot::Play(type, engine::Random::Range(minVolume, maxVolume), 0.1f);
}
} // namespace

Vec2 Tank::Facing() const { return Body()->up(); }

engine::Routine Tank::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, BattleCity& level) {
    // Activation comes first, because SetShield below starts nothing on an inactive object.
    gameObject().SetActive(true);
    _game = &level;
    _dead = false;
    _iced = false;
    _activeBullets = 0;
    _direction = {};
    SetMotor(0);
    SetActiveBody(TankType::Basic);
    SetShield(300, 0.05f);  // shielded while waiting for the start
    SetWaterStatus(false);
    // The engine sound loads on the side: a match never waits for audio.
    if (auto* motor = motorAudioSource.Get(); motor && !motor->clip()) StartRoutine(LoadMotor());
    // The tank's own state is already reset here, so it holds while the base class is still
    // loading.
    auto setUp = ArenaPawn::Init(std::move(characterId), std::move(joystick));
    co_await std::move(setUp);
    co_await engine::NextFrame();
}

engine::Routine Tank::LoadMotor() {
    auto load = engine::LoadAudioClip("sfx/EngineLoop");
    co_await load;
    // Fetched again after the wait, since the audio source may have gone while the clip loaded.
    auto* motor = motorAudioSource.Get();
    if (!motor || load->failed() || !load->result || !*load->result) co_return;
    motor->SetClip(*load->result);
    motor->SetLoop(true);
    if (motor->isActiveAndEnabled()) motor->Play();
}

// The loop keeps playing while the tank stands; driving and stopping change its volume alone.
void Tank::SetMotor(float volume) {
    if (auto* motor = motorAudioSource.Get()) motor->SetVolume(volume);
}

// ---- Input. ----

void Tank::OnPress() {
    if (!_iced) _direction = {};
}

void Tank::OnDrive(Vec2 v) {
    if (!_iced) _direction = Rules::FourWay(v);
}

void Tank::OnRelease(bool) { _direction = {}; }

void Tank::OnClick() {
    if (!_iced) Shoot();
}

// ---- Ticks. ----

void Tank::OnUpdate(float) {
    // ApplyIce has already muted the motor, and this return keeps it muted until the thaw.
    if (!Playing() || _iced) return;
    _isMoving = _direction.Length() >= 0.1f;
    SetMotor(_isMoving ? motorVolume : 0);
}

void Tank::OnFixedUpdate(float) {
    if (!Playing() || _iced) return;
    _isMoving = _direction.Length() >= 0.1f;
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    // Written on each step, as zero too, so a released tank stops at once instead of coasting.
    rb->SetVelocity(_isMoving ? _direction * _activeBody.moveSpeed : Vec2{});
    if (!_isMoving) return;
    const float angle = Rules::FacingAngle(_direction);
    // fmod keeps the sign, so -90 has to be lifted to 270 before the comparison; 450 becomes 90.
    float current = std::fmod(rb->rotation(), 360.f);
    if (current < 0) current += 360;
    if (!engine::MathUtil::Approximately(current, angle)) {
        // Turns happen on the quarter grid, in line with the brick quarters.
        rb->SetPosition(Rules::RoundToNearest(rb->position(), 0.25f));
        // Position and rotation are set only when the facing changes: 3.1 snaps to 3.0 and 3.2 to
        // 3.25. Snapping on every step would round away any move shorter than 0.125 from a grid
        // point.
        rb->SetRotation(angle);
    }
}

// ---- Shooting and damage. ----

void Tank::Shoot() {
    if (_activeBullets >= _activeBody.bullets || !_game) return;
    Bullet* bullet = _game->GetBullet();
    if (!bullet) return;
    // Counted only once a bullet is in hand, so an empty pool costs the tank no shot. The callback
    // below gives the count back when the bullet ends.
    ++_activeBullets;
    engine::Transform* muzzle = target ? target.Get() : Body();
    engine::Ref<Tank> self(this);
    // The velocity follows the muzzle's up vector, not the drive direction, so a standing tank can
    // fire. The callback tests its reference because the bullet may outlast the tank.
    bullet->Shoot(player, muzzle->position().xy(), muzzle->up() * _activeBody.bulletSpeed, _activeBody.type, [self] {
        if (self) --self->_activeBullets;
    });
}

void Tank::Damage(Players damagePlayer) {
    // A tank already destroyed (two bullets in one step) takes nothing more.
    if (_dead) return;
    if (_shielded) {
        // The hit is absorbed and the shield is told to end: ShieldRoutine sees the spent timer on
        // its next frame and clears the flag. A second bullet in the same frame is still absorbed.
        _shieldTimer = 0;
        SoundOneShot::Play(SoundType::ShieldHit8Bit, 0.5f, 0);
        MaybeVoice(SoundType::VoiceMayDay, 65, 0.5f, 0.9f);
        return;
    }
    // A body with 2 health survives the first hit without any effect and is lost on the second.
    if (--_health > 0) return;
    switch (_activeBody.type) {
    case TankType::Basic: {
        _dead = true;
        if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
        SoundOneShot::Play(SoundType::ExplosionTank8Bit, 0.5f, 0);
        if (_game)
            if (auto* effect = _game->GetExplosionEffect(ExplosionEffect::Type::Tank))
                effect->Show(Position().x, Position().y);
        SetMotor(0);
        gameObject().SetActive(false);
        MaybeVoice(SoundType::VoiceNo, 25, 0.45f, 0.85f);
        // Reported last, when the tank is already marked dead, silenced and hidden.
        if (_game) _game->Dead(player, damagePlayer);
        return;
    }
    case TankType::Fast:
    case TankType::Power:
    case TankType::Armor:
        SoundOneShot::Play(SoundType::SteelHit8Bit, 0.5f, 0);
        MaybeVoice(SoundType::VoiceOh, 75, 0.35f, 0.75f);
        // The next lighter body is found by enum value, so TankType has to stay consecutive with
        // Basic lowest. The new body starts at full health.
        SetActiveBody(TankType(int(_activeBody.type) - 1));
        SetShield(5, 0.05f);
        return;
    }
}

void Tank::SetActiveBody(TankType type) {
    // A type without an entry in `bodies` keeps these zeros: it can't move or shoot, and the next
    // unshielded hit takes it.
    _activeBody = TankBody{type, 0, 0, 0, 0};
    for (const auto& b : bodies)
        if (b.stats.type == type) {
            _activeBody = b.stats;
            break;
        }
    _health = _activeBody.health;
    for (const auto& b : bodies)
        if (auto* go = b.go.Get()) go->SetActive(b.stats.type == type);
}

// ---- Shield, ice, water. ----

void Tank::SetShield(float time, float delay) {
    // The old routine is stopped first; two at once would both count down the same timer.
    StopRoutine(_shieldAnimation);
    if (!gameObject().activeInHierarchy()) return;
    _shieldAnimation = StartRoutine(ShieldRoutine(time, delay));
}

engine::Routine Tank::ShieldRoutine(float time, float delay) {
    _shielded = true;
    _shieldTimer = time;
    int frame = 0;
    auto show = [this](int f) {
        if (auto* r = shieldSpriteRenderer.Get(); r && !shieldSprites.empty())
            r->SetSpriteName(shieldSprites[std::size_t(f) % shieldSprites.size()]);
    };
    show(0);
    if (auto* go = shieldGo.Get()) go->SetActive(true);
    float frameTimer = 0;
    while (_shieldTimer >= 0) {
        co_await engine::NextFrame();
        const float dt = engine::Time::deltaTime();
        _shieldTimer -= dt;
        frameTimer += dt;
        // With frames of 0.02 s and a delay of 0.05 the sprite changes on every third frame. The
        // 0.01 left over is dropped.
        if (frameTimer >= delay) {
            frameTimer = 0;
            show(++frame);
        }
    }
    if (auto* go = shieldGo.Get()) go->SetActive(false);
    _shielded = false;
}

void Tank::ApplyIce(float iceTime) {
    _iced = true;
    // A second ice restarts the full time instead of adding to it: 5 s applied with 2 s left gives
    // 5, not 7.
    StopRoutine(_unIcedCoroutine);
    if (gameObject().activeInHierarchy()) _unIcedCoroutine = StartRoutine(Thaw(iceTime));
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    _direction = {};
    SetMotor(0);
}

engine::Routine Tank::Thaw(float iceTime) {
    float elapsed = 0;
    while (elapsed < iceTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // OnFixedUpdate is idle while iced, so a push from outside has to be cancelled here each
        // frame.
        if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    }
    _iced = false;
}

void Tank::SetWaterStatus(bool on) {
    _onWater = on;
    // Without the ship the Jump area is masked out of an active bot's agent, which keeps its paths
    // and its reachability tests off it.
    gameObject().SetLayer(engine::LayerMask::NameToLayer(on ? "Always Top" : "Default"));
    if (auto* bot = tankAI.Get(); bot && bot->isActive)
        if (auto* agent = bot->Agent())
            agent->SetAreaMask(on ? engine::NavAreas::AllAreas : engine::NavAreas::AllAreas & ~engine::NavAreas::Bit(engine::NavAreas::Jump));
}

void Tank::ApplyBonus(BonusType type) {
    SoundOneShot::Play(SoundType::Bonus8Bit, 1, 0);
    MaybeVoice(SoundType::VoiceMayDay, 75, 0.35f, 0.65f);
    switch (type) {
    case BonusType::PowerUp:
        // At Armor the type stays as it is, but SetActiveBody still refills the health.
        SetActiveBody(TankType(std::min(int(_activeBody.type) + 1, int(TankType::Armor))));
        break;
    case BonusType::Shield: SetShield(shieldTime, 0.05f); break;
    case BonusType::Ice:
        if (!_game) break;
        for (const auto& seat : _game->GetPlayers())
            if (!seat.dead && seat.player != player)
                if (Tank* other = seat.Pawn()) other->ApplyIce(icedTime);
        _game->IceBullets(player, icedTime);
        break;
    case BonusType::Ship: SetWaterStatus(true); break;
    case BonusType::None: break;
    }
}

} // namespace Quorrel::Frolix::Games::BattleCity
