/*
 * Picks a destination for a bot's tank and turns the path to it into drive input. UpdateAI tries
 * its cases in a fixed order: escaping, holding to fire, chasing when the line is blocked, then
 * waiting out or renewing a reposition. The navigation agent is given the tank's position, and its
 * desired velocity is read back as a direction. Hits reach Escape through the tank's OnDamaged
 * event, subscribed in Init and released in OnDestroy.
 */
#include "games/arena/tanks/TankAI.h"

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "games/arena/tanks/Tank.h"

namespace Quorrel::Frolix::Games::Tanks {

using engine::Vec2;

void TankAI::Init() {
    if (auto* a = agent.Get()) {
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        a->SetEnabled(false);
    }
    _stuckTime = _driveTime = _escapeTime = 0;
    _hit = {};
    if (Tank* t = tank.Get()) {
        _lastPosition = t->Position();
        _destination = _lastPosition;
        // Dropping the earlier subscription keeps a repeated Init from answering one hit twice.
        if (_damaged) t->OnDamaged.Unsubscribe(_damaged);
        engine::Ref<TankAI> self(this);
        _damaged = t->OnDamaged.Subscribe([self](int damage) {
            if (self) self->Escape(damage);
        });
    }
}

void TankAI::OnDestroy() {
    if (Tank* t = tank.Get(); t && _damaged) t->OnDamaged.Unsubscribe(_damaged);
    _damaged = 0;
}

void TankAI::OnUpdate(float dt) {
    Tank* t = tank.Get();
    if (!isActive || !Arena::ArenaPawn::Playing() || !t || t->IsDead()) return;
    if (auto* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
    UpdateAI(dt);
}

const engine::NavSurface* TankAI::Surface() const {
    const engine::NavAgent* a = agent.Get();
    return a ? a->surface.Get() : nullptr;
}

void TankAI::UpdateAI(float dt) {
    Tank& own = *tank;
    const Tank* target = own.Target();
    if (!target) return;  // the last drive input stays
    const Vec2 from = own.Position(), to = target->Position();
    const engine::NavSurface* surface = Surface();
    _hit = surface ? surface->Raycast(from, to) : engine::NavRaycastHit{};
    const bool blocked = _hit.blocked;
    if (IsStuck()) Escape(0);
    // No new choice is made here: the tank keeps to the destination Escape left, even with a rival
    // in range.
    if (_escapeTime > 0) {
        _escapeTime -= dt;
    } else if (Vec2::Distance(from, to) < own.ShootDistance() && !blocked) {
        own.Drive({});  // hold: the turret turns and fires
        return;
    } else if (blocked) {
        SetDestination(to);
    } else if (_driveTime > 0) {
        _driveTime -= dt;
    } else {
        _driveTime = engine::Random::Range(1.f, 3.f);
        SetDestination(GetRandomNormalPoint(from, _hit.normal, own.ShootDistance(), own.ShootDistance()));
    }
    auto* a = agent.Get();
    if (!a) return;
    a->SetNextPosition(from);
    const Vec2 v = a->desiredVelocity();
    const float length = v.Length();
    // Only the direction is used, at full input; a desired velocity of about zero stops the tank.
    own.Drive(length <= 0.00001f ? Vec2{} : v / length);
}

void TankAI::SetDestination(std::optional<Vec2> point) {
    // A sample that found no point keeps the destination.
    if (point) _destination = *point;
    // With no new point the agent is asked again only if it has no path, so an existing path is
    // not replanned.
    if (auto* a = agent.Get(); a && (point || !a->hasPath())) a->SetDestination(_destination);
}

void TankAI::Escape(int) {
    _escapeTime = engine::Random::Range(1.f, 3.f);
    if (Tank* t = tank.Get()) SetDestination(GetRandomPoint(t->Position(), t->ShootDistance()));
}

// _stuckTime holds the time the clock started, or 0 when it is not running. Standing from 12 s
// with 5 s allowed, the tank is reported just after 17 s and the clock is cleared, so the next
// report takes more than another 5 s. Shifts of less than 0.5 units from _lastPosition do not
// reset it.
bool TankAI::IsStuck() {
    if (timeBeforeStuck <= 0) return false;
    const Tank* t = tank.Get();
    if (!t) return false;
    const Vec2 at = t->Position();
    if (Vec2::Distance(at, _lastPosition) >= MaximalDistanceStuck) {
        _lastPosition = at;
        _stuckTime = 0;
        return false;
    }
    const float now = engine::Time::time();
    if (_stuckTime <= 0) _stuckTime = now;
    if (now - _stuckTime > timeBeforeStuck) {
        _stuckTime = 0;
        return true;
    }
    return false;
}

// The sample adds its own reach: with max 20 the result can lie up to 40 from center. Dropping z
// from a point in a sphere makes the middle likelier than the rim.
std::optional<Vec2> TankAI::GetRandomPoint(Vec2 center, float max) const {
    const engine::Vec3 inside = engine::Random::InsideUnitSphere();
    const Vec2 candidate = center + Vec2{inside.x, inside.y} * max;
    const engine::NavSurface* surface = Surface();
    if (!surface) return std::nullopt;
    auto sample = surface->SamplePosition(candidate, max, 1 << engine::NavAreas::Walkable);
    if (!sample) return std::nullopt;
    return sample->position;
}

std::optional<Vec2> TankAI::GetRandomNormalPoint(Vec2 center, Vec2 normal, float max, float sideDistance) const {
    const bool left = engine::Random::Range(0, 10) < 5;
    const Vec2 side = engine::MathUtil::Rotate(normal, left ? 90.f : -90.f);
    return GetRandomPoint(center + side * sideDistance, max);
}

} // namespace Quorrel::Frolix::Games::Tanks
