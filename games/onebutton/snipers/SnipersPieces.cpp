/*
 * Takes a ball from launch to reuse and animates the effects. Shot places the ball and works out
 * its flight time, Update advances the flight and shows height as scale, and Explosion looks at
 * what lies under the landing point to start either ExplosionAsync or UnderWaterAsync. Both
 * routines clear _isActive at their end, which is what the level's pool reads as free.
 */
#include "games/onebutton/snipers/SnipersPieces.h"

#include <algorithm>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "games/onebutton/snipers/Cannon.h"

namespace Quorrel::Frolix::Games::Snipers {

using General::Common::SoundOneShot;
using General::Common::SoundType;

bool Island::IsActive() const {
    const Cannon* c = cannon.Get();
    // Die switches the cannon's object off, so the island of a destroyed cannon passes on no more
    // damage.
    return c && c->gameObject().activeSelf();
}

void Ball::Init() {
    _isActive = false;
    _underWatering = false;
    _explosion = false;
    SetAlwaysTop(false);
    if (splashGo) splashGo->SetActive(false);
    if (explosionGo) explosionGo->SetActive(false);
}

void Ball::Shot(Players player, engine::Transform& aim, float speed, float distance, float height,
                std::function<void()> onExplosion) {
    _player = player;
    _onExplosion = std::move(onExplosion);
    SetAlwaysTop(false);
    // A ball that sank last time comes back shrunk to almost nothing with its water sprite on, so
    // both are reset.
    if (underWaterBody) underWaterBody->SetLocalScale(engine::Vec3::One());
    if (underWaterRenderer) underWaterRenderer->SetEnabled(false);
    engine::Transform* b = Body();
    const engine::Vec3 at = aim.position();
    b->SetPosition({at.x, at.y, b->position().z});
    b->SetRotationZ(aim.rotationZ());
    // The rigid body is moved along with the transform, because Explosion prefers its position as
    // the landing point.
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(at.xy());
        rb->SetRotation(aim.rotationZ());
    }
    if (mainRenderer) mainRenderer->SetEnabled(true);
    if (splashGo) splashGo->SetActive(false);
    if (explosionGo) explosionGo->SetActive(false);
    gameObject().SetActive(true);
    _isActive = true;
    _underWatering = false;
    _explosion = false;
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity(aim.up() * speed);
    _time = 0;
    // A distance of 40 at speed 10 gives about 4 seconds. The small addend avoids a division by
    // zero at speed 0.
    _endTime = distance / (speed + 0.001f);
    _height = height;
}

void Ball::Update() {
    if (!_isActive || _underWatering || _explosion) return;
    _time += engine::Time::deltaTime();
    const float t = _time / (_endTime + 0.001f);
    const float h = heightCurve(t) * _height;
    // At a curve value of 1 and a height of 2 the ball is drawn at three times initScale.
    Body()->SetLocalScale(initScale * (1 + h));
    // The ball goes on top only while rising and comes back only while falling, each at its own
    // height, so it cannot flicker between layers. A weak shot that stays under sortLineUpHeight
    // never changes layer.
    if (t < 0.5f) {
        if (!_alwaysTop && h > sortLineUpHeight) SetAlwaysTop(true);
    } else if (t > 0.5f && _alwaysTop && h < sortLineDownHeight) {
        SetAlwaysTop(false);
    }
    if (t >= 1) Explosion();
}

void Ball::SetAlwaysTop(bool alwaysTop) {
    _alwaysTop = alwaysTop;
    for (std::size_t i = 0; i < sortedRenderers.size(); ++i)
        if (auto* r = sortedRenderers[i].Get()) {
            r->sortingLayerName = alwaysTop ? "Upper Character" : "Middle Character";
            // Each later entry sorts one step below the one before, so the list runs from front to
            // back.
            r->sortingOrder = (alwaysTop ? 1000 : 10) - int(i);
        }
}

void Ball::Stop() {
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
}

void Ball::Explosion() {
    // Set first, so Update cannot land the same ball again while its routine is still playing.
    _explosion = true;
    const engine::Vec2 at = rigidBody2D ? rigidBody2D->position() : Body()->position().xy();
    Stop();
    engine::Collider2D* ground = engine::Physics2D::OverlapPoint(at);
    if (ground && ground->gameObject().CompareTag("Road")) {
        // Ground without a standing cannon still gets the explosion, just no damage.
        if (auto* island = ground->gameObject().GetComponent<Island>(); island && island->IsActive())
            island->GetCannon()->Damage(_player, at);
        StartRoutine(ExplosionAsync());
        // Only a landing on ground reports back to the shooter's callback; the water branch leaves
        // it uncalled.
        if (_onExplosion) _onExplosion();
        return;
    }
    StartRoutine(UnderWaterAsync());
    SoundOneShot::Play(SoundType::Splash, engine::Random::Range(0.25f, 0.45f), 0);
    if (engine::Random::Range(0, 100) > 95) SoundOneShot::Play(SoundType::VoiceOh, engine::Random::Range(0.55f, 0.95f), 0);
}

engine::Routine Ball::ExplosionAsync() {
    if (explosionGo) explosionGo->SetActive(true);
    if (mainRenderer) mainRenderer->SetEnabled(false);
    Stop();
    // The explosion stays visible for splashDuration, the same setting the splash uses.
    co_await engine::Seconds(splashDuration);
    if (explosionGo) explosionGo->SetActive(false);
    _isActive = false;
    gameObject().SetActive(false);
}

engine::Routine Ball::UnderWaterAsync() {
    _underWatering = true;
    if (splashGo) splashGo->SetActive(true);
    if (mainRenderer) mainRenderer->SetEnabled(false);
    if (underWaterRenderer) underWaterRenderer->SetEnabled(true);
    Stop();
    float elapsed = 0;
    while (elapsed <= underWaterDuration) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // Size and opacity fall together: 0.25 seconds into a 0.5 second sinking, both are at
        // about half.
        const float k = std::clamp(elapsed / (underWaterDuration + 0.001f), 0.f, 1.f);
        if (underWaterBody) underWaterBody->SetLocalScale(engine::Vec3::One() * (1 - k));
        if (auto* r = underWaterRenderer.Get()) r->color.a = 1 - k;
    }
    // The splash outlasts the sinking, so with the defaults the ball is free again after about 2
    // seconds.
    co_await engine::Seconds(splashDuration);
    if (splashGo) splashGo->SetActive(false);
    _isActive = false;
    _underWatering = false;
    gameObject().SetActive(false);
}

void PopEffect::Update() {
    auto* t = look.Get();
    if (!t) return;
    _age += engine::Time::deltaTime();
    const float k = popTime > 0 ? std::min(_age / popTime, 1.f) : 1.f;
    // The look grows to full size in the first quarter of popTime and shrinks to nothing over the
    // rest: with 0.4, 0.1 seconds up and 0.3 down. A popTime of 0 keeps it at zero size.
    const float s = k < 0.25f ? k / 0.25f : 1 - (k - 0.25f) / 0.75f;
    t->SetLocalScale({s, s, 1});
}

void ShotEffect::Show(engine::Vec3 position, engine::Vec3 eulerAngles) {
    // The base Show is given only the z angle, so the full rotation has to be set after it.
    TimedEffect::Show(position.x, position.y, eulerAngles.z);
    // The tilt about x and y reads as the flash thrown up by a strong shot.
    (body ? body.Get() : &transform())->SetEulerAngles(eulerAngles);
}

} // namespace Quorrel::Frolix::Games::Snipers
