/*
 * Carries a dart from launch to verdict. Launch hands it to the physics, OnCollisionEnter2D stops
 * it and notes the contact that matters, and Judge, called from both update hooks, passes that
 * contact to Pass. Pass settles the dart as stuck or failed and reports it to the level, which
 * reacts by loading the next dart or putting the seat out.
 */
#include "games/onebutton/darts/DartsPieces.h"

#include "core/audio/SoundOneShot.h"
#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "games/onebutton/darts/Darts.h"

namespace Quorrel::Frolix::Games::Darts {

using General::Common::SoundOneShot;
using General::Common::SoundType;

void Dart::Launch() {
    _launched = true;
    if (auto* rb = rigidBody.Get()) {
        // The body must be dynamic before the push, since forces do not move a kinematic one.
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        rb->AddForce(Body()->up() * shootForce, engine::ForceMode2D::Force);
    }
}

// A dart waiting at its thrower is not in play yet: only a thrown one is judged.
void Dart::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Collider2D* other = collision.collider;
    if (!_launched || _passed || !other) return;
    if (!_contact) {
        _contact = other;
        if (auto* rb = rigidBody.Get()) {
            rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
            rb->SetVelocity({});
            rb->SetAngularVelocity(0);
        }
    } else if (_contact->gameObject().CompareTag("Finish") && !other->gameObject().CompareTag("Finish")) {
        // Trunk first and a stuck dart second ends as a miss, just as the reverse order does; a
        // noted miss is not replaced.
        _contact = other;
    }
}

void Dart::Judge() {
    if (_passed || !_contact) return;
    engine::Collider2D* other = _contact.Get();
    _contact = nullptr;
    if (other) Pass(*other);
}

void Dart::Pass(engine::Collider2D& other) {
    if (_passed) return;
    // Set before anything is reported, so one dart cannot score or fail twice.
    _passed = true;
    if (auto* rb = rigidBody.Get()) {
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    auto* level = dynamic_cast<Darts*>(Level::Existing());
    if (other.gameObject().CompareTag("Finish")) {
        _stuck = true;
        // Keeping the world pose leaves the dart where it struck, and as a child it then turns
        // with the trunk.
        transform().SetParent(&other.transform(), true);
        if (level) level->PassDart(player, true);
        SoundOneShot::Play(SoundType::TapHex, engine::Random::Range(0.15f, 0.3f), 0);
        return;
    }
    // With its collider off, a failed dart no longer stands in the way of later throws.
    if (auto* c = polygonCollider.Get()) c->SetEnabled(false);
    engine::Transform* b = Body();
    engine::Tween::Scale(b, 0.45f, 0.5f).SetEase(engine::Ease::OutBack).Play();
    engine::Tween::ShakeRotation(b, 0.5f, {0, 0, 180}, 2, true).Play();
    if (auto* s = sprite.Get()) s->sortingOrder -= 1;
    if (level) level->PassDart(player, false);
    SoundOneShot::Play(SoundType::Bad, engine::Random::Range(0.2f, 0.35f), 0);
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
}

} // namespace Quorrel::Frolix::Games::Darts
