#pragma once
// Particles on the CPU. The simulation runs every frame after the tweens (RenderPipeline),
// drawn or not, so a headless run plays exactly like the window; every random draw goes
// through engine::Random, so a seeded run replays. A particle system is also its own renderer
// (sorting layer and order, `color` tint; `render.visible` hides it and keeps it simulating).
//
// Shapes are 2D and aim along their local +y, turned by `shape.rotation`: a cone emits from a
// base line of half-width `radius`, spreading up to `angle` degrees either side; a circle emits
// outward from inside it (`radiusThickness` 0 = from its edge only, 1 = the whole disc); a box
// emits up from inside it; an edge emits up from a line of half-length `radius`.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// A constant, or a value drawn between two constants for each particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}
    constexpr MinMaxFloat(float a, float b) : min(a), max(b) {}
    constexpr bool IsConstant() const { return min == max; }
    // Constants draw no random number.
    float Draw() const;
};

struct MinMaxColor {
    Color min = Color::White(), max = Color::White();
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color c) : min(c), max(c) {}
    constexpr MinMaxColor(Color a, Color b) : min(a), max(b) {}
    constexpr bool IsConstant() const { return min == max; }
    Color Draw() const;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Cone, Circle, Box, Edge };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vec3 position;                // in the simulation space
    Vec3 velocity;                // units per second, simulation space
    float startLifetime = 1;
    float remainingLifetime = 1;  // the particle dies at 0
    float startSize = 1;
    float rotation = 0;           // degrees
    float angularVelocity = 0;    // degrees per second
    Color startColor = Color::White();
    std::uint32_t randomSeed = 0;
    std::uint32_t insideColliders = 0;  // bit i: inside trigger collider i (kept by the system)

    float age() const { return startLifetime - remainingLifetime; }
    // 0 at birth, 1 at death.
    float normalizedAge() const;
};

struct ParticleBurst {
    float time = 0;            // seconds into the cycle
    MinMaxFloat count{30};
    int cycleCount = 1;        // 0 = repeat for ever
    float repeatInterval = 0.01f;
    float probability = 1;     // chance that each cycle fires
};

struct ParticleMainModule {
    float duration = 5;
    bool loop = true;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    MinMaxFloat startRotation{0};  // degrees
    MinMaxColor startColor;
    float gravityModifier = 0;     // times 9.81 units per second squared, down in the world
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool playOnAwake = true;       // plays at the first frame after it is enabled
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;       // particles per second
    float rateOverDistance = 0;    // particles per world unit the system moves
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float radiusThickness = 1;
    float angle = 25;              // cone spread, degrees either side
    float arc = 360;               // circle, degrees from +x
    Vec2 boxSize{1, 1};
    Vec2 position{};               // offset in the system's local space
    float rotation = 0;            // degrees; 0 aims up (+y)
};

struct ParticleVelocityModule {
    bool enabled = false;
    Vec2 velocity{};               // constant part
    Curve x, y;                    // added over the normalised age (empty curves add nothing)
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;
};

struct ParticleColorModule {
    bool enabled = false;
    Gradient color;                // times the start colour, over the normalised age
};

struct ParticleSizeModule {
    bool enabled = false;
    Curve size = Curve::Constant(0, 1, 1);  // times the start size, over the normalised age
};

struct ParticleRotationModule {
    bool enabled = false;
    MinMaxFloat angularVelocity{45};  // degrees per second, drawn at birth
};

// A region that the trigger module tests particles against (world points).
class IParticleTriggerShape {
public:
    virtual ~IParticleTriggerShape() = default;
    virtual bool Contains(Vec2 worldPoint) const = 0;
    // A world box around every point Contains accepts, asked once a step before the points, so a
    // particle outside it is not asked about; a box of negative size holds nothing. None: every
    // particle is asked.
    virtual std::optional<Rect> Bounds() const { return std::nullopt; }
};

enum class ParticleTriggerAction { Ignore, Kill, Callback };
enum class ParticleTriggerEventType { Enter, Exit, Inside, Outside };

struct ParticleTriggerHit {
    int particle = 0;  // index into the live particles at the time of the callback
    int collider = 0;  // index into trigger.colliders
    bool operator==(const ParticleTriggerHit&) const = default;
};

// One step's trigger events; only the types whose action is Callback are filled.
struct ParticleTriggerReport {
    std::vector<ParticleTriggerHit> enter, exit, inside, outside;
    const std::vector<ParticleTriggerHit>& Of(ParticleTriggerEventType type) const;
    bool Empty() const { return enter.empty() && exit.empty() && inside.empty() && outside.empty(); }
};

struct ParticleTriggerModule {
    static constexpr int kMaxColliders = 32;
    bool enabled = false;
    std::vector<std::shared_ptr<IParticleTriggerShape>> colliders;  // at most kMaxColliders are tested
    ParticleTriggerAction enter = ParticleTriggerAction::Callback;
    ParticleTriggerAction exit = ParticleTriggerAction::Callback;
    ParticleTriggerAction inside = ParticleTriggerAction::Ignore;
    ParticleTriggerAction outside = ParticleTriggerAction::Ignore;
};

struct ParticleRenderModule {
    bool visible = true;
    Sprite sprite;                 // none: round dots
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleVelocityModule velocityOverLifetime;
    ParticleColorModule colorOverLifetime;
    ParticleSizeModule sizeOverLifetime;
    ParticleRotationModule rotationOverLifetime;
    ParticleTriggerModule trigger;
    ParticleRenderModule render;

    // Raised after a step whose trigger events include a Callback type; the hits index the
    // live particles, which GetParticles/SetParticles read and write inside the handler.
    Event<ParticleSystem&, const ParticleTriggerReport&> OnParticleTrigger;

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits now, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances by hand, in steps of at most 1/50 s; `restart` plays from the start first.
    void Simulate(float seconds, bool restart = false);
    // One step of the simulation (the frame hook calls it).
    void Step(float deltaTime);

    // Playing: from Play until Stop, or until a one-shot system has emitted and its particles died.
    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const { return _playing && _emitting && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return int(_particles.size()); }
    float time() const { return _time; }

    const std::vector<Particle>& particles() const { return _particles; }
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles (the first `count`, all when negative; at most maxParticles).
    void SetParticles(const std::vector<Particle>& particles, int count = -1);
    // The last step's trigger report.
    const ParticleTriggerReport& lastTriggerReport() const { return _lastReport; }
    int GetTriggerParticles(ParticleTriggerEventType type, std::vector<Particle>& out) const;

    // Size and colour now, after the over-lifetime modules.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // A particle's position in the world.
    Vec2 WorldPosition(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Draw(RenderContext& ctx) override;
    bool HasContent() const override { return render.visible && !_particles.empty(); }

    // Steps every system on an active object.
    static void StepAll(float deltaTime, float unscaledDeltaTime);

private:
    void EmitOne();
    void EmitFor(float from, float to);  // bursts and rate over one stretch of the cycle
    void RunTriggers();
    Vec2 SystemPosition() const;

    std::vector<Particle> _particles;
    ParticleTriggerReport _lastReport;
    std::vector<const IParticleTriggerShape*> _lastShapes;
    // Kept between steps so a step allocates nothing.
    std::vector<const IParticleTriggerShape*> _shapes;
    std::vector<char> _kill;
    float _time = 0;
    double _rateCarry = 0, _distanceCarry = 0;
    Vec2 _lastPosition{};
    bool _playing = false, _emitting = false, _paused = false;
    bool _autoPlayPending = false;
};

} // namespace engine
