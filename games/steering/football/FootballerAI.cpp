/*
 * Decides where a bot wants to be and turns that into a direction for its footballer. UpdateAI
 * counts down to the next behaviour, picks a target from the behaviour and the ball, and asks the
 * agent for a velocity towards it. Only the direction of that velocity is passed on, and the
 * footballer's real position is fed back to the agent before each request. Init comes first, since
 * guarding returns to the place it stores.
 */
#include "games/steering/football/FootballerAI.h"

#include <algorithm>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavSurface.h"
#include "games/arena/ArenaPawn.h"
#include "games/steering/football/Footballer.h"

namespace Quorrel::Frolix::Games::Football {

namespace {
constexpr float StillVelocity = 0.00001f;
}

void FootballerAI::Init() {
    if (auto* f = footballer.Get()) {
        const auto at = f->Body()->position();
        _startPosition = {at.x, at.y};
    }
    _state = GetRandomState();
    if (_state == State::Stay) DrawFree();
}

void FootballerAI::DrawFree() {
    const engine::Vec2 centre{selfZone.x + selfZone.width / 2, selfZone.y + selfZone.height / 2};
    // Blue's zone gives the centre (-7.5, 0) and a radius of 2.5. Red's is wide, so its radius is
    // 10 and the clamp pulls points back into y from 5 to 10.
    _free = ClosestInZone(GetRandomPoint(centre, selfZone.width / 2));
}

FootballerAI::State FootballerAI::StateFor(Difficult difficult, int a) {
    switch (difficult) {
    // A draw of 65 chases on Easy and Medium but guards on Hard; harder bots stay less and guard
    // more.
    case Difficult::Easy: return a < 50 ? State::Stay : a < 80 ? State::Target : State::Guard;
    case Difficult::Medium: return a < 40 ? State::Stay : a < 70 ? State::Target : State::Guard;
    case Difficult::Hard: return a < 30 ? State::Stay : a < 60 ? State::Target : State::Guard;
    }
    return State::Guard;
}

FootballerAI::State FootballerAI::GetRandomState() {
    const int a = engine::Random::Range(0, 100);
    // Added, not assigned, so time overrun carries over: -0.02 plus 10 gives 9.98.
    _nextState += engine::Random::Range(rangeStateChange.x, rangeStateChange.y);
    return StateFor(General::Common::SaveManager::Settings().difficult, a);
}

engine::Vec2 FootballerAI::GetRandomPoint(engine::Vec2 center, float max) const {
    // Dropping z from a point in a ball makes places near the centre likelier than in an even
    // disc.
    const engine::Vec3 inside = engine::Random::InsideUnitSphere();
    const engine::Vec2 candidate = center + engine::Vec2{inside.x, inside.y} * max;
    const engine::NavAgent* a = agent.Get();
    const engine::NavSurface* surface = a ? a->surface.Get() : nullptr;
    if (!surface) return candidate;
    const auto sample = surface->SamplePosition(candidate, max, engine::NavAreas::Bit(engine::NavAreas::Walkable));
    return sample ? sample->position : candidate;
}

engine::Vec2 FootballerAI::ClosestInZone(engine::Vec2 p) const {
    return {std::clamp(p.x, selfZone.x, selfZone.x + selfZone.width), std::clamp(p.y, selfZone.y, selfZone.y + selfZone.height)};
}

bool FootballerAI::InZone(engine::Vec2 p) const {
    return p.x >= selfZone.x && p.x <= selfZone.x + selfZone.width && p.y >= selfZone.y && p.y <= selfZone.y + selfZone.height;
}

void FootballerAI::OnUpdate(float dt) {
    if (!isActive || !Arena::ArenaPawn::Playing()) return;
    UpdateAI(dt);
}

void FootballerAI::UpdateAI(float dt) {
    Footballer* f = footballer.Get();
    if (!f) return;
    _nextState -= dt;
    if (_nextState <= 0) {
        _state = GetRandomState();
        if (_state == State::Stay) DrawFree();
    }
    const Ball* ball = f->GetBall();
    const auto ballAt3 = ball ? ball->transform().position() : engine::Vec3{};
    const engine::Vec2 ballAt{ballAt3.x, ballAt3.y};
    const bool ballHere = ball && InZone(ballAt);
    switch (_state) {
    case State::Stay: _target = ballHere ? ballAt : _free; break;
    case State::Target:
        // Without a ball the last target stands.
        if (ball) _target = ballAt;
        break;
    case State::Guard: _target = ballHere ? ballAt : _startPosition; break;
    }
    const auto at3 = f->Body()->position();
    const engine::Vec2 at{at3.x, at3.y};
    engine::NavAgent* a = agent.Get();
    const float stopping = a ? a->stoppingDistance : 0;
    if (engine::Vec2::Distance(at, _target) < stopping || !a) {
        f->SetDirection({});
        return;
    }
    // The agent must know where the body is before it plans from there.
    a->SetNextPosition(at);
    a->SetDestination(_target);
    const engine::Vec2 v = a->desiredVelocity();
    f->SetDirection(v.Length() < StillVelocity ? engine::Vec2{} : v.Normalized());
}

} // namespace Quorrel::Frolix::Games::Football
