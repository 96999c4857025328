/*
 * Drives a wagon round a ring centred on the origin and handles its shots, bumps, sizes and wreck.
 * OnFixedUpdate steps the ring angle and hands it to PlaceOnRing, while OnUpdate reloads balls and
 * carries the shadows along. Shot passes the newest stored pickup to FireAt and then reverses the
 * run; trigger contacts reverse both wagons through Bump. These paths share _clockwise, and _dead
 * ends the running, reloading, firing and bumping once Die has run. Until Init supplies the game,
 * Shot does nothing.
 */
#include "games/onebutton/wagons/Wagon.h"

#include <cmath>
#include <optional>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/wagons/Wagons.h"

namespace Quorrel::Frolix::Games::Wagons {

using engine::Vec2;
using General::Common::SoundOneShot;
using General::Common::SoundType;
namespace M = engine::MathUtil;

namespace {
constexpr float Rad2Deg = 180.f / float(M_PI);

// Facing the origin from a point of the ring: the up direction points at the centre.
float FacingCentre(Vec2 p) { return std::atan2(-p.y, -p.x) * Rad2Deg - 90; }

float StartAngle(Players colour) {
    switch (colour) {
    case Players::Blue: return 315;
    case Players::Green: return 225;
    case Players::Red: return 135;
    case Players::Pink: return 45;
    default: return 0;
    }
}
} // namespace

engine::Routine Wagon::Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Wagons& game,
                            UI::BallImages* ballImages) {
    // Init is not itself a coroutine: both fields are set at the call, before the base's routine
    // is handed back. _game is a plain pointer, so the game must outlive the wagon.
    _game = &game;
    _ballImages = ballImages;
    return ArenaPawn::Init(std::move(playerId), std::move(joystick));
}

void Wagon::ResetState() {
    _dead = false;
    _touched = false;
    _stepInsideCount = 0;
    _activeBonuses.clear();
    _currentBalls = ballCap;
    _reloadTimer = 0;
    if (rigidBody2D) _angle = std::atan2(rigidBody2D->position().y, rigidBody2D->position().x);
    PlaceShadows();
    _clockwise = engine::Random::Range(0, 10) % 2 == 0;
    // Flips the value just drawn, which leaves the choice random, and starts the smoke that
    // matches it.
    ChangeDirection();
    ApplySize(Size::Medium, true);
    if (auto* row = _ballImages.Get()) row->SetCount(_currentBalls, 0);
}

void Wagon::PlaceShadows() {
    for (auto& s : shadowBodies)
        if (auto* t = s.Get(); t && t->parent()) t->SetPosition(t->parent()->position() + shadowOffset);
}

void Wagon::PlaceOnRing(float a) {
    _angle = a;
    const Vec2 p{radius * std::cos(a), radius * std::sin(a)};
    if (auto* rb = rigidBody2D.Get()) {
        rb->MovePosition(p);
        rb->MoveRotation(FacingCentre(p));
    } else {
        Body()->SetPosition({p, Body()->position().z});
        Body()->SetRotationZ(FacingCentre(p));
    }
}

void Wagon::OnFixedUpdate(float dt) {
    if (!Playing() || _dead || radius <= 0) return;
    // The angle is read back from the actual position, not from _angle. Arc length over radius
    // gives radians: 3 units a second for 0.02 s on a ring of 6.6 is about 0.0091.
    const Vec2 at = rigidBody2D ? rigidBody2D->position() : Body()->position().xy();
    const float s = speed * dt / radius;
    const float a = std::atan2(at.y, at.x);
    PlaceOnRing(_clockwise ? a - s : a + s);
}

void Wagon::OnUpdate(float dt) {
    if (!Playing() || _dead) return;
    // The timer runs below the cap and a shot doesn't restart it: two quick shots from a full
    // wagon bring the balls back after about one and two seconds.
    if (_currentBalls < ballCap) {
        _reloadTimer += dt;
        if (_reloadTimer >= ballsRenewTime) {
            ++_currentBalls;
            _reloadTimer = 0;
            if (auto* row = _ballImages.Get()) row->SetCount(_currentBalls, 0.15f);
        }
    }
    PlaceShadows();
}

void Wagon::Shot() {
    // A wrecked wagon neither fires nor turns, whatever its hidden joystick still passes on.
    if (_dead || _currentBalls <= 0 || !Playing() || !_game) return;
    engine::Transform* muzzle = aimPoint ? aimPoint.Get() : Body();
    const Vec2 p = muzzle->position().xy();
    const float q = muzzle->rotationZ();
    const Vec2 v = muzzle->up() * shotPower;
    if (auto* particle = shotParticle.Get()) particle->Play();
    BonusKind kind = BonusKind::None;
    // The pickup leaves the stack before firing, and one ball is paid for whatever is fired, a
    // triple fan included.
    if (!_activeBonuses.empty()) {
        kind = _activeBonuses.back();
        _activeBonuses.pop_back();
    }
    FireAt(kind, p, q, v);
    --_currentBalls;
    if (auto* row = _ballImages.Get()) row->SetCount(_currentBalls, 0.15f);
    _game->ShotEffect();
    ChangeDirection();
}

