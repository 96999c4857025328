/*
 * Runs a bot as a small state machine, one step a frame. A frame first picks a goal if there is
 * none, then looks for a shot, and drives only when no shot is being prepared or recovered from; a
 * completed goal leads to a new roll. The nav agent only plans: it is fed the tank's real
 * position, and its desired velocity is reduced to one of four directions that the tank then
 * drives. Goal timers and the stuck clock read the match timer, so a pause holds them too.
 */
#include "games/arena/battlecity/TankAI.h"

#include <array>
#include <cmath>
#include <span>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/ArenaPawn.h"
#include "games/arena/battlecity/BattleCity.h"
#include "games/arena/battlecity/Tank.h"

namespace Quorrel::Frolix::Games::BattleCity {

using engine::Vec2;

namespace {
// Vectors less than 0.00001 apart count as equal, which absorbs float noise.
bool Same(Vec2 a, Vec2 b) { return (a - b).SqrLength() < 1e-10f; }
} // namespace

int TankAI::Difficulty() const { return int(General::Common::SaveManager::Settings().difficult); }

float TankAI::ActiveDistance() const { return activeDistance * Rules::ThresholdsFor(Difficulty()).distanceScale; }

// The match's play time: it stands still while paused, like the engine's game time, but counts
// from the match's start.
float TankAI::Now() const { return _game ? _game->Timer() : 0; }

void TankAI::Init(BattleCity& level) {
    _game = &level;
    if (auto* a = agent.Get()) {
        // The rigid body moves the tank. An agent that also wrote the transform would fight it, so
        // it is left to plan paths.
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        a->SetEnabled(false);
    }
    _state = State::None;
    _targetPosition = _activeDirection = {};
    _targetBody = nullptr;
    _turnTries = 0;
    _stuckTime = 0;
    _blocked = {};
    _lastTurnPosition = _lastStuckPosition = tank ? tank->Position() : Vec2{};
}

void TankAI::OnUpdate(float) {
    Tank* t = tank.Get();
    if (!Arena::ArenaPawn::Playing() || !t || t->Dead() || !isActive) return;
    // Init leaves the agent off; the first playing frame turns it on and does nothing else, so
    // goals are picked from the next frame on.
    if (auto* a = agent.Get(); a && !a->enabled()) {
        a->SetEnabled(true);
        return;
    }
    if (t->Iced()) return;
    if (_state == State::None) {
        _state = RefreshState();
        return;
    }
    // The order matters: a shot decided in this frame holds the tank, and Movement would start it
    // again. The check below covers the waiting frames, in which Shooting returns false.
    if (Shooting()) return;
    if (_state == State::PreShooting || _state == State::PostShooting) return;
    Movement();
    if (StateCompleted()) _state = RefreshState();
}

// ---- Goals. ----

TankAI::State TankAI::RefreshState() { return RefreshState(engine::Random::Range(0, 100)); }

TankAI::State TankAI::RefreshState(int roll) {
    // Down to two tanks, bots that chase the pickups keep each other whole and apart for ever:
    // in a duel they leave the pickups alone.
    const bool duel = InDuel();
    // Goals are tried in the order the roll gives, and the first that works wins. A failed try
    // changes no state, so the next one starts clean; if the list runs out, the bot idles.
    for (Rules::Goal goal : Rules::GoalsFor(roll, Difficulty())) switch (goal) {
        case Rules::Goal::Bonus:
            if (!duel && TryBonus()) return State::Bonus;
            break;
        case Rules::Goal::Follow:
            if (TryFollow(ActiveDistance())) return State::Follow;
            break;
        case Rules::Goal::Patrol: Patrol(); return State::Patrol;
        case Rules::Goal::Idle: Idle(); return State::Idle;
        }
    Idle();
    return State::Idle;
}

bool TankAI::TryBonus() {
    if (!_game || !tank) return false;
    const Vec2 from = tank->Position();
    Bonus* best = nullptr;
    // Both the search limit and the best distance so far: with a limit of 6, pickups at 5 and 3
    // give the one at 3, and one at exactly 6 is left out.
    float nearest = ActiveDistance();
    for (const auto& ref : _game->GetBonuses()) {
        Bonus* b = ref.Get();
        if (!b || !b->IsActive()) continue;
        const float d = Vec2::Distance(from, b->Position());
        // Distance is compared first, so the mesh is queried only for a pickup that would win.
        if (d < nearest && IsNavMeshReachable(b->Position())) {
            nearest = d;
            best = b;
        }
    }
    if (!best) return false;
    _state = State::Bonus;
    _targetBody = best->Body();
    RefreshTarget();
    return true;
}

bool TankAI::InDuel() const {
    if (!_game) return false;
    int others = 0;
    // The condition adds 0 or 1 per seat; dead seats and seats without a tank don't count.
    for (const auto& seat : _game->GetPlayers()) others += seat.player != player && !seat.dead && seat.Pawn();
    return others == 1;
}

bool TankAI::TryFollow(float within) {
    if (!_game || !tank) return false;
    const Vec2 from = tank->Position();
    Tank* best = nullptr;
    float nearest = within;
    for (const auto& seat : _game->GetPlayers()) {
        Tank* other = seat.Pawn();
        if (seat.player == player || seat.dead || !other) continue;
        const float d = Vec2::Distance(from, other->Position());
        if (d < nearest && IsNavMeshReachable(other->Position())) {
            nearest = d;
            best = other;
        }
    }
    if (!best) return false;
    _state = State::Follow;
    // No destination is set here, because the target moves: Movement renews it on each frame of
    // the chase. A pickup gets its destination once, in TryBonus.
    _targetBody = best->Body();
    // Two bots that chase each other round an obstacle never line up: a chase, like a patrol,
    // ends after a few seconds.
    _nextStateUpdate = Now() + engine::Random::Range(1.f, 5.f);
    return true;
}

void TankAI::Patrol() {
    // A sample that finds no mesh point keeps the destination.
    if (tank)
        if (auto point = GetRandomPoint(tank->Position(), ActiveDistance())) RefreshTarget(*point);
    _nextStateUpdate = Now() + engine::Random::Range(1.f, 5.f);
    _state = State::Patrol;
}

void TankAI::Idle() {
    _state = State::Idle;
    // Movement returns early while idle, so the direction has to be cleared here or the tank would
    // drive on.
    if (tank) tank->SetDirection({});
    _activeDirection = {};
    _nextStateUpdate = Now() + engine::Random::Range(0.1f, 1.f);
}

bool TankAI::IsNavMeshReachable(Vec2 target) const {
    const engine::NavAgent* a = agent.Get();
    const engine::NavSurface* s = a ? a->surface.Get() : nullptr;
    // Asks whether the mesh has a point within 1 of the target in the areas the agent may use. No
    // path is computed.
    return s && s->SamplePosition(target, 1, a->areaMask()).has_value();
}

std::optional<Vec2> TankAI::GetRandomPoint(Vec2 center, float max) const {
    const engine::Vec3 inside = engine::Random::InsideUnitSphere();
    const engine::NavAgent* a = agent.Get();
    const engine::NavSurface* s = a ? a->surface.Get() : nullptr;
    if (!s) return std::nullopt;
    // The sphere's depth is dropped and the rest scaled: (0.5, -0.2) with a radius of 6 gives an
    // offset of (3, -1.2). Points near the centre come up more often than with an even spread over
    // the circle.
    auto sample = s->SamplePosition(center + Vec2{inside.x, inside.y} * max, max,
                                    engine::NavAreas::Bit(engine::NavAreas::Walkable));
    if (!sample) return std::nullopt;
    return sample->position;
}

void TankAI::RefreshTarget(Vec2 point) {
    if (!isActive) return;
    // During a chase this runs each frame; Movement writes the direction again before it returns,
    // so the tank doesn't halt.
    if (tank) tank->SetDirection({});
    // Destinations lie on the grid where Steer allows turns: 3.3 becomes 3.5 and 3.2 becomes 3.0.
    _targetPosition = Rules::RoundToNearest(point, 0.5f);
    if (auto* a = agent.Get()) a->SetDestination(_targetPosition);
}

void TankAI::RefreshTarget() {
    // If the body has gone, the old destination stays and StateCompleted ends the goal.
    if (auto* body = _targetBody.Get()) RefreshTarget(body->position().xy());
}

// ---- Shooting. ----

void TankAI::HoldStill() {
    if (tank) tank->SetDirection({});
    _activeDirection = {};
    // Standing still to aim must not count as being stuck.
    _stuckTime = 0;
}

// A shot takes three phases: a short aim, the shot, then a short pause. The earlier goal isn't
// resumed afterwards; a new one is rolled.
bool TankAI::Shooting() {
    Tank* t = tank.Get();
    if (!t) return false;
    if (_state == State::PreShooting) {
        HoldStill();
        if (Now() <= _nextStateUpdate) return false;
        // Fires along the current facing without a second ray, even if the target has moved on
        // during the aim.
        t->Shoot();
        _state = State::PostShooting;
        _nextStateUpdate = Now() + engine::Random::Range(0.1f, 0.25f);
        return true;
    }
    if (_state == State::PostShooting) {
        HoldStill();
        if (Now() <= _nextStateUpdate) return false;
        _state = RefreshState();
        return true;
    }
    if (!t->CanShoot()) return false;
    const int roll = engine::Random::Range(0, 100);
    const Vec2 from = Rules::RoundToNearest(t->Position(), 0.25f);
    const Vec2 facing = t->Facing();
    engine::QueryOptions options;
    options.triggers = engine::QueryOptions::Triggers::Ignore;  // bullets and pickups are not in the way
    std::array<engine::RaycastHit2D, 4> hits{};
    const int count = engine::Physics2D::Raycast(from, facing, std::span(hits), RayLength,
                                                 engine::LayerMask::GetMask({"Default"}), options);
    // Relies on the hits being ordered nearest first. The tank's own hull is skipped, and the
    // first other hit decides alone, so nothing is shot at through something else.
    for (int i = 0; i < count; ++i) {
        const auto& hit = hits[std::size_t(i)];
        if (!hit.collider || &hit.collider->gameObject() == &t->gameObject()) continue;  // its own hull
        // A hit lies on the wall's face; a little way in names the cell that was hit.
        if (!WantsToShoot(hit.collider->gameObject().tag(), hit.distance, hit.point + facing * 0.01f, roll)) return false;
        _state = State::PreShooting;
        _nextStateUpdate = Now() + engine::Random::Range(0.1f, 0.25f);
        return true;
    }
    return false;
}

bool TankAI::WantsToShoot(const std::string& tag, float distance, Vec2 point, int roll) const {
    const Rules::BotThresholds t = Rules::ThresholdsFor(Difficulty());
    // The roll is fresh each frame: a threshold of 90 passes 10 rolls in 100, so the longer a tank
    // stays in line, the likelier a shot.
    if (tag == "Player") return roll >= t.tank;
    // Walls are judged by the plain activeDistance; the difficulty scale widens the search for
    // goals, not this range.
    if (tag != "Obstacle" || distance >= activeDistance) return false;
    if (roll < t.wall) return false;
    // With an activeDistance of 6, a wall nearer than about 0.9 is left alone when the closeness
    // rule is on.
    if (t.closeness && distance / (activeDistance + 0.001f) < 0.15f) return false;
    return _game && _game->CanDestroyTile(point, tank && tank->CanStoneDestroy());
}

// ---- Driving. ----

void TankAI::Movement() {
    Tank* t = tank.Get();
    if (!t) return;
    if (_state == State::Follow) RefreshTarget();
    if (_state == State::Idle) {
        _stuckTime = 0;
        return;
    }
    if (IsStuck()) {
        // Stuck for a second time, now on the way out: give up and roll a new goal.
        if (_state == State::Stuck) _state = RefreshState();
        else {
            // A wish that cuts a wall's corner names the blocked way by a hair: the way out of
            // being stuck is any other.
            _blocked = _activeDirection;
            t->SetDirection({});
            _activeDirection = {};
            // Heads for the nearest whole cell: from (3.3, 4.6) that is (3, 5).
            RefreshTarget(Rules::RoundToNearest(t->Position(), 1));
            _state = State::Stuck;
        }
    }
    engine::NavAgent* a = agent.Get();
    if (!a) return;
    // Copied each frame because a change of body changes the tank's speed.
    a->speed = a->acceleration = t->Speed();
    // The agent doesn't move itself, so it must learn the tank's real position before its desired
    // velocity is read.
    a->SetNextPosition(t->Position());
    const Vec2 wish = a->desiredVelocity();
    Steer(_state == State::Stuck ? Rules::FourWayAvoiding(wish, _blocked) : Rules::FourWay(wish));
    t->SetDirection(_activeDirection);
}

void TankAI::Steer(Vec2 d) {
    // From a standstill or when stuck, the direction is taken at once; waiting for the grid could
    // hold the tank for ever.
    if (Same(_activeDirection, {}) || _state == State::Stuck) {
        _activeDirection = d;
        return;
    }
    // A zero wish differs from the current way too, so stopping waits for the grid like a turn.
    if (Same(d, _activeDirection) || !tank) return;
    const Vec2 at = tank->Position();
    // Keeps the bot from flicking between two ways at a corner. More than 10 refused tries lift
    // the distance rule, but not the grid rule.
    const bool farFromLastTurn = Vec2::Distance(at, _lastTurnPosition) > 0.5f || _turnTries > 10;
    // On the grid along the way it drives: a push from another tank may shift it across, and the
    // turn snaps that back; a test of both axes would keep a pushed tank from ever turning again.
    const Vec2 grid = Rules::RoundToNearest(at, 0.5f);
    const bool horizontal = std::abs(_activeDirection.x) > std::abs(_activeDirection.y);
    // Driving along x at (3.03, 1.2), the tank is 0.03 off and may turn; at x = 3.2 it is 0.2 off
    // and drives on.
    const bool onGrid = std::abs(horizontal ? at.x - grid.x : at.y - grid.y) < 0.05f;
    if (farFromLastTurn && onGrid) {
        _turnTries = 0;
        _lastTurnPosition = at;
        _activeDirection = d;
    } else {
        ++_turnTries;
    }
}

bool TankAI::IsStuck() {
    if (timeBeforeStuck <= 0 || !tank) return false;
    const Vec2 at = tank->Position();
    if (Vec2::Distance(at, _lastStuckPosition) >= MaximalDistanceStuck) {
        _lastStuckPosition = at;
        _stuckTime = 0;
        return false;
    }
    // Zero means the clock isn't running. It starts on the first frame spent near the last noted
    // position.
    if (_stuckTime <= 0) {
        _stuckTime = Now();
        return false;
    }
    // With 0.5 s set, a clock started at 10.0 reports just after 10.5, then starts over, so a tank
    // that stays put is reported again later.
    if (Now() - _stuckTime > timeBeforeStuck) {
        _stuckTime = 0;
        return true;
    }
    return false;
}

bool TankAI::StateCompleted() const {
    const Vec2 at = tank ? tank->Position() : Vec2{};
    const float toTarget = Vec2::Distance(at, _targetPosition);
    switch (_state) {
    case State::None: return true;
    case State::Idle:
    case State::PreShooting:
    case State::PostShooting: return Now() > _nextStateUpdate;
    case State::Bonus: {
        const engine::Transform* body = _targetBody.Get();
        // A pickup that was taken or has timed out is inactive, which ends the trip early.
        return !body || !body->gameObject().activeInHierarchy() || toTarget < stoppingDistance;
    }
    case State::Patrol:
    case State::Escape: return Now() > _nextStateUpdate || toTarget < stoppingDistance;
    case State::Follow: {
        const engine::Transform* body = _targetBody.Get();
        return !body || !body->gameObject().activeInHierarchy() || toTarget < 1 || Now() > _nextStateUpdate;
    }
    // No time limit here: if the cell can't be reached, IsStuck reports again and Movement rolls a
    // new goal.
    case State::Stuck: return toTarget < stoppingDistance;
    }
    return true;
}

} // namespace Quorrel::Frolix::Games::BattleCity
