/*
 * Steers a pawn along paths planned by a navigation agent that never moves anything itself. Each
 * update counts down two timers, replaces the target when it is reached, blocked, stalled or too
 * old, then passes the agent's desired direction to the pawn as drive input. Init must run first,
 * since it detaches the agent from the transform and resets the timers.
 */
#include "games/arena/break/BreakerAI.h"

#include "engine/base/Random.h"
#include "engine/navigation/NavSurface.h"
#include "games/arena/ArenaPawn.h"
#include "games/arena/break/Breaker.h"

namespace Quorrel::Frolix::Games::Break {

using engine::Vec2;

void BreakerAI::Init() {
    if (auto* a = agent.Get()) {
        // The pawn's rigidbody does the moving; an agent writing the transform too would compete
        // with it.
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        a->SetEnabled(false);
    }
    _started = false;
    _followTime = _checkTime = 0;
}

void BreakerAI::OnUpdate(float dt) {
    if (!isActive || !Arena::ArenaPawn::Playing() || !breaker) return;
    if (auto* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
    if (!_started) {
        RefreshTarget();
        _started = true;
    }
    UpdateAI(dt);
}

void BreakerAI::UpdateAI(float dt) {
    _followTime -= dt;
    _checkTime -= dt;
    auto* a = agent.Get();
    Breaker& pawn = *breaker;
    if (_checkTime <= 0) {
        // While a line test is due, only its result can replace the target; arrival, stall and age
        // wait for an update without one.
        if (!CanMoved(_target)) RefreshTarget();
    } else if ((a && a->remainingDistance() <= a->stoppingDistance) || pawn.Direction().Length() < Breaker::MoveThreshold ||
               _followTime <= 0) {
        RefreshTarget();
    }
    if (!a) return;
    // Tells the agent where physics really put the pawn, so its path continues from there.
    a->SetNextPosition(pawn.Body()->position().xy());
    const Vec2 v = a->desiredVelocity();
    const float length = v.Length();
    // A zero velocity drives nothing, which the stall check in a later update reads as a reason
    // for a new target.
    pawn.Drive(length <= 0.00001f ? Vec2{} : v / length);
}

bool BreakerAI::CanMoved(Vec2 target) {
    // Added to the overshoot, not set: -0.02 plus a draw of 0.3 leaves 0.28 s.
    _checkTime += engine::Random::Range(0.15f, 0.5f);
    auto* a = agent.Get();
    const engine::NavSurface* surface = a ? a->surface.Get() : nullptr;
    if (!surface) return false;
    return !surface->Raycast(transform().position().xy(), target).blocked;
}

void BreakerAI::RefreshTarget() {
    if (breaker)
        if (auto point = GetRandomPoint(breaker->Body()->position().xy(), radius)) _target = *point;
    // A sample that found nothing keeps the last point.
    if (auto* a = agent.Get()) a->SetDestination(_target);
    // Time left on a replaced point carries over: 1.5 s left plus a draw of 3 gives 4.5 s.
    _followTime += engine::Random::Range(2.f, 5.f);
}

std::optional<Vec2> BreakerAI::GetRandomPoint(Vec2 center, float max) const {
    const engine::Vec3 inside = engine::Random::InsideUnitSphere();
    // Dropping z flattens the sphere to a disc, so candidates gather towards the centre.
    const Vec2 candidate = center + Vec2{inside.x, inside.y} * max;
    const engine::NavSurface* surface = agent ? agent->surface.Get() : nullptr;
    if (!surface) return std::nullopt;
    auto sample = surface->SamplePosition(candidate, max, 1 << engine::NavAreas::Walkable);
    if (!sample) return std::nullopt;
    return sample->position;
}

} // namespace Quorrel::Frolix::Games::Break
