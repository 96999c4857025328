#pragma once
// The lawn: one particle system that a single burst fills with the whole grass field, laid out
// on a jittered grid and shuffled (so the bots' random picks spread over the lawn) before the
// seats are built. A grass particle that enters a mower's grass trigger flies into the mower,
// dies a moment later and counts once for that mower's seat.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"

namespace Quorrel::Frolix::Games::LawnMower {

class GrassPlacer : public engine::Behaviour {
public:
    // The depth range the grass is spread over.
    static constexpr float MaxDepth = 10;

    // Designer-set.
    engine::Ref<engine::ParticleSystem> grassParticleSystem;
    int maxCount = 1505;
    float maxOffset = 0.85f;  // radius of a particle's shift inside its cell, before its size
    int initialDelay = 500;   // milliseconds from the burst to the placement
    engine::ParticleTriggerEventType triggerType = engine::ParticleTriggerEventType::Enter;
    float triggeredSpeed = 10;
    float triggeredTime = 0.1f;

    engine::ParticleSystem* GrassParticleSystem() const { return grassParticleSystem.Get(); }
    int MaxCount() const { return maxCount; }
    // Live grass particles now (eaten ones still flying included).
    int LiveCount() const;
    // Whether the lawn was laid.
    bool Initialized() const { return _initialized; }

    // Lays the lawn: the burst, the wait, the placement and the shuffle.
    engine::Routine Initialize();
    // Whether the system can hold the whole burst and keep every particle alive for a match;
    // logs what is wrong when not.
    bool CheckCapacity() const;

    // Where particle `index` of `total` lies: its cell of a grid over the shape's box, row by row
    // from the lower left, shifted at random inside it, at a random depth.
    engine::Vec3 CalculatePosition(int index, int totalParticles) const;
    // Cols and rows of the grid for `total` particles over a box of `size`.
    static engine::Vec2i GridOf(engine::Vec2 size, int total);
    // Shuffles the first `numParticlesAlive` particles in place.
    static void ShuffleParticles(std::vector<engine::Particle>& particles, int numParticlesAlive);
    // An eaten particle: it already had its last flight given.
    bool Eaten(const engine::Particle& particle) const;

    void OnDestroy() override;

private:
    void OnParticleTrigger(engine::ParticleSystem& system, const engine::ParticleTriggerReport& report);

    std::vector<engine::Particle> _particles;
    engine::Subscription _triggerSub = 0;
    bool _initialized = false;
};

} // namespace Quorrel::Frolix::Games::LawnMower
