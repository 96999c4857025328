/*
 * Runs a cannon's single appearance as one timed sequence: it grows in, waits a random while,
 * fires, waits again, shrinks and switches its object off. The ball comes from the level at the
 * moment of firing and starts at the cannon's point, along the point's rotation. From then on it
 * flies independently of the cannon and puts out the characters it touches.
 */
#include "games/survival/cannons/Cannon.h"

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"
#include "games/survival/cannons/Cannoner.h"
#include "games/survival/cannons/Cannons.h"

namespace Quorrel::Frolix::Games::Cannons {

void Cannon::PlaceAndShoot(engine::Vec2 position, float rotation, Cannons& cannons) {
    gameObject().SetActive(true);
    engine::Transform* b = Body();
    b->SetPosition({position, 0});
    b->SetRotationZ(rotation);
    if (auto* s = shadow.Get()) {
        s->SetPosition({position + offset, 0});
        s->SetRotationZ(rotation);
    }
    b->SetLocalScale({0, 0, 0});
    // The callbacks run long after this method has returned, so they hold references they can test
    // in case the cannon or the level is gone by then.
    engine::Ref<Cannon> self(this);
    engine::Ref<Cannons> level(&cannons);
    auto sequence = engine::Tween::NewSequence();
    sequence.Append(engine::Tween::Scale(b, size, ScaleTime));
    sequence.AppendInterval(engine::Random::Range(delay.x, delay.y));
    sequence.AppendCallback([self, level] {
        if (!self || !level) return;
        // With no ball to be had the shot is skipped, but the cannon still waits and hides as
        // usual.
        if (CannonBall* ball = level->GetCannonBall()) {
            const engine::Transform* p = self->Point();
            ball->PlaceAndShoot(p->position().xy(), engine::MathUtil::NormalizeAngle360(p->rotationZ()));
        }
    });
    sequence.AppendInterval(waitForHideTime);
    sequence.Append(engine::Tween::Scale(b, engine::Vec3{0, 0, 0}, ScaleTime));
    sequence.AppendCallback([self] {
        if (self) self->gameObject().SetActive(false);
    });
    sequence.SetLink(&gameObject()).Play();
}

void CannonBall::PlaceAndShoot(engine::Vec2 position, float rotation) {
    // Cleared before the ball is moved, or the trail could draw a streak from its previous place
    // to the muzzle.
    if (auto* trail = trailRenderer.Get()) trail->Clear();
    // Rotation 0 flies straight up, as the unrotated direction is (0, 1).
    Shot(position, rotation, engine::MathUtil::Rotate({0, 1}, rotation) * speed, nullptr);
    // Follows the shot because the shadow is placed from the body's current position.
    PlaceShadow();
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(shakeFactor, ShakeTime);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    General::Common::SoundOneShot::Play(General::Common::SoundType::TankShot, volume, 0);
}

void CannonBall::Hide() {
    if (auto* trail = trailRenderer.Get()) trail->Clear();
    OneButton::CannonBall::Hide();
}

void CannonBall::OnHit(engine::Collider2D& other) {
    // The ball flies on: one ball can put out several characters.
    if (!other.gameObject().CompareTag("Player")) return;
    // The component is looked up on the collider's own object; a tagged object without it is left
    // alone.
    if (auto* c = other.gameObject().GetComponent<Cannoner>()) c->Die();
}

void CannonBall::PlaceShadow() {
    if (auto* s = shadow.Get()) s->SetPosition({Body()->position().xy() + offset, s->position().z});
}

} // namespace Quorrel::Frolix::Games::Cannons
