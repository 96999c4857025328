#pragma once
// A seat's barrel: it floats on a rigid body with the seat's avatar in it, and its cannon deck
// turns by itself. A tap fires along the cannon and the recoil slides the barrel the other way;
// when a slide ends the deck turns the other way round. Three hits take its three rings one by
// one; after the third it sinks, shrinks under water and waits for the shark. After all frame
// work a view step pushes the rings, deck and cannon outward from the screen centre, so the flat
// sprites read as a barrel seen from above at an angle.
#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/barrels/BarrelsPieces.h"

namespace Quorrel::Frolix::Games::Barrels {

class Barrels;

class Barrel : public Arena::ArenaPawn {
public:
    // Index 0 is the base; 1 to 3 the rings, in the order they go.
    struct Section {
        bool enabled = true;   // drawn by the view
        float progress = 1;    // how far it stands out in the view; 0 once gone
        bool destroyable = true;
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Ref<DestroyEffect> destroy;
        float scale = 1;  // the base's scale once this ring is gone
    };
    struct CannonPart {
        engine::Ref<engine::Transform> body;
        engine::Curve positionCurve;  // local y by the view parameter
        engine::Curve heightCurve;    // height scale by the view parameter
    };

    // Designer-set (body, player: the base's).
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::CircleCollider2D> collider2d;
    engine::Ref<engine::Transform> spawnPoint;
    float startRotation = 0;  // the deck's, degrees
    float shotTimer = 0.5f;
    float rotateSpeed = 75;   // degrees per second
    float waveAmplitude = 2;  // radians per second of the view's bobbing
    float waveHeight = 0.15f;
    float slidingCap = 0.1f;  // faster than this the barrel slides
    float shotPower = 20;
    float pulsePower = 500;
    engine::Ref<engine::Transform> aimPoint;  // the muzzle; fires along its up direction
    engine::Ref<engine::Transform> waterWaveBody;
    float waterWaveDistance = 0.7f;
    float destroyTime = 0.25f;
    engine::Ref<engine::Transform> topBody;  // the deck; it turns
    engine::Curve topSlideCurve;
    engine::Ref<engine::Transform> underTopBody;
    engine::Curve underTopSlideCurve;
    std::vector<Section> sections;
    engine::Curve sectionSlideCurve;
    engine::Ref<engine::Transform> waterLineBody;
    engine::Ref<engine::Transform> cannonBody;
    engine::Curve cannonSlideCurve;
    std::vector<CannonPart> cannonParts;
    float underWaterTime = 1;
    engine::Vec3 underWaterScale{0.35f, 0.35f, 0.35f};

    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Barrels& game);

    bool IsDead() const { return _dead; }
    bool ReadyToEat() const { return _readyToEat; }
    engine::Vec2 Direction() const { return _direction; }
    int ActiveSection() const { return _activeSection; }
    bool CanShot() const { return !_sliding && _shotTimer <= 0; }
    bool IsBonus() const { return _bonus != BonusKind::None; }
    BonusKind HeldBonus() const { return _bonus; }
    bool Sliding() const { return _sliding; }
    int RotateSense() const { return _rotateMultiplier; }
    engine::Collider2D* Collider() const { return collider2d.Get(); }

    void OnUpdate(float dt) override;
    // The depth look; after all frame work while the match is set up and the barrel afloat.
    void UpdateView();
    void LateUpdate() override;
    // Fires, when the barrel may: play runs, afloat, not sliding, the shot timer run out.
    void Shot();
    // A hit: the next ring goes; hits after the third are ignored.
    void DestroySection(engine::Vec2 position, float rotation);
    void ApplyBonus(BonusKind type) { _bonus = type; }

protected:
    engine::Transform* AvatarAnchor() const override { return spawnPoint ? spawnPoint.Get() : Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void OnPress() override { Shot(); }
    void ResetState() override;

private:
    void UpdateHandles(float dt);
    engine::Vec2 Rotate(float dt);
    void Dead();
    engine::Routine DestroyRoutine(int ring, bool sinks);
    engine::Routine SinkRoutine();
    engine::Routine HideSplash();

    Barrels* _game = nullptr;
    bool _dead = false;
    bool _readyToEat = false;
    float _velocity = 0;
    int _rotateMultiplier = 1;
    bool _sliding = false;
    float _shotTimer = 0;
    int _activeSection = 3;
    engine::Vec2 _direction{0, 1};
    BonusKind _bonus = BonusKind::None;
    std::vector<engine::Ref<engine::GameObject>> _underWaterObjects;
    engine::RoutineHandle _splash;
};

} // namespace Quorrel::Frolix::Games::Barrels
