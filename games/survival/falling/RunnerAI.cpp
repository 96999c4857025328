/*
 * Picks goals on the navigation surface and turns the agent's planned velocity into the runner's
 * direction. The agent never moves anything itself: the runner's true position is fed back to it
 * in UpdateAI. Init must come first, as it hooks the level's two events; OnShake and OnStop then
 * switch between the roaming and the keep-to-one-goal branch of UpdateAI, and draw a new goal at
 * the switch.
 */
#include "games/survival/falling/RunnerAI.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/navigation/NavSurface.h"
#include "games/survival/falling/Falling.h"
#include "games/survival/falling/Runner.h"

namespace Quorrel::Frolix::Games::Falling {

using engine::Vec2;

namespace {

Vec2 Unit(Vec2 v) {
    const float length = v.Length();
    return length <= 0.00001f ? Vec2{} : v / length;
}

} // namespace

void RunnerAI::Init(Falling& game) {
    // Runs before _game changes, so the old level's events are let go and a repeated Init does not
    // listen twice.
    Unsubscribe();
    _game = &game;
    engine::Ref<RunnerAI> self(this);
    _onShake = game.OnShake.Subscribe([self] {
        if (self) self->OnShake();
    });
    _onStop = game.OnStop.Subscribe([self] {
        if (self) self->OnStop();
    });
    _subscribed = true;
    if (auto* a = agent.Get()) {
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        a->SetEnabled(false);
    }
    _started = _onlySafeZone = false;
    _followTime = _checkTime = 0;
    _target = {};
}

void RunnerAI::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (Falling* game = _game.Get()) {
        game->OnShake.Unsubscribe(_onShake);
        game->OnStop.Unsubscribe(_onStop);
    }
}

void RunnerAI::OnDestroy() {
    Unsubscribe();
    WalkerBot::OnDestroy();
}

bool RunnerAI::Steers() const {
    const Runner* r = runner.Get();
    return isActive && r && !r->IsDead() && Runner::Playing();
}

void RunnerAI::OnUpdate(float dt) {
    if (!Steers()) return;
    if (auto* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
    // The first goal waits for the first step in play, when the runner is known to be steerable.
    if (!_started) {
        RefreshTarget();
        _started = true;
    }
    UpdateAI(dt);
}

void RunnerAI::OnShake() {
    if (!isActive || !runner || runner->IsDead()) return;
    _onlySafeZone = true;
    RefreshTarget();
}

void RunnerAI::OnStop() {
    if (!isActive || !runner || runner->IsDead()) return;
    _onlySafeZone = false;
    RefreshTarget();
}

std::optional<Vec2> RunnerAI::RandomPoint(Vec2 center) const {
    const engine::NavSurface* surface = agent ? agent->surface.Get() : nullptr;
    if (!surface) return std::nullopt;
    // Dropping z from a point in a ball draws goals denser near the centre. The sample may add
    // another radius, so with radius 6 a goal can lie up to 12 away.
    const engine::Vec3 inside = engine::Random::InsideUnitSphere();
    const Vec2 candidate = center + Vec2{inside.x, inside.y} * radius;
    auto sample = surface->SamplePosition(candidate, radius, engine::NavAreas::Bit(engine::NavAreas::Walkable));
    if (!sample) return std::nullopt;
    return sample->position;
}

void RunnerAI::RefreshTarget() {
    if (runner && _game)
        // No walkable point within reach: the goal stays.
        if (auto point = RandomPoint(runner->Body()->position().xy())) _target = _game->SnapToGrid(*point);
    if (auto* a = agent.Get()) a->SetDestination(_target);
    // Added to what is left, not set: 1 s left and a draw of 3 give 4 s.
    _followTime += engine::Random::Range(2.f, 5.f);
}

bool RunnerAI::CanMoved(Vec2 target) {
    // The timer moves on even if the test fails.
    _checkTime += engine::Random::Range(0.15f, 0.5f);
    const engine::NavSurface* surface = agent ? agent->surface.Get() : nullptr;
    if (!surface) return false;
    return !surface->Raycast(transform().position().xy(), target).blocked;
}

void RunnerAI::SteerByAgent() {
    const engine::NavAgent* a = agent.Get();
    runner->SetDirection(a ? Unit(a->desiredVelocity()) : Vec2{});
}

void RunnerAI::UpdateAI(float dt) {
    auto* a = agent.Get();
    const Vec2 p = runner->Body()->position().xy();
    // The goal drawn at the shake is held here, and both timers stand still until OnStop.
    if (_onlySafeZone) {
        const engine::NavSurface* surface = a ? a->surface.Get() : nullptr;
        // Comes before the distance is read, so the agent measures from where the runner is now.
        if (a) a->SetNextPosition(p);
        if (surface && surface->SamplePosition(p, OnMeshDistance)) {
            if (a->remainingDistance() <= a->stoppingDistance) runner->SetDirection({});
            else SteerByAgent();
        } else {
            runner->SetDirection(Unit(_target - p));  // off the mesh: straight at the goal
        }
        return;
    }
    _followTime -= dt;
    _checkTime -= dt;
    // The line test runs when its timer is due; on other steps an arrival, a runner hardly moving
    // or a spent follow time brings a new goal.
    if (_checkTime <= 0) {
        if (!CanMoved(_target)) RefreshTarget();
    } else if ((a && a->remainingDistance() <= a->stoppingDistance) || runner->Direction().Length() < Runner::MoveThreshold ||
               _followTime <= 0) {
        RefreshTarget();
    }
    if (a) a->SetNextPosition(p);
    SteerByAgent();
}

} // namespace Quorrel::Frolix::Games::Falling
