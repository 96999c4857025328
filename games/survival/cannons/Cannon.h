#pragma once
// Cannons' moving pieces: the pop-up cannon that grows in on the circle, fires one ball across
// the arena and shrinks away; and the ball, which flies straight on, puts out every character
// it touches and is caught by the "Finish" ring at the edge of the field.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/render/TrailRenderer.h"
#include "games/onebutton/CannonBalls.h"

namespace Quorrel::Frolix::Games::Cannons {

class Cannons;

class Cannon : public engine::Behaviour {
public:
    // The grow-in and the shrink-away.
    static constexpr float ScaleTime = 0.25f;

    // Designer-set.
    engine::Ref<engine::Transform> body;   // the object's own transform when unset
    engine::Ref<engine::Transform> point;  // the muzzle; the ball leaves along its up axis
    engine::Vec3 size{1, 1, 1};
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{};
    engine::Vec2 delay{0.1f, 0.5f};  // seconds from the grow-in to the shot
    float waitForHideTime = 0.5f;    // seconds from the shot to the shrink-away

    bool IsActive() const { return gameObject().activeSelf(); }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Transform* Point() const { return point ? point.Get() : Body(); }

    // Stands at `position`, turned by `rotation` degrees, and plays its show: grows in, fires a
    // ball from the level's pool, shrinks away and goes back to the pool.
    void PlaceAndShoot(engine::Vec2 position, float rotation, Cannons& cannons);
};

class CannonBall : public OneButton::CannonBall {
public:
    // Designer-set.
    float speed = 7;
    float volume = 0.25f;      // of the shot sound
    float shakeFactor = 2;     // of the camera shake at the shot
    static constexpr float ShakeTime = 0.2f;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{};
    engine::Ref<engine::TrailRenderer> trailRenderer;

    // Flies from `position` along the up axis turned by `rotation` degrees.
    void PlaceAndShoot(engine::Vec2 position, float rotation);
    void Hide() override;
    void LateUpdate() override { PlaceShadow(); }

protected:
    void OnHit(engine::Collider2D& other) override;

private:
    void PlaceShadow();
};

} // namespace Quorrel::Frolix::Games::Cannons
