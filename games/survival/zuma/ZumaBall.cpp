/*
 * Takes a shot from the holder through its flight and back, reusing the same ball each time. Fire
 * makes it a free body, and the first contact that counts either passes its colour, point and
 * velocity to the chain through zumaLines or shows a burst. Both ways end in ReturnToFrog and then
 * in the callback given to Fire.
 */
#include "games/survival/zuma/ZumaBall.h"

#include <algorithm>

#include "core/Global.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/survival/zuma/ZumaLines.h"

namespace Quorrel::Frolix::Games::Zuma {

using General::Common::SoundType;

// A ball without a rigid body counts as kinematic, so its parent alone decides; Fire clears that
// parent, which is what marks the ball as flying.
bool ZumaBall::IsReady() const {
    const auto* rb = rigidBody2D.Get();
    return (!rb || rb->isKinematic()) && Body()->parent() != nullptr;
}

void ZumaBall::Fire(engine::Vec2 velocity, std::function<void()> destroy) {
    engine::Transform* t = Body();
    // The position is read while the ball still hangs in the holder, and the body is set to it so
    // that the flight starts exactly there.
    const engine::Vec3 at = t->position();
    t->SetParent(nullptr, true);
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetKinematic(false);
        rb->SetPosition({at.x, at.y});
        rb->SetVelocity(velocity);
    }
    if (auto* c = circleCollider2D.Get()) c->SetEnabled(true);
    _destroy = std::move(destroy);
}

void ZumaBall::SetColor(int colorIndex) {
    _colorIndex = colorIndex;
    if (auto* sprite = spriteRenderer.Get())
        sprite->color = General::Enums::Global::colors[std::size_t(std::clamp(colorIndex, 0, 3))];
}

void ZumaBall::ReturnToFrog() {
    if (auto* c = circleCollider2D.Get()) c->SetEnabled(false);
    engine::Transform* holder = parent.Get();
    if (auto* rb = rigidBody2D.Get()) {
        // The body is made kinematic and stopped before the transform goes back under the holder,
        // so no leftover speed carries the ball out of the frog.
        rb->SetKinematic(true);
        rb->SetVelocity({});
        if (holder) rb->SetPosition({holder->position().x, holder->position().y});
    }
    engine::Transform* t = Body();
    if (holder) t->SetParent(holder, false);
    t->SetLocalPosition({});
    t->SetLocalEulerAngles({});
    if (auto* s = shadow.Get()) s->SetLocalPosition({});
}

void ZumaBall::Update() {
    // The shadow is placed in world space only in flight; in the holder it stays at the local zero
    // that ReturnToFrog gave it.
    if (auto* rb = rigidBody2D.Get(); rb && !rb->isKinematic())
        if (auto* s = shadow.Get()) s->SetPosition(Body()->position() + shadowOffset);
}

void ZumaBall::OnTriggerEnter2D(engine::Collider2D& other) {
    // A ball in the holder ignores contacts, which also keeps a second contact after the return
    // from counting again; objects tagged Finish are flown through.
    if (IsReady() || other.gameObject().CompareTag("Finish")) return;
    const engine::Vec3 at = Body()->position();
    auto* lines = zumaLines.Get();
    const auto play = [lines](SoundType type, float volume, float delay) {
        if (lines) lines->Play(type, volume, delay);
    };
    const auto* proxy = other.gameObject().CompareTag("Ball") ? other.gameObject().GetComponent<LineBall>() : nullptr;
    // A ball of a chain whose game is over takes no more shots, so hitting it bursts the shot like
    // any other obstacle.
    if (proxy && !proxy->GameOver()) {
        // The velocity has to be read before ReturnToFrog sets it to zero, as the chain takes the
        // new ball's first heading from it.
        const engine::Vec2 velocity = rigidBody2D ? rigidBody2D->velocity() : engine::Vec2{};
        if (lines) lines->InsertBall(proxy->Player(), _colorIndex, proxy->Index(), {at.x, at.y}, velocity);
        ReturnToFrog();
        play(SoundType::Tap, 1, 0);
        // Draws run from 0 to 99, so 51 to 99 speak: 49 in 100 hits on another seat's chain.
        if (proxy->Player() != player && engine::Random::Range(0, 100) > VoiceAbove)
            play(SoundType::VoiceOh, engine::Random::Range(0.55f, 0.85f), 0.25f);
    } else {
        if (lines) lines->ShowDestroyEffect({at.x, at.y}, _colorIndex, true);
        ReturnToFrog();
        play(SoundType::TapHex, engine::Random::Range(0.25f, 0.35f), 0);
        if (other.gameObject().CompareTag("Player") && engine::Random::Range(0, 100) > VoiceAbove)
            play(SoundType::VoiceBeCareful, engine::Random::Range(0.45f, 0.85f), 0);
    }
    // This runs last, when the ball is already back, so the callback may fire it again.
    if (_destroy) _destroy();
}

} // namespace Quorrel::Frolix::Games::Zuma
