/*
 * Flies a boomerang up and back with a few flags shared by the physics step and the frame step.
 * Throw launches it; the physics step then holds its speed, turns it at the top height and, at the
 * bottom, stops it and raises _isWantReturn. The next frame step sees that flag and puts it in the
 * hand. Init must come first, since it fixes both heights. Taps and the bot's ray checks share the
 * same Throw.
 */
#include "games/onebutton/boomerangs/Boomerang.h"

#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "games/onebutton/boomerangs/Worm.h"

namespace Quorrel::Frolix::Games::Boomerangs {

using engine::Vec2;

namespace {

// Positive degrees turn counter-clockwise, so (0, 1) turned by 5 becomes about (-0.087, 0.996), a
// lean to the left.
Vec2 Turned(Vec2 v, float degrees) {
    const float a = degrees * float(M_PI) / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

engine::Routine Boomerang::Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Vec2 position, bool isAi) {
    gameObject().SetActive(true);
    _isAi = isAi;
    if (isAi) _nextCheckTarget = engine::Random::Range(aiCheckTarget.x, aiCheckTarget.y);
    Body()->SetPosition({position.x, position.y, 0});
    _isThrown = _isReturning = _isWantReturn = false;
    ToHand();
    // The flight heights are read after the body is placed and stay fixed until the next Init: a
    // bottom of -4 with maxDistance 14 turns the flight at 10.
    _bottomCup = startPoint ? startPoint->position().y : Body()->position().y;
    _topCup = _bottomCup + maxDistance;
    return ArenaPawn::Init(std::move(playerId), std::move(joystick));
}

void Boomerang::ToHand() {
    auto* b = boomerangBody.Get();
    auto* idle = idlePoint.Get();
    if (!b || !idle) return;
    b->SetPosition(idle->position());
    b->SetRotationZ(idle->rotationZ());
    // The rigid body gets the same pose as the transform, and its velocities are cleared so that
    // the boomerang does not drift out of the hand.
    if (auto* rb = boomerangRigidbody2D.Get()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetPosition(idle->position().xy());
        rb->SetRotation(idle->rotationZ());
    }
}

void Boomerang::Throw(bool isAi) {
    if (_isThrown) return;
    _destroyCounter = 0;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) {
            animator->SetFloat("PunchSpeed", 3);
            animator->SetTrigger("Punch");
        }
    General::Common::SoundOneShot::Play(General::Common::SoundType::Jump, 1);
    if (!isAi) General::Common::VibrationManager::Play(General::Common::VibrationType::Tap);
    const engine::Vec3 p = startPoint ? startPoint->position() : Body()->position();
    _particlesSpawnPoint = p;
    _isReturning = false;
    _isThrown = true;
    const float angle = startPoint ? startPoint->rotationZ() : 0;
    if (auto* b = boomerangBody.Get()) {
        b->SetPosition(p);
        b->SetRotationZ(angle);
    }
    if (auto* rb = boomerangRigidbody2D.Get()) {
        rb->SetPosition(p.xy());
        rb->SetRotation(angle);
        rb->SetVelocity(direction * throwSpeed);
        rb->SetAngularVelocity(rotationSpeed);
    }
}

void Boomerang::MoveControl(float) {
    auto* rb = boomerangRigidbody2D.Get();
    if (!_isThrown || !rb) return;
    const float y = rb->position().y;
    if (!_isReturning) {
        // Velocity is set anew in each step, so drag or a knock cannot slow the flight for long.
        // With the defaults, 14 units at 15 per second take about 0.93 s each way.
        rb->SetVelocity(direction * throwSpeed);
        rb->SetAngularVelocity(rotationSpeed);
        if (y >= _topCup) _isReturning = true;
    } else {
        rb->SetVelocity(direction * -returnSpeed);
        rb->SetAngularVelocity(rotationSpeed);
        if (y <= _bottomCup) {
            rb->SetVelocity({0, 0});
            rb->SetAngularVelocity(0);
            _isThrown = false;
            _isWantReturn = true;
        }
    }
}

void Boomerang::OnUpdate(float deltaTime) {
    ParticlesControl();
    // This comes before AILogic: a ToHand run after a bot's Throw in the same frame would stop the
    // new flight.
    if (_isWantReturn) {
        ToHand();
        _isWantReturn = false;
    }
    if (_isAi && Playing()) AILogic(deltaTime);
}

void Boomerang::ParticlesControl() {
    auto* b = boomerangBody.Get();
    auto* trail = boomerangParticleSystem.Get();
    if (!_isThrown || !b || !trail) return;
    const engine::Vec3 at = b->position();
    // Spacing goes by distance, with at most one particle a frame: at 15 units and 30 frames per
    // second they lie 0.5 apart, not 0.25.
    if ((at - _particlesSpawnPoint).Length() <= boomerangSpawnParticlesDistance) return;
    // The trail system sits in the world; the particle is born where the boomerang is, turned as it is.
    trail->transform().SetPosition(at);
    trail->main.startRotation = engine::MinMaxFloat{-b->rotationZ()};
    trail->Emit(1);
    _particlesSpawnPoint = at;
}

bool Boomerang::AIShootRay(Vec2 rayStartPosition, Vec2 rayDirection, bool, engine::Collider2D*& hitCollider2D) const {
    const auto hit = engine::Physics2D::Raycast(rayStartPosition, rayDirection, aiRayDistance, aiWormsLayer);
    hitCollider2D = hit.collider;
    return hit.collider != nullptr;
}

// Only the ray's first collider counts, so anything nearer on those layers hides a worm behind it.
// A worm crawling away from the column is ignored.
bool Boomerang::SeesWormComing(Vec2 from, float angle, LineDirection toward) const {
    engine::Collider2D* hit = nullptr;
    if (!AIShootRay(from, Turned(direction, angle), angle > 0, hit)) return false;
    if (!hit->gameObject().CompareTag("Obstacle")) return false;
    const Worm* worm = hit->gameObject().GetComponentInParent<Worm>();
    return worm && worm->Direction() == toward;
}

void Boomerang::AILogic(float deltaTime) {
    // The countdown stands still in flight, so the wait drawn after a throw starts to run only
    // once the boomerang is back.
    if (_isThrown) return;
    _nextCheckTarget -= deltaTime;
    if (_nextCheckTarget > 0) return;
    const Vec2 from = startPoint ? startPoint->position().xy() : Body()->position().xy();
    // The left ray sees worms crawling right, toward the column; the right ray those crawling left.
    if (SeesWormComing(from, aiAngleOffset, LineDirection::Right) || SeesWormComing(from, -aiAngleOffset, LineDirection::Left))
        Throw(true);
    _nextCheckTarget = engine::Random::Range(aiCheckTarget.x, aiCheckTarget.y);
}

void Boomerang::DestroyBall() {
    // Throw resets this count, so the first hit of each throw passes 1 to HitVoice.
    ++_destroyCounter;
    const int r = engine::Random::Range(0, 100);
    if (const auto voice = HitVoice(_destroyCounter, r)) {
        const bool mayDay = *voice == General::Common::SoundType::VoiceMayDay;
        General::Common::SoundOneShot::Play(*voice, mayDay ? engine::Random::Range(0.25f, 0.75f)
                                                           : engine::Random::Range(0.55f, 0.95f));
    }
}

} // namespace Quorrel::Frolix::Games::Boomerangs
