/*
 * Runs one barrel through turning, sliding, losing rings and sinking. Each playing frame
 * UpdateHandles reads the rigid body's speed, decides whether the barrel slides, turns the deck
 * and stores the direction that the bots aim by. A shot goes out through Barrels::Shot and pushes
 * this body back, which starts the next slide. A hit goes from DestroySection to DestroyRoutine
 * and, for the last ring, on to Dead and SinkRoutine. The routines write ring progress and scale,
 * and UpdateView turns the progress into positions in LateUpdate.
 */
#include "games/onebutton/barrels/Barrel.h"

#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "games/onebutton/barrels/Barrels.h"

namespace Quorrel::Frolix::Games::Barrels {

using engine::Vec2;
using General::Common::SoundOneShot;
using General::Common::SoundType;
namespace M = engine::MathUtil;

// Not a coroutine itself: the game pointer and the empty bonus are set at the call, and the base's
// routine is handed back for the caller to await.
engine::Routine Barrel::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Barrels& game) {
    _game = &game;
    _bonus = BonusKind::None;
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

void Barrel::ResetState() {
    // Collects the avatar's render objects now, so SinkRoutine can move just these to the water
    // layer later.
    _underWaterObjects.clear();
    if (auto* avatar = GetAvatar())
        for (auto* r : avatar->gameObject().GetComponentsInChildren<engine::Renderer>(false))
            _underWaterObjects.emplace_back(&r->gameObject());
    if (topBody) topBody->SetLocalEulerAngles({0, 0, startRotation});
    _sliding = false;
    _rotateMultiplier = engine::Random::Range(0, 2) == 0 ? 1 : -1;
    for (auto& s : sections) {
        if (s.body) s.body->gameObject().SetActive(true);
        if (s.destroyable && s.destroy) s.destroy->gameObject().SetActive(false);
    }
    // A zero step turns nothing but refreshes _direction from the start angle set above, so that
    // angle has to be set first.
    UpdateHandles(0);
}

void Barrel::OnUpdate(float dt) {
    if (!Playing() || _dead) return;
    UpdateHandles(dt);
}

void Barrel::UpdateHandles(float dt) {
    _velocity = rigidBody2D ? rigidBody2D->velocity().Length() : 0;
    if (_shotTimer >= 0) _shotTimer -= dt;
    if (_sliding && _velocity <= slidingCap) _rotateMultiplier = -_rotateMultiplier;
    _sliding = _velocity > slidingCap;
    _direction = Rotate(dt);
}

// While sliding the deck keeps its angle, but the direction is still read back, since the body
// under it may turn.
Vec2 Barrel::Rotate(float dt) {
    if (!topBody) return _direction;
    if (!_sliding) topBody->Rotate(float(_rotateMultiplier) * rotateSpeed * dt);
    return topBody->up();
}

void Barrel::Shot() {
    if (!Playing() || _dead || _sliding || _shotTimer > 0 || !_game) return;
    // Both gates close before anything else happens, without waiting for UpdateHandles to measure
    // the speed, so a second press in the same frame is refused.
    _sliding = true;
    _shotTimer = shotTimer;
    engine::Transform* muzzle = aimPoint ? aimPoint.Get() : Body();
    const Vec2 p = muzzle->position().xy();
    const float q = muzzle->rotationZ();
    const Vec2 u = muzzle->up();
    // The bonus is taken out and cleared before the shot, so one pickup changes one shot, even
    // when a homing shot finds no target and goes out plain.
    const BonusKind held = _bonus;
    _bonus = BonusKind::None;
    _game->Shot(held, p, q, u * shotPower, *this);
    if (auto* wave = waterWaveBody.Get()) {
        wave->SetLocalPosition(engine::Vec3{u * waterWaveDistance, 0});
        wave->SetRotationZ(180 - M::NormalizeAngle360(q));
        wave->gameObject().SetActive(true);
        // Drops the hide timer of the previous shot, which would otherwise switch the new wave off
        // early once shotTimer is set below the 0.4 seconds of HideSplash.
        StopRoutine(_splash);
        _splash = StartRoutine(HideSplash());
    }
    if (rigidBody2D) rigidBody2D->AddForce(-u * pulsePower, engine::ForceMode2D::Impulse);
}

engine::Routine Barrel::HideSplash() {
    co_await engine::Seconds(0.4f);
    if (waterWaveBody) waterWaveBody->gameObject().SetActive(false);
}

// Maps the rings left to the ring that goes: 3 left takes index 1, 2 takes index 2, 1 takes index
// 3. With none left it returns, which covers the time between the third hit and Dead, when _dead
// is still false. The effect shows halfway between the hit and the barrel's centre.
void Barrel::DestroySection(Vec2 position, float rotation) {
    if (_dead) return;
    int ring = 0;
    switch (_activeSection) {
    case 3: ring = 1; break;
    case 2: ring = 2; break;
    case 1: ring = 3; break;
    default: return;
    }
    if (std::size_t(ring) >= sections.size()) return;
    Section& s = sections[std::size_t(ring)];
    if (s.destroyable && s.destroy) {
        const Vec2 at = (position + Body()->position().xy()) * 0.5f;
        s.destroy->Show(at.x, at.y, rotation);
    }
    StartRoutine(DestroyRoutine(ring, ring == 3));
}

engine::Routine Barrel::DestroyRoutine(int ring, bool sinks) {
    // The count drops before the shrinking starts, so a hit during the animation already takes the
    // next ring.
    --_activeSection;
    SoundOneShot::Play(SoundType::BarrelDestroy, engine::Random::Range(0.15f, 0.25f), 0);
    engine::Transform* base = sections.empty() ? nullptr : sections[0].body.Get();
    const engine::Vec3 from = base ? base->localScale() : engine::Vec3::One();
    const engine::Vec3 to = engine::Vec3::One() * sections[std::size_t(ring)].scale;
    float elapsed = 0;
    while (elapsed <= destroyTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        const float e = M::Clamp01(elapsed / destroyTime);
        // Fast at first, then slowing: halfway through the time e is 0.5 and eased 0.75, so the
        // ring's progress is down to 0.25.
        const float eased = e * (2 - e);  // out-quadratic
        sections[std::size_t(ring)].progress = 1 - eased;
        if (base) base->SetLocalScale(from + (to - from) * eased);
    }
    if (base) base->SetLocalScale(to);
    Section& s = sections[std::size_t(ring)];
    s.progress = 0;
    // A disabled section is skipped by UpdateView, so whatever lies above it no longer gets its
    // offset.
    s.enabled = false;
    if (s.body) s.body->gameObject().SetActive(false);
    if (sinks) Dead();
}

// Setting _dead stops the turning, firing, further hits and the depth view, so SinkRoutine scales
// a barrel whose parts are no longer being placed.
void Barrel::Dead() {
    _dead = true;
    if (collider2d) collider2d->SetRadius(0.1f);
    if (_game) _game->Dead(player);
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
    StartRoutine(SinkRoutine());
}

engine::Routine Barrel::SinkRoutine() {
    const int water = engine::LayerMask::NameToLayer("Water");
    for (auto& go : _underWaterObjects)
        if (go && water >= 0) go->SetLayer(water);
    SoundOneShot::Play(SoundType::Splash, engine::Random::Range(0.55f, 0.95f), 0);
    if (waterLineBody) waterLineBody->gameObject().SetActive(false);
    co_await engine::NextFrame();
    engine::Transform* b = Body();
    const engine::Vec3 start = b->localScale();
    float elapsed = 0;
    while (elapsed < underWaterTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // The small addend keeps the division valid for tiny times but can leave t just under 1,
        // hence the exact scale set after the loop.
        const float t = M::Clamp01(elapsed / (underWaterTime + 0.001f));
        b->SetLocalScale(start + (underWaterScale - start) * t);
    }
    b->SetLocalScale(underWaterScale);
    // Under water: drawn dimmer, beneath everything afloat.
    for (auto* r : gameObject().GetComponentsInChildren<engine::Renderer>(false)) {
        r->sortingLayerName = "Default";
        // The same amount comes off each renderer, so the barrel's own parts keep their order
        // among themselves.
        r->sortingOrder -= 40;
        r->color = r->color * engine::Color{0.55f, 0.75f, 0.9f, 0.8f};
    }
    // Set last, so ReadyToEat turns true only once the shrinking and dimming are done.
    _readyToEat = true;
}

void Barrel::LateUpdate() {
    if (_game && _game->IsReady() && !_dead) UpdateView();
}

// Works from one ratio: the distance from the camera's middle over the half height, held to 0..1,
// less a bob of 0 to waveHeight. At 2.5 units out with a half height of 5, the ratio swings
// between 0.35 and 0.5. In the exact middle the direction is zero, so no part is shifted and the
// rings get angle 0.
void Barrel::UpdateView() {
    auto* rig = Framework::CameraFollow::Existing();
    const engine::Transform* rigBody = rig ? rig->Body() : nullptr;
    const float h = rig ? rig->SizeHeight() : 1;
    const Vec2 b = Body()->position().xy();
    const Vec2 c = rigBody ? rigBody->position().xy() : Vec2{};
    const float T = engine::Time::time();
    const float ratio =
        M::Clamp01(Vec2::Distance(b, c) / (h + 0.001f)) - waveHeight * (std::sin(T * waveAmplitude) + 1) / 2;
    const Vec2 dir = OneButton::DirectionTo(c, b);
    const float a = dir == Vec2{} ? 0.f : M::SignedAngle({0, 1}, -dir);
    const auto place = [&](engine::Transform* t, float r) {
        if (t) t->SetPosition({b + dir * r, t->position().z});
    };
    float slide = 0;
    for (auto& s : sections) {
        if (!s.enabled) continue;
        // Offsets add up from the base outward: if the curve gives 0.1 for each of three sections,
        // they stand at 0.1, 0.2 and 0.3, and the deck and cannon build on the last. This relies
        // on the sections being listed from the bottom up.
        const float r = sectionSlideCurve(s.progress * ratio) + slide;
        place(s.body.Get(), r);
        if (s.body) s.body->SetRotationZ(a);
        slide = r;
    }
    place(waterLineBody.Get(), sectionSlideCurve(ratio));
    place(topBody.Get(), topSlideCurve(ratio) + slide);
    place(underTopBody.Get(), underTopSlideCurve(ratio) + slide);
    place(cannonBody.Get(), cannonSlideCurve(ratio) + slide);
    const Vec2 cannonUp = cannonBody ? cannonBody->up() : _direction;
    // Runs from 0 with the cannon pointing outward to the full ratio with it pointing at the
    // middle; sideways at ratio 0.8 it is 0.4. The curves then set each part's local y and height.
    const float k = (1 - Vec2::Dot(dir, cannonUp)) / 2 * ratio;
    for (auto& part : cannonParts) {
        engine::Transform* t = part.body.Get();
        if (!t) continue;
        const engine::Vec3 lp = t->localPosition();
        t->SetLocalPosition({lp.x, part.positionCurve(k), lp.z});
        const engine::Vec3 ls = t->localScale();
        t->SetLocalScale({ls.x, part.heightCurve(k), ls.z});
    }
}

} // namespace Quorrel::Frolix::Games::Barrels
