/*
 * Steers a mower by pointing it at one chosen blade of grass. Init starts the first pick; later
 * ones follow on arrival or when a random delay runs out, and a request made while a pick is in
 * progress is dropped. A cone search takes until the next frame, and the mower keeps heading for
 * the old target meanwhile. The collision callbacks feed a flag that replaces the search with a
 * plain random pick.
 */
#include "games/steering/lawnmower/MowerAI.h"

#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/arena/ArenaPawn.h"
#include "games/steering/lawnmower/Mower.h"
#include "games/steering/lawnmower/Mowers.h"

namespace Quorrel::Frolix::Games::LawnMower {

namespace {
constexpr float Epsilon = 0.00001f;

// A near-zero vector becomes zero instead of being divided by a tiny length.
engine::Vec3 UnitOr0(engine::Vec3 v) {
    const float length = v.Length();
    return length > Epsilon ? v * (1 / length) : engine::Vec3{};
}
float Dot(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
} // namespace

// The dot product of two unit vectors is the cosine of their angle. Depth counts: a blade 1 ahead
// but 3 deeper scores about 0.32 and fails the 0.71 of a 90 degree cone.
void MowerAI::FindTargetJob::Execute() {
    for (const auto& p : particles)
        if (Dot(UnitOr0(p.position - mowerPosition), mowerDirection) > viewCosine) candidates.push_back(p.position);
}

float MowerAI::ViewCosine() const { return std::cos(viewAngle / 2 * std::numbers::pi_v<float> / 180); }

engine::Vec3 MowerAI::CenterPosition() const {
    if (auto* c = centerTransform.Get()) return c->position();
    if (auto* m = mower.Get()) return m->transform().position();
    return transform().position();
}

engine::Vec3 MowerAI::CenterUp() const {
    const engine::Transform* t = centerTransform ? centerTransform.Get() : mower ? &mower->transform() : &transform();
    const engine::Vec2 up = t->up();
    return {up.x, up.y, 0};
}

// The level is stored before the search starts, because the search reaches the lawn through it.
void MowerAI::Init(Mowers& game) {
    _game = &game;
    gameObject().SetActive(true);
    RefreshTarget();
}

void MowerAI::RefreshTarget() {
    if (_refreshing) return;
    StartRoutine(RefreshTargetAsync());
}

void MowerAI::OnUpdate(float dt) {
    if (!isActive || !Arena::ArenaPawn::Playing()) return;
    UpdateAI(dt);
}

void MowerAI::UpdateAI(float dt) {
    Mower* m = mower.Get();
    if (!m) return;
    _waitDelay -= dt;
    if (_waitDelay <= 0) {
        _waitDelay = engine::Random::Range(delayRange.x, delayRange.y);
        RefreshTarget();
        return;
    }
    const engine::Vec3 to = _target - CenterPosition();
    const engine::Vec3 d = UnitOr0(to);
    // Dropping the depth shortens the direction, so throttle eases near a target at another depth:
    // 3 ahead and 4 deep gives 0.6.
    m->SetDirection({d.x, d.y});
    if (to.Length() <= stoppingDistance) RefreshTarget();
}

engine::Routine MowerAI::RefreshTargetAsync() {
    _refreshing = true;
    const GrassPlacer* lawn = _game ? _game->GetGrassPlacer() : nullptr;
    const engine::ParticleSystem* system = lawn ? lawn->GrassParticleSystem() : nullptr;
    if (!system || system->particleCount() == 0) {
        // The lawn is empty: the bot stops and stays off, its search flag left set.
        if (auto* m = mower.Get()) m->SetDirection({});
        isActive = false;
        co_return;
    }
    // The job's lambda shares ownership, so the data outlives the bot's own pointer if need be.
    auto search = std::make_shared<FindTargetJob>();
    search->particles = system->particles();
    const int count = int(search->particles.size());
    // While pushing another mower the bot skips the cone, so the new target can lie in any
    // direction; this path finishes without waiting.
    if (_playerCollision) {
        _target = search->particles[std::size_t(engine::Random::Range(0, count))].position;
    } else {
        search->mowerPosition = CenterPosition();
        search->mowerDirection = UnitOr0(CenterUp());
        search->viewCosine = ViewCosine();
        _search = search;
        ++_searches;
        // One pass over the blades, microseconds: it runs at once rather than through a worker.
        _job = engine::Jobs::Schedule([search] { search->Execute(); }, {}, engine::JobSize::Small);
        // Read a frame later whichever thread ran it: inline jobs and workers land alike.
        co_await engine::NextFrame();
        // The candidates may be read only once the job is complete.
        _job.Complete();
        const auto& found = search->candidates;
        if (found.empty()) _target = search->particles[std::size_t(engine::Random::Range(0, count))].position;
        else _target = found[std::size_t(engine::Random::Range(0, int(found.size())))];
        DropSearch();
    }
    _refreshing = false;
}

// Completes the job before letting go of its data; it serves both a finished search and the bot's
// destruction.
void MowerAI::DropSearch() {
    _job.Complete();
    _job = {};
    _search.reset();
}

void MowerAI::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (isActive && collision.gameObject().CompareTag("Player")) _playerCollision = true;
}

void MowerAI::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (isActive && collision.gameObject().CompareTag("Player")) _playerCollision = false;
}

// A search still running reads the bot's copy: it completes before the copy goes.
void MowerAI::OnDestroy() {
    DropSearch();
    WalkerBot::OnDestroy();
}

} // namespace Quorrel::Frolix::Games::LawnMower
