/*
 * Steers a walker with a navigation agent that only plans: each step feeds the agent the walker's
 * real position and turns its desired velocity into the walker's direction. Goals come from two
 * sources, a roam after a rest and a dodge raised by the level's OnShooting event, and both end in
 * Follow. Init supplies the roaming area and the subscription.
 */
#include "games/survival/cannons/CannonerAI.h"

#include "engine/base/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/navigation/NavSurface.h"
#include "games/survival/cannons/Cannoner.h"
#include "games/survival/cannons/Cannons.h"

namespace Quorrel::Frolix::Games::Cannons {

void CannonerAI::Init(engine::Vec3 center, float radius, Cannons& cannons) {
    // Has to come before _cannons is overwritten, because Unsubscribe needs the pointer to the
    // earlier level.
    Unsubscribe();
    if (auto* a = agent.Get()) {
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        a->SetEnabled(false);
    }
    _cannons = &cannons;
    _center = center;
    _radius = radius;
    engine::Ref<CannonerAI> self(this);
    _onShooting = cannons.OnShooting.Subscribe([self](float direction) {
        if (self) self->RefreshTarget(direction);
    });
}

void CannonerAI::Unsubscribe() {
    if (!_onShooting) return;
    if (Cannons* level = _cannons.Get()) level->OnShooting.Unsubscribe(*_onShooting);
    _onShooting.reset();
}

void CannonerAI::OnDestroy() {
    Unsubscribe();
    WalkerBot::OnDestroy();
}

bool CannonerAI::Steers() const {
    const Cannoner* c = cannoner.Get();
    return isActive && c && !c->IsDead() && Cannoner::Playing();
}

bool CannonerAI::AgentOn() const {
    const auto* a = agent.Get();
    return isActive && a && a->enabled();
}

void CannonerAI::OnUpdate(float dt) {
    if (!Steers()) return;
    // Must precede the first RefreshTarget, which does nothing while the agent is off.
    if (auto* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
    if (!_started) {
        RefreshTarget();
        _started = true;
    }
    UpdateAI(dt);
}

std::optional<engine::Vec3> CannonerAI::GetRandomPoint(engine::Vec3 center, float max) const {
    const engine::NavSurface* surface = agent ? agent->surface.Get() : nullptr;
    const engine::Vec3 p = center + engine::Random::InsideUnitSphere() * max;
    if (!surface) return std::nullopt;
    auto sample = surface->SamplePosition(p.xy(), max, engine::NavAreas::Bit(engine::NavAreas::Walkable));
    if (!sample) return std::nullopt;
    return engine::Vec3{sample->position, 0};
}

void CannonerAI::Follow(engine::Vec3 center, float max) {
    // A failed sample keeps the goal it had; the walk and the rest go on as they would.
    if (auto point = GetRandomPoint(center, max)) _target = *point;
    if (auto* a = agent.Get()) a->SetDestination(_target.xy());
    _follow = true;
}

void CannonerAI::RefreshTarget() {
    // A roam never replaces a goal still being followed; the dodge below lacks this test and so
    // interrupts one.
    if (!AgentOn() || _follow) return;
    Follow(_center, _radius);
}

void CannonerAI::RefreshTarget(float direction) {
    if (!AgentOn()) return;
    const int side = engine::Random::Range(0, 2);
    // With a cannon at 180 degrees and a draw of 90, the dodge centre lies at 270, a quarter turn
    // round the circle from the cannon.
    const float a = side == 1 ? engine::Random::Range(MinDodge, MaxDodge) : engine::Random::Range(-MinDodge, -MaxDodge);
    const engine::Vec2 c = engine::MathUtil::Rotate({0, 1}, a + direction) * _radius;
    Follow({c, 0}, _radius / 2);
}

void CannonerAI::UpdateAI(float dt) {
    auto* a = agent.Get();
    Cannoner* c = cannoner.Get();
    // A direction below the walker's threshold ends the goal just as arrival does; either way a
    // fresh rest is drawn.
    if (_follow && ((a && a->remainingDistance() <= a->stoppingDistance) ||
                    c->Direction().Length() < Cannoner::MoveThreshold)) {
        _follow = false;
        _checkTime = engine::Random::Range(MinRest, MaxRest);
    }
    if (!_follow) {
        _checkTime -= dt;
        if (_checkTime <= 0) RefreshTarget();
    }
    if (a) a->SetNextPosition(c->Body()->position().xy());
    const engine::Vec2 v = a ? a->desiredVelocity() : engine::Vec2{};
    const float length = v.Length();
    // Only the heading is kept, as a unit vector; the tiny limit avoids dividing by zero when the
    // agent wants no movement.
    c->SetDirection(length <= 0.00001f ? engine::Vec2{} : v / length);
}

} // namespace Quorrel::Frolix::Games::Cannons
