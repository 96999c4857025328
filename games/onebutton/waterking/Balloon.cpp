/*
 * Runs one ring through a cycle of launch, steering and knock-out. OnFixedUpdate counts down the
 * launch, which sends the ring into the "Finish" trigger, and only there does the button steer it.
 * Leaving the trigger, or running out of time outside it, calls Die, which reports to the level
 * and starts a tween sequence that sinks the ring, hides it and ends in Respawn, where the launch
 * is armed again.
 */
#include "games/onebutton/waterking/Balloon.h"

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/Tween.h"
#include "games/onebutton/waterking/WaterKing.h"

namespace Quorrel::Frolix::Games::WaterKing {

using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {

float VoiceVolume() { return engine::Random::Range(0.55f, 0.95f); }

} // namespace

void Balloon::Awake() {
    _lastTouched = player;
    PlaceReflection();
}

void Balloon::PlaceAvatar(Avatar& avatar) {
    if (auto* b = avatar.Body()) b->SetLocalScale(playerScale);
}

// The renderer list is rebuilt from nothing, so repeated resets add no duplicates; it must hold
// the current avatar's sprites for Tint to reach them.
void Balloon::ResetState() {
    _renderers.clear();
    if (auto* avatar = GetAvatar(); avatar && avatar->Body())
        for (auto* r : avatar->Body()->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            _renderers.emplace_back(r);
    if (goRenderer) _renderers.push_back(goRenderer);
    _turn = engine::Random::Range(0, 10) % 2 == 1 ? 1.f : -1.f;
    PlaceReflection();
    _lastTouched = player;
}

void Balloon::PlaceReflection() {
    auto* r = reflection.Get();
    if (!r) return;
    r->SetPosition(Body()->position() + offset);
    r->SetRotationZ(Body()->rotationZ());
}

void Balloon::OnFixedUpdate(float dt) {
    PlaceReflection();
    // The states rank by early return: a pending launch halts the outside timer and the steering,
    // and being outside or freshly bumped halts the steering. A button pressed meanwhile stays in
    // _moving and takes effect once steering is reached.
    if (_push) {
        _pushDelay -= dt;
        if (_pushDelay <= 0) {
            _push = false;
            Push();
        }
        return;
    }
    auto* rb = rigidBody.Get();
    if (!rb) return;
    if (!_inCircle) {
        _deadTimer -= dt;
        if (_deadTimer <= 0) Die();
        return;
    }
    if (_pushed) {
        if (rb->velocity().Length() >= pushedTroubleshoot) return;
        _pushed = false;
    }
    if (!_moving) {
        rb->SetAngularVelocity(rotateForce * _turn);
        return;
    }
    rb->SetAngularVelocity(0);
    rb->AddForce(Body()->up() * (moveForce * dt), engine::ForceMode2D::Force);
}

void Balloon::Push() {
    if (auto* rb = rigidBody.Get()) rb->AddForce(Body()->up() * (pushForce * 3), engine::ForceMode2D::Impulse);
    SoundOneShot::Play(SoundType::Flip, 0.2f, 0);
}

void Balloon::Stop() {
    if (auto* rb = rigidBody.Get()) rb->SetAngularVelocity(0);
}

void Balloon::EnterTrigger(engine::Collider2D& other) {
    if (other.gameObject().CompareTag("Finish")) _inCircle = true;
}

void Balloon::ExitTrigger(engine::Collider2D& other) {
    // A ring that has not entered yet, or whose exit was already handled, is ignored, so one visit
    // ends in one knock-out.
    if (!other.gameObject().CompareTag("Finish") || !_inCircle) return;
    _inCircle = false;
    Die();
}

void Balloon::Bump(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SoundOneShot::Play(SoundType::Pop, 0.1f, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Tap);
    // The other body leads back to its ring through BalloonContacts. The last rival to bump keeps
    // the credit until the next bump, knock-out or reset, however long ago the contact was.
    if (auto* contacts = other.gameObject().GetComponent<BalloonContacts>(); contacts && contacts->balloon)
        _lastTouched = contacts->balloon->player;
    _pushed = true;
}

void Balloon::Die() {
    // The report must come before _lastTouched goes back to the ring's own seat, or every
    // knock-out would look self-inflicted.
    if (auto* level = WaterKing::Running()) level->Dead(player, _lastTouched, _lastTouched == player);
    _deadTimer = OutsideSeconds;
    _lastTouched = player;
    _sinking = true;
    SoundOneShot::Play(SoundType::VoiceNo, VoiceVolume(), 0);
    // Ends what still runs on this object before the new sequence takes it as target, so an older
    // one can't respawn the ring midway.
    engine::Tween::KillAll(&gameObject());
    engine::Ref<Balloon> self(this);
    auto sequence = engine::Tween::NewSequence();
    sequence.Insert(0, engine::Tween::Scale(Body(), 0.45f, 0.25f));
    sequence.InsertCallback(SinkAt, [self] {
        if (!self) return;
        // On the "Water" layer the ring drops out of the bots' ray, whose mask holds just
        // "Default"; Respawn puts it back.
        const int water = engine::LayerMask::NameToLayer("Water");
        if (auto* ring = self->go.Get()) self->SetGameLayerRecursive(*ring, water);
        self->Tint({0.99f, 0.99f, 0.99f, 1});
        SoundOneShot::Play(SoundType::Splash, VoiceVolume(), 0);
        if (auto* rb = self->rigidBody.Get()) rb->SetAngularVelocity(0);
        if (auto* c = self->circle.Get()) c->SetEnabled(false);
    });
    sequence.InsertCallback(GoneAt, [self] {
        if (!self) return;
        self->Body()->gameObject().SetActive(false);
        if (auto* r = self->reflection.Get()) r->gameObject().SetActive(false);
    });
    sequence.InsertCallback(BackAt, [self] {
        if (self) self->Respawn();
    });
    sequence.SetLink(&gameObject()).SetTarget(&gameObject());
}

void Balloon::Respawn() {
    engine::Transform* b = Body();
    b->gameObject().SetActive(true);
    if (auto* r = reflection.Get()) r->gameObject().SetActive(true);
    const int ground = engine::LayerMask::NameToLayer("Default");
    if (auto* ring = go.Get()) SetGameLayerRecursive(*ring, ground);
    Tint(engine::Color::White());
    if (auto* c = circle.Get()) c->SetEnabled(true);
    // Local zero is the start pose, as the scene hangs the body under a root placed there; the
    // scale undoes the shrink to 0.45.
    b->SetLocalPosition({0, 0, 0});
    b->SetLocalEulerAngles({0, 0, 0});
    b->SetLocalScale({1, 1, 1});
    // The body keeps its motion through the deactivation: the ring comes back at rest.
    if (auto* rb = rigidBody.Get()) {
        rb->SetPosition(b->position().xy());
        rb->SetRotation(b->rotationZ());
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    _push = true;
    _pushed = false;
    // With the return at 1.75 s and this wait of 1 s, the launch comes about 2.75 s after the
    // knock-out.
    _pushDelay = RespawnLaunchDelay;
    _sinking = false;
    if (auto* avatar = GetAvatar()) {
        if (auto* animator = avatar->GetAnimator()) animator->SetBool("Sit", true);
        avatar->Teleport();
    }
    PlaceReflection();
}

void Balloon::Tint(engine::Color color) {
    for (auto& r : _renderers)
        if (auto* renderer = r.Get()) renderer->color = color;
}

void Balloon::SetGameLayerRecursive(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    const auto* skip = reflection.Get();
    for (int i = 0; i < object.transform().childCount(); ++i) {
        engine::Transform* child = object.transform().GetChild(i);
        if (!child || child == skip) continue;
        SetGameLayerRecursive(child->gameObject(), layer);
    }
}

// Physics calls arrive on the body's object, while the scene puts Balloon on its parent, so these
// handlers pass them on.
void BalloonContacts::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* b = balloon.Get()) b->EnterTrigger(other);
}

void BalloonContacts::OnTriggerExit2D(engine::Collider2D& other) {
    if (auto* b = balloon.Get()) b->ExitTrigger(other);
}

void BalloonContacts::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (auto* b = balloon.Get(); b && collision.collider) b->Bump(*collision.collider);
}

} // namespace Quorrel::Frolix::Games::WaterKing
