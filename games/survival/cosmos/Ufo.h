#pragma once
// A seat's UFO in Cosmos: it never stops, flying along its up axis at a fixed speed and turning,
// at a limited rate, toward the direction its seat's drag (or its bot) asks for. The field wraps
// at the edges of the view. Behind it burns a trail whose dots live longer as the match goes on;
// a dot at least half a second old puts out the UFO it touches, and two UFOs that meet both go out.
#include <string>

#include "core/Players.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/arena/ArenaPawn.h"
#include "games/survival/cosmos/UfoTrail.h"

namespace Quorrel::Frolix::Games::Cosmos {

class Ufo : public Arena::ArenaPawn {
public:
    // A shorter wanted direction asks for nothing.
    static constexpr float MoveThreshold = 0.1f;

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    engine::Ref<engine::Transform> spawnPoint;  // the character sits here, under the dome
    engine::Curve steeringCurve;                // turn strength by how far to the side, 0..1
    float moveSpeed = 3;                        // units per second
    float rotateSpeed = 180;                    // degrees per second at full steering
    engine::Ref<engine::GameObject> ufoGo;      // the visible UFO, hidden at death
    engine::Ref<engine::GameObject> lightningEffect;
    engine::Vec2 lightningEffectTimer{0.6f, 1};  // seconds of the dying phase in a trail
    engine::Ref<engine::AudioSource> alertAudioSource;
    engine::Ref<UfoTrail> ufoTrail;
    float startScale = 0.25f;  // the dots' lifetime at the set-up, seconds
    float scaleSpeed = 0.1f;   // its growth per second of play

    engine::CircleCollider2D* CircleCollider2D() const { return circleCollider2D.Get(); }
    bool IsDead() const { return _dead; }
    UfoTrail* GetUfoTrail() const { return ufoTrail.Get(); }
    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 direction) { _direction = direction; }
    engine::Vec2 BackgroundSize() const { return _backgroundSize; }
    float Steering() const { return _steering; }
    float Lifetime() const { return _lifetime; }
    engine::Vec2 Position() const;

    // The set-up: shown, the character seated, the trail started, the wrap sized by the camera.
    engine::Routine Init(std::string playerId, engine::Ref<UI::Joystick> joystick, const engine::Camera* gameCamera);

    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    // Out: in a trail (`trail`) after a lightning phase, else at once with a blast; once.
    void Dead(bool trail);
    // A trail dot of this UFO's trail touched `object`.
    void TrailTriggered(engine::GameObject& object);
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The turn command for a heading (`up`, `right`) and a wanted direction: positive turns
    // counterclockwise; none for a short direction or one exactly behind.
    static float CalcSteering(engine::Vec2 up, engine::Vec2 right, engine::Vec2 direction, const engine::Curve& curve);
    // The wrap rectangle of a camera: the view plus `margin` on each axis.
    static engine::Vec2 ViewSize(const engine::Camera& camera, float margin);

protected:
    engine::Transform* AvatarAnchor() const override { return spawnPoint ? spawnPoint.Get() : Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    void PlaceAvatar(Avatar& avatar) override;
    void ResetState() override;
    // The drag handlers ask nothing of the match: a direction held in the countdown steers from the start.
    bool ListensWhileStopped() const override { return true; }
    void OnDrive(engine::Vec2 direction) override { _direction = direction; }
    void OnRelease(bool /*playing*/) override { _direction = {}; }

private:
    void ControlPosition();
    void Movement();
    void Blast();
    engine::Routine LightningDie();

    engine::Vec2 _direction{};
    float _steering = 0;
    bool _moving = false;
    float _lifetime = 0;
    engine::Vec2 _backgroundSize{};
    bool _dead = false;
};

} // namespace Quorrel::Frolix::Games::Cosmos
