#pragma once
// A seat's cannon on its island. It swings to and fro by itself, fastest right after a shot and
// slowing down; holding the seat's button charges a shot (the power bar shows it), releasing it
// or reaching full charge lobs a ball whose range grows with the charge. Then the charge runs
// back, the cannon reloads and swings again. Balls landing on its island take its health by
// the distance from the impact; at none left it is destroyed and its seat is out.
#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/snipers/SnipersTuning.h"
#include "ui/game/ScaleBar.h"

namespace Quorrel::Frolix::Games::Snipers {

class Snipers;
using General::Enums::Players;

class Cannon : public Arena::ArenaPawn {
public:
    enum class ChangeType : int { LocalPositionX = 0, LocalPositionY = 1, LocalScaleX = 2, LocalScaleY = 3, SpriteSizeX = 4, SpriteSizeY = 5 };
    // One part of the barrel's stretch while charging: the curve gives the value by the charge.
    struct ChangeData {
        ChangeType type = ChangeType::LocalScaleY;
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Curve curve;
    };
    // A shadow kept at its parent's position plus the offset, so it does not turn with it.
    struct ShadowData {
        engine::Ref<engine::Transform> body;
        engine::Vec3 offset{};
    };

    // Designer-set (player: the seat colour).
    int health = 100;
    engine::Ref<engine::SpriteRenderer> healthBar;  // filled from the left by the health left
    float deadRadius = 1.75f;
    float damageRadius = 6;
    float damageDownMultiplier = 0.75f;
    engine::Ref<engine::Transform> placeBody;      // swings; its position is the cannon's
    engine::Ref<engine::Transform> spawnAimPoint;  // the muzzle
    engine::Ref<engine::Transform> spawnPoint;     // the ball's launch point and the avatar's seat
    engine::Ref<engine::GameObject> lighterGo;     // the fuse, burning while charging
    float rotationBrake = 5;                       // degrees per second per second
    engine::Vec2 rotationSpeedMinMax{20, 60};      // degrees per second
    engine::Vec2 rotationValueMinMax{-60, 60};     // swing bounds, degrees
    float changeUpSpeed = 0.5f;                    // charge per second
    float changeDownSpeed = 2;
    engine::Vec2 changeMinMax{0, 1};
    std::vector<ChangeData> changeData;
    std::vector<ShadowData> shadows;
    float reloadingTime = 1;
    float ballSpeed = 10;
    engine::Vec2 ballDistanceMinMax{3, 40};
    engine::Vec2 ballScaleMinMax{0.5f, 2};

    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Snipers& level,
                         UI::ScaleBar* scaleBar);

    engine::Transform* PlaceBody() const { return placeBody ? placeBody.Get() : Body(); }
    float ChangeUpSpeed() const { return changeUpSpeed; }
    engine::Vec2 BallDistanceMinMax() const { return ballDistanceMinMax; }
    float BallSpeed() const { return ballSpeed; }
    bool IsDead() const { return _dead; }
    int Health() const { return _heath; }
    float Charge() const { return _cannonValue; }
    bool Charging() const { return _cannonPressed; }
    bool Returning() const { return _cannonReturning; }
    bool Reloading() const { return _reloading; }
    float SwingAngle() const { return _rotation; }
    float SwingSpeed() const { return _speed; }
    float SwingSense() const { return _direction; }
    DamageRule Rule() const { return {health, deadRadius, damageRadius, damageDownMultiplier}; }

    void OnUpdate(float dt) override;
    // Press and release: the seat's button and the bot alike.
    void OnPointerDown();
    void OnPointerUp();
    void Shot(float value);
    // A ball of `damagePlayer` landed on this cannon's island at that point.
    void Damage(Players damagePlayer, engine::Vec2 damagePoint);
    void Die(Players killerPlayer);

    void ApplyCannonUp(float dt);
    void ApplyCannonDown(float dt);
    void ApplyMovement(float dt);
    void ApplyChange(float value);
    void ApplyShadows();

protected:
    engine::Transform* AvatarAnchor() const override { return spawnPoint ? spawnPoint.Get() : Body(); }
    std::string AvatarPose() const override { return "Stay"; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void OnPress() override { OnPointerDown(); }
    void OnRelease(bool /*playing*/) override { OnPointerUp(); }
    void ResetState() override;

private:
    void SetHealthBar(float frac);
    void SetFuse(bool on);

    Snipers* _game = nullptr;
    engine::Ref<UI::ScaleBar> _scaleBar;
    int _heath = 0;
    float _direction = 1;
    float _speed = 0;
    float _rotation = 0;
    bool _cannonPressed = false;
    float _cannonValue = 0;
    bool _cannonReturning = false;
    bool _reloading = false;
    float _reloadingTime = 0;
    bool _dead = false;
};

} // namespace Quorrel::Frolix::Games::Snipers