void Wagon::FireAt(BonusKind kind, Vec2 p, float q, Vec2 v) {
    const auto plain = [&](float turn, Vec2 velocity) {
        if (auto* ball = _game->GetCannonBall()) ball->Shot(player, p, q + turn, velocity);
    };
    if (kind == BonusKind::Aim) {
        // One entry per seat, empty for the shooter, the dead and seats without a wagon, so the
        // index ChooseAimTarget returns still fits Players().
        std::vector<std::optional<Vec2>> candidates;
        for (const auto& seat : _game->Players()) {
            const Wagon* other = seat.Pawn();
            if (seat.player == player || seat.dead || !other) candidates.emplace_back();
            else candidates.emplace_back(other->Body()->position().xy());
        }
        const int target = OneButton::ChooseAimTarget(v, Body()->position().xy(), candidates, aimAngle);
        Wagon* aimed = target >= 0 ? _game->Players()[std::size_t(target)].Pawn() : nullptr;
        if (auto* ball = aimed ? _game->GetAimCannonBall() : nullptr) ball->Shot(player, p, q, v, *aimed);
        else plain(0, v);  // no rival in the cone: a plain ball, the pickup spent all the same
    } else if (kind == BonusKind::Triple) {
        for (const auto& fan : OneButton::TripleFan(tripleAngle))
            plain(fan.bodyTurn, M::Rotate(v, fan.velocityTurn));
    } else {
        plain(0, v);
    }
}

void Wagon::ChangeDirection() {
    _clockwise = !_clockwise;
    for (auto& l : particlesLeft)
        if (auto* ps = l.Get()) _clockwise ? ps->Stop() : ps->Play();
    for (auto& r : particlesRight)
        if (auto* ps = r.Get()) _clockwise ? ps->Play() : ps->Stop();
}

void Wagon::ApplyBonus(BonusKind type) {
    // Size pickups act at once and stop at the smallest and largest size; the casts count on
    // Small, Medium and Large having consecutive values. Shot pickups wait on the stack.
    switch (type) {
    case BonusKind::UpSize:
        if (_currentSize != Size::Large) ApplySize(Size(int(_currentSize) + 1), false);
        break;
    case BonusKind::DownSize:
        if (_currentSize != Size::Small) ApplySize(Size(int(_currentSize) - 1), false);
        break;
    case BonusKind::None: break;
    default: _activeBonuses.push_back(type); break;
    }
}

void Wagon::ApplySize(Size size, bool instant) {
    const WagonSizeData* entry = nullptr;
    for (const auto& d : sizeData)
        if (d.size == size) entry = &d;
    if (!entry) return;  // the scene build names the missing size
    // Set before the resize finishes, so two quick UpSize pickups step from Small to Medium to
    // Large. The running resize is stopped first, or two would write the same scale and collider.
    _currentSize = size;
    StopRoutine(_resizeCoroutine);
    _resizeCoroutine = StartRoutine(Resize(*entry, instant));
}

engine::Routine Wagon::Resize(WagonSizeData to, bool instant) {
    engine::Transform* first = bodyRenderers.empty() ? nullptr : bodyRenderers.front().Get();
    const Vec2 fromBody = first ? first->localScale().xy() : to.body;
    engine::Transform* firstSmoke = particlesRight.empty() || !particlesRight.front() ? nullptr
                                                                                       : &particlesRight.front()->transform();
    const float fromSmoke = firstSmoke ? firstSmoke->localPosition().x : to.smoke;
    const Vec2 fromCollider = ColliderSize();
    const auto apply = [this](Vec2 bodySize, float smoke) {
        for (auto& r : bodyRenderers)
            if (auto* t = r.Get()) t->SetLocalScale({bodySize.x, bodySize.y, 1});
        const auto place = [](auto& list, float x) {
            for (auto& ps : list)
                if (auto* s = ps.Get()) {
                    const engine::Vec3 lp = s->transform().localPosition();
                    s->transform().SetLocalPosition({x, lp.y, lp.z});
                }
        };
        place(particlesLeft, -smoke);
        place(particlesRight, smoke);
    };
    if (!instant) {
        float t = 0;
        while (t <= resizeDuration) {
            // Each pass adds one fixed step to t and waits two: the look changes first, the
            // collider a step later. The 0.001 guards the division against a zero duration; the
            // exact target is set after the loop.
            t += engine::Time::fixedDeltaTime();
            const float k = M::Clamp01(t / (resizeDuration + 0.001f));
            apply(fromBody + (to.body - fromBody) * k, fromSmoke + (to.smoke - fromSmoke) * k);
            co_await engine::FixedStep();
            if (boxCollider2D) boxCollider2D->SetSize(fromCollider + (to.collider - fromCollider) * k);
            co_await engine::FixedStep();
        }
    }
    apply(to.body, to.smoke);
    co_await engine::FixedStep();
    if (boxCollider2D) boxCollider2D->SetSize(to.collider);
    co_await engine::FixedStep();
}

