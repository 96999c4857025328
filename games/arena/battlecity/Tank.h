/*
 * Declares the tank as a pawn steered through one direction field, which both the input overrides
 * and the bot write and the ticks read. A body is a set of stats paired with the object that shows
 * it, and the active stats decide speed, shots and health. The two routine handles let a new
 * shield or a new ice replace the one in progress. The read accessors give the bot what it needs
 * to plan without touching the state.
 */
#pragma once
// A seat's tank: it drives in four directions (a drag or its bot), turns only on the 0.25 grid,
// fires bullets along its facing and changes body with pickups and hits. A hit on the lightest
// body destroys it; a heavier body drops one type and gets a short shield.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"
#include "games/arena/battlecity/BattleCityTuning.h"

namespace Quorrel::Frolix::Games::BattleCity {

class BattleCity;
class TankAI;

class Tank : public Arena::ArenaPawn {
public:
    // One entry per tank type; the first entry with a matching type supplies the stats.
    struct BodyLook {
        TankBody stats;
        engine::Ref<engine::GameObject> go;  // shown only while this body is active
    };

    // Designer-set.
    engine::Ref<engine::Transform> target;  // the muzzle
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<TankAI> tankAI;
    std::vector<BodyLook> bodies;
    engine::Ref<engine::GameObject> shieldGo;
    engine::Ref<engine::SpriteRenderer> shieldSpriteRenderer;
    std::vector<std::string> shieldSprites;
    float shieldTime = 30;
    float icedTime = 5;
    float motorVolume = 0.35f;
    engine::Ref<engine::AudioSource> motorAudioSource;

    engine::Vec2 Direction() const { return _direction; }
    // The bot's way in. The vector is taken as it is, without the four-way rounding or the ice
    // check of OnDrive, so the caller passes a straight direction.
    void SetDirection(engine::Vec2 direction) { _direction = direction; }
    engine::Vec2 Position() const { return Body()->position().xy(); }
    engine::Vec2 Facing() const;
    float Speed() const { return _activeBody.moveSpeed; }
    bool Dead() const { return _dead; }
    bool Iced() const { return _iced; }
    bool IsMoving() const { return _isMoving; }
    bool Shielded() const { return _shielded; }
    float ShieldTimer() const { return _shieldTimer; }
    int Health() const { return _health; }
    int ActiveBullets() const { return _activeBullets; }
    TankType BodyType() const { return _activeBody.type; }
    const TankBody& ActiveBody() const { return _activeBody; }
    // The same limit Shoot applies, so the bot can skip its ray while every shot is in flight.
    bool CanShoot() const { return _activeBullets < _activeBody.bullets; }
    bool CanStoneDestroy() const { return _activeBody.type == TankType::Armor; }
    bool OnWater() const { return _onWater; }

    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, BattleCity& level);
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    void Shoot();
    void Damage(Players damagePlayer);
    void ApplyBonus(BonusType type);
    void ApplyIce(float iceTime);
    void SetActiveBody(TankType type);
    void SetWaterStatus(bool on);
    void SetShield(float time, float delay);

protected:
    bool LoadsAvatar() const override { return false; }
    void OnPress() override;
    void OnDrive(engine::Vec2 direction) override;
    void OnRelease(bool playing) override;
    void OnClick() override;

private:
    engine::Routine LoadMotor();
    engine::Routine ShieldRoutine(float time, float delay);
    engine::Routine Thaw(float iceTime);
    void SetMotor(float volume);

    engine::Vec2 _direction{};
    bool _isMoving = false;
    bool _dead = false;
    // Hits the current body still takes; refilled on each body change.
    int _health = 0;
    TankBody _activeBody;
    // Bullets in flight: raised by Shoot, lowered by the callback of the bullet that ended.
    int _activeBullets = 0;
    bool _shielded = false;
    // Seconds left. ShieldRoutine counts it down, and Damage sets it to zero to end the shield
    // early.
    float _shieldTimer = 0;
    engine::RoutineHandle _shieldAnimation;
    bool _iced = false;
    // Kept so that a renewed ice can stop the earlier thaw, which would otherwise free the tank
    // too soon.
    engine::RoutineHandle _unIcedCoroutine;
    bool _onWater = false;
    engine::Ref<BattleCity> _game;
};

} // namespace Quorrel::Frolix::Games::BattleCity
