#pragma once
// A seat's inflatable ring on the water. While the button is held it thrusts along its heading;
// while the button is up it spins on the spot, and every release reverses the spin. A bumped
// ring drifts unsteerable until it slows down. Leaving the arena, or staying outside it for 5 s,
// knocks it out: it sinks, comes back at its start point and is launched in again.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::WaterKing {

using General::Enums::Players;

class WaterKing;

class Balloon : public Arena::ArenaPawn {
public:
    // Seconds outside the arena before a knock-out.
    static constexpr float OutsideSeconds = 5;
    // The launch waits this long at the start of the match, and after a respawn.
    static constexpr float FirstLaunchDelay = 0.25f;
    static constexpr float RespawnLaunchDelay = 1;
    // The knock-out's steps, seconds after it.
    static constexpr float SinkAt = 0.1f, GoneAt = 1.25f, BackAt = 1.75f;

    // Designer-set (player, body: the base's; body is the floating ring, moved by the rigid body).
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::Collider2D> circle;
    engine::Ref<engine::GameObject> go;  // the ring's own object: its layer and sprite
    engine::Ref<engine::SpriteRenderer> goRenderer;
    engine::Ref<engine::Transform> reflection;
    engine::Vec3 offset{};
    engine::Vec3 playerScale{0.7f, 0.7f, 0.7f};
    float rotateForce = 50;  // degrees per second
    float moveForce = 5;
    float contactForce = 500;  // read by no rule
    float pushForce = 500;     // the launch is an impulse of three times this
    float pushedTroubleshoot = 0.5f;  // speed below which a bumped ring steers again

    bool InCircle() const { return _inCircle; }
    bool Moving() const { return _moving; }
    float Turn() const { return _turn; }
    bool Pushed() const { return _pushed; }
    bool LaunchPending() const { return _push; }
    float DeadTimer() const { return _deadTimer; }
    Players LastTouched() const { return _lastTouched; }
    bool Sinking() const { return _sinking; }

    // The button, from the joystick and from the bot.
    void Hold() { _moving = true; }
    void Let() {
        _moving = false;
        _turn = -_turn;
    }

    // The physics step, from the level's physics tick.
    void OnFixedUpdate(float dt) override;
    void Push();
    void Stop();
    void Die();
    // The object's layer and its children's, the reflection left out.
    void SetGameLayerRecursive(engine::GameObject& object, int layer);

    // Contacts of the ring's body.
    void EnterTrigger(engine::Collider2D& other);
    void ExitTrigger(engine::Collider2D& other);
    void Bump(engine::Collider2D& other);

    void Awake() override;

protected:
    engine::Transform* AvatarAnchor() const override { return Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void PlaceAvatar(Avatar& avatar) override;
    void OnPress() override { Hold(); }
    void OnRelease(bool) override { Let(); }
    void ResetState() override;

private:
    void PlaceReflection();
    void Respawn();
    void Tint(engine::Color color);

    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;
    bool _inCircle = false;
    bool _push = true;
    bool _pushed = false;
    float _pushDelay = FirstLaunchDelay;
    bool _moving = false;
    float _turn = 1;
    Players _lastTouched = Players::Blue;
    float _deadTimer = OutsideSeconds;
    bool _sinking = false;
};

// Hands the contacts of a ring's body to its ring.
class BalloonContacts : public engine::Behaviour {
public:
    engine::Ref<Balloon> balloon;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace Quorrel::Frolix::Games::WaterKing