bool Wagon::AreMovingTowardsEachOther(const Wagon& wagon1, const Wagon& wagon2) {
    if (wagon1._clockwise == wagon2._clockwise) return false;
    const Vec2 d = OneButton::DirectionTo(wagon1.Body()->position().xy(), wagon2.Body()->position().xy());
    const Vec2 right = wagon1.Body()->right();
    // A wagon facing the centre has its right side toward counter-clockwise. At (6.6, 0) right is
    // (0, 1), and a rival at 45 degrees stands at (4.67, 4.67), so the dot product is positive.
    // With opposite directions on one ring, testing from one side is enough.
    const Vec2 heading = wagon1._clockwise ? -right : right;
    return Vec2::Dot(d, heading) > 0;
}

void Wagon::Bump(Wagon& other) {
    // The other wagon's next trigger callback from a wagon finds this flag, clears it and returns,
    // so the meeting isn't judged again from its side.
    other._touched = true;
    ChangeDirection();
    other.ChangeDirection();
    const Vec2 here = Body()->position().xy();
    // A point far beyond the other wagon, so ClosestPoint gives a spot on the edge of this box on
    // that side, where the sparkle goes.
    const Vec2 toward = here + OneButton::DirectionTo(here, other.Body()->position().xy()) * 1000;
    const Vec2 at = boxCollider2D ? boxCollider2D->ClosestPoint(toward) : here;
    SoundOneShot::Play(SoundType::Metal, engine::Random::Range(0.15f, 0.25f), 0);
    if (_game)
        if (auto* sparkle = _game->GetSparkle()) sparkle->Show(at.x, at.y, Body()->rotationZ());
}

void Wagon::OnTriggerEnter2D(engine::Collider2D& other) {
    Wagon* wagon = WagonOf(other);
    if (!wagon || wagon == this) return;
    if (_touched) {
        _touched = false;
        return;
    }
    // A wreck turns no one round.
    if (_dead || wagon->_dead) return;
    if (AreMovingTowardsEachOther(*this, *wagon)) Bump(*wagon);
}

// Catches wagons that come to head for each other while already overlapping, as when one fires and
// reverses. The callbacks that find them closing in must add up to stepInsideCountLimit; the count
// isn't cleared when they part, but by a bump or ResetState.
void Wagon::OnTriggerStay2D(engine::Collider2D& other) {
    Wagon* wagon = WagonOf(other);
    if (!wagon || wagon == this) return;
    if (_touched) {
        _touched = false;
        return;
    }
    if (_dead || wagon->_dead || !AreMovingTowardsEachOther(*this, *wagon)) return;
    if (++_stepInsideCount >= stepInsideCountLimit) {
        _stepInsideCount = 0;
        Bump(*wagon);
    }
}

void Wagon::Die() {
    if (_dead) return;
    // Set first, so a second hit during the slide returns above and OnFixedUpdate leaves the
    // position to DieRoutine.
    _dead = true;
    if (_game) {
        if (auto* effect = _game->GetExplosionEffect()) {
            const Vec2 p = Body()->position().xy();
            effect->Show(p.x, p.y, Body()->rotationZ());
        }
        _game->Dead(player);
    }
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
    for (auto& l : particlesLeft)
        if (auto* ps = l.Get()) ps->Stop();
    for (auto& r : particlesRight)
        if (auto* ps = r.Get()) ps->Stop();
    StartRoutine(DieRoutine());
}

engine::Routine Wagon::DieRoutine() {
    engine::Transform* b = Body();
    const engine::Vec3 start = b->position();
    // The ring's centre is the origin, so the normalized position points outward: with the
    // defaults, from (6.6, 0) to (9.1, 0) while shrinking to half size.
    const Vec2 out = start.xy().Normalized();
    const engine::Vec3 end = start + engine::Vec3{out * dieDistance, 0};
    const engine::Vec3 startScale = b->localScale();
    const engine::Vec3 endScale = startScale * dieScale;
    float t = 0;
    while (t <= dieTime) {
        t += engine::Time::deltaTime();
        const float k = t / (dieTime + 0.001f);
        b->SetPosition(start + (end - start) * M::Clamp01(dieMoveCurve(k)));
        b->SetLocalScale(startScale + (endScale - startScale) * M::Clamp01(dieScaleCurve(k)));
        co_await engine::NextFrame();
    }
    gameObject().SetActive(false);
    if (_game)
        if (auto* wreck = _game->GetDieEffect()) {
            const Vec2 p = b->position().xy();
            wreck->Show(p.x, p.y);
        }
}

void Wagon::PlaceToStartPosition() {
    // Blue's 315 degrees gives (4.67, -4.67) and a rotation of 45, up toward the middle. Transform
    // and body are both written, since OnFixedUpdate reads the body's position when there is one.
    const float a = StartAngle(player) * float(M_PI) / 180.f;
    const Vec2 p{radius * std::cos(a), radius * std::sin(a)};
    Body()->SetPosition({p, Body()->position().z});
    Body()->SetRotationZ(FacingCentre(p));
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(p);
        rb->SetRotation(FacingCentre(p));
    }
    _angle = a;
}

} // namespace Quorrel::Frolix::Games::Wagons
