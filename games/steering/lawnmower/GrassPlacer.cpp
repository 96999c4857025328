/*
 * Lays out a lawn whose grass is the particles of one system, and lets mowers eat it. Initialize
 * emits a burst, waits, spreads the particles over a grid and shuffles them; afterwards the
 * system's trigger reports drive OnParticleTrigger, which sends touched grass into the mower and
 * tells its MowerTrigger. Both edit a copy in _particles, so a change takes effect only with
 * SetParticles. Eaten grass is recognised by its lifetimes alone, without a separate list.
 */
#include "games/steering/lawnmower/GrassPlacer.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/steering/lawnmower/MowerTrigger.h"

namespace Quorrel::Frolix::Games::LawnMower {

namespace {
// No match lasts this long: grass that lives at least this long lives until it is eaten.
constexpr float LifetimeFloor = 3600;
} // namespace

// Grass already eaten but still flying into a mower counts until its lifetime runs out.
int GrassPlacer::LiveCount() const {
    const auto* system = grassParticleSystem.Get();
    return system ? system->particleCount() : 0;
}

// Logs each setting that does not fit and goes on to the next, so one run shows them all.
// Initialize ignores the result and lays the lawn regardless.
bool GrassPlacer::CheckCapacity() const {
    const auto* system = grassParticleSystem.Get();
    if (!system) {
        engine::Log::Error("LawnMower: the lawn has no particle system");
        return false;
    }
    bool fit = true;
    if (system->main.maxParticles < maxCount) {
        engine::Log::Errorf("LawnMower: the lawn holds {} particles, fewer than its {} grass; the lawn ends when "
                            "it is empty",
                            system->main.maxParticles, maxCount);
        fit = false;
    }
    // The shortest lifetime in the range decides, since a single blade dying by itself would
    // already shrink the lawn.
    if (system->main.startLifetime.min < LifetimeFloor || system->main.loop) {
        engine::Log::Errorf("LawnMower: the grass lives {} s{}; it must outlive the match", system->main.startLifetime.min,
                            system->main.loop ? " and is emitted again" : "");
        fit = false;
    }
    return fit;
}

engine::Routine GrassPlacer::Initialize() {
    engine::Ref<GrassPlacer> self(this);
    auto* system = grassParticleSystem.Get();
    if (!system) {
        CheckCapacity();
        co_return;
    }
    CheckCapacity();
    system->emission.rateOverTime = 0;
    system->emission.bursts = {engine::ParticleBurst{0, engine::MinMaxFloat(float(maxCount)), 1, 0.01f, 1}};
    // Subscribes once even if Initialize runs again; otherwise each blade would be handled twice.
    if (!_triggerSub)
        _triggerSub = system->OnParticleTrigger.Subscribe(
            [self](engine::ParticleSystem& ps, const engine::ParticleTriggerReport& report) {
                if (self) self->OnParticleTrigger(ps, report);
            });
    system->Play();
    co_await engine::Seconds(float(initialDelay) / 1000.f);
    // The placer or the system may have been destroyed during the wait, so both are checked and
    // the raw pointer is fetched anew.
    if (!self || !grassParticleSystem) co_return;
    system = grassParticleSystem.Get();
    if (int(_particles.size()) < system->main.maxParticles) _particles.resize(std::size_t(system->main.maxParticles));
    const int n = system->GetParticles(_particles);
    // CalculatePosition reads the size of particle i from _particles, so the copy has to be filled
    // first.
    for (int i = 0; i < n; ++i) _particles[std::size_t(i)].position = CalculatePosition(i, n);
    ShuffleParticles(_particles, n);
    system->SetParticles(_particles, n);
    _initialized = true;
}

engine::Vec2i GrassPlacer::GridOf(engine::Vec2 size, int total) {
    if (total <= 0 || size.x <= 0 || size.y <= 0) return {1, 1};
    // Columns follow the lawn's proportions to keep cells nearly square. For 20 by 10 and 100
    // blades, sqrt(200) rounds up to 15 columns and 100 / 15 up to 7 rows: 105 cells, enough for
    // all.
    const int cols = int(std::ceil(std::sqrt(size.x / size.y * float(total))));
    const int rows = int(std::ceil(float(total) / float(cols)));
    return {cols, rows};
}

engine::Vec3 GrassPlacer::CalculatePosition(int index, int totalParticles) const {
    const engine::Vec2 u = engine::Random::InsideUnitCircle();
    const float z = engine::Random::Range(0.f, MaxDepth);
    const auto* system = grassParticleSystem.Get();
    const engine::Vec2 size = system ? system->shape.boxSize : engine::Vec2{1, 1};
    const float s = system && index >= 0 && index < int(_particles.size())
                        ? system->CurrentSize(_particles[std::size_t(index)])
                        : 0.f;
    const auto grid = GridOf(size, totalParticles);
    const engine::Vec2 cell{size.x / float(grid.x), size.y / float(grid.y)};
    const int col = index % grid.x, row = index / grid.x;
    // The larger the blade, the less it strays from its cell's centre.
    const float shift = maxOffset - s;
    // The grid is centred on the origin. On that 15 by 7 grid, index 17 is column 2, row 1, with
    // its cell centre near (-6.67, -2.86).
    return {cell.x * 0.5f + cell.x * float(col) - size.x * 0.5f + u.x * shift,
            cell.y * 0.5f + cell.y * float(row) - size.y * 0.5f + u.y * shift, z};
}

void GrassPlacer::ShuffleParticles(std::vector<engine::Particle>& particles, int numParticlesAlive) {
    const int n = std::min(numParticlesAlive, int(particles.size()));
    // Swaps each entry with one from the rest of the list, itself included, so array order no
    // longer follows the rows of the grid.
    for (int i = 0; i < n; ++i) std::swap(particles[std::size_t(i)], particles[std::size_t(engine::Random::Range(i, n))]);
}

bool GrassPlacer::Eaten(const engine::Particle& particle) const {
    // Exact comparison works because OnParticleTrigger assigns this very value rather than
    // computing it.
    return particle.startLifetime == triggeredTime && particle.remainingLifetime <= triggeredTime;
}

// A particle that entered a grass trigger flies into that mower and counts for it. One that was
// already eaten and, flying on, crosses a second mower's trigger counts no more.
void GrassPlacer::OnParticleTrigger(engine::ParticleSystem& system, const engine::ParticleTriggerReport& report) {
    const auto& hits = report.Of(triggerType);
    if (hits.empty()) return;
    const int n = system.GetParticles(_particles);
    std::vector<MowerTrigger*> eaters;
    for (const auto& hit : hits) {
        if (hit.particle < 0 || hit.particle >= n || hit.collider < 0 ||
            hit.collider >= int(system.trigger.colliders.size()))
            continue;
        auto& p = _particles[std::size_t(hit.particle)];
        // Also settles two hits on one blade in the same report: the first marks it, the second is
        // skipped.
        if (Eaten(p)) continue;
        const auto* shape = dynamic_cast<const MowerTriggerShape*>(
            system.trigger.colliders[std::size_t(hit.collider)].get());
        const engine::Collider2D* collider = shape ? shape->collider() : nullptr;
        if (!collider) continue;
        const engine::Transform& t = collider->transform();
        const engine::Vec3 to = t.position() - p.position;
        const float length = to.Length();
        // A blade right at the mower's centre has no direction and stays where it is.
        const engine::Vec3 d = length > 0.00001f ? to * (1 / length) : engine::Vec3{};
        p.remainingLifetime = p.startLifetime = triggeredTime;
        p.velocity = d * triggeredSpeed;
        // One entry per blade, so a mower that takes three is told three times, and only after
        // SetParticles has stored the changes.
        eaters.push_back(collider->gameObject().GetComponentInChildren<MowerTrigger>());
    }
    system.SetParticles(_particles, n);
    for (auto* eater : eaters)
        if (eater) eater->OnTriggerEnterGrass();
}

void GrassPlacer::OnDestroy() {
    if (auto* system = grassParticleSystem.Get(); system && _triggerSub) system->OnParticleTrigger.Unsubscribe(_triggerSub);
    _triggerSub = 0;
}

} // namespace Quorrel::Frolix::Games::LawnMower
