#pragma once
// A seat's pawn: walks freely (not cell by cell) where its joystick points, faces where it
// walks, lays a bomb on its cell at a tap, kicks its own bombs once it may push, can be frozen
// and goes out when a blast reaches its cell. The bot drives it through the same calls.
#include <string>

#include "core/audio/SoundType.h"
#include "engine/base/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/arena/ArenaPawn.h"
#include "games/arena/bombers/BombersGrid.h"

namespace Quorrel::Frolix::Games::Bomber {

using General::Enums::Players;
class Bombers;

class Bomber : public Arena::ArenaPawn, public IMoved {
public:
    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::CircleCollider2D> collider2d;
    engine::Ref<engine::Transform> look;  // the avatar's anchor under the pawn; stays upright
    engine::Vec3 lookOffset{0, -0.32f, 0};  // of the look from the body, in the world
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{0.08f, -0.08f};  // of the shadow from the body
    float speed = 4;                     // walking speed, world units per second
    float pushAddSpeed = 1;              // kick speed added per push pickup
    float pushCapSpeed = 10;             // highest kick speed

    // The lowest base speed: the speed pickups clamp to [1, 2 x speed].
    static constexpr float MinSpeed = 0.5f;
    // The stick's dead zone and the kick pose's length.
    static constexpr float MoveThreshold = 0.1f;
    static constexpr float PunchTime = 0.1f;

    engine::Event<> OnPlayerTouched;  // a collision with a pawn began
    engine::Event<> OnForceRefresh;   // touching a bomb or a pawn

    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Bombers& level);

    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    // A tap: lays a bomb on the pawn's cell when play runs, the pawn is in play, its live bombs
    // are below its limit and the cell is free. The bot calls it too.
    void Click();
    // The pawn goes out; a second call does nothing.
    void Die(Players killer);
    void Ice(bool isOn);

    // The voice of a pawn caught by a bomb of `killer`.
    static General::Common::SoundType DeathVoice(Players self, Players killer);

    engine::Rigidbody2D* RigidBody() const { return rigidBody2D.Get(); }
    engine::CircleCollider2D* Collider() const { return collider2d.Get(); }
    int ExplosionLength() const { return _explosionLength; }
    void SetExplosionLength(int v) { _explosionLength = v; }
    int BombMax() const { return _bombMax; }
    void SetBombMax(int v) { _bombMax = v; }
    int BombCount() const { return _bombCount; }
    bool CanPush() const { return _pushCount > 0; }
    void SetCanPush(bool add);
    float KickSpeed() const;
    float Speed() const { return _speed; }
    // Clamped to [1, 2 x speed]; slower pawns also run their animation slower.
    void SetSpeed(float value);
    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 d) { _direction = d; }
    bool Dead() const { return _dead; }
    bool Iced() const { return _iced; }
    bool IsMoving() const { return _isMoving; }
    bool IsPunching() const { return _isPunching; }

    bool CanMoved(const engine::Collider2D& belt) override;
    void AddMove(engine::Vec2 move) override;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

protected:
    std::string AvatarPose() const override { return {}; }
    engine::Transform* AvatarAnchor() const override { return look ? look.Get() : Body(); }
    bool SortsByColour() const override { return true; }
    void ResetState() override;
    void OnPress() override { _direction = {}; }
    void OnDrive(engine::Vec2 direction) override { _direction = direction; }
    void OnRelease(bool) override { _direction = {}; }
    void OnClick() override { Click(); }

private:
    void Facing();
    void Animate();
    void Punch();
    General::Common::Animator* GetAnimatorOf() const;

    engine::Ref<Bombers> _bombers;
    engine::Vec2 _direction{};
    bool _isMoving = false;
    bool _dead = false;
    int _bombMax = 1;
    int _bombCount = 0;
    int _explosionLength = 2;
    int _pushCount = 0;
    bool _iced = false;
    bool _isPunching = false;
    float _punchTime = 0;
    float _speed = 4;
};

} // namespace Quorrel::Frolix::Games::Bomber
