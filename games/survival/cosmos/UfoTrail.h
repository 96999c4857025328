#pragma once
// The fire trail of a UFO in Cosmos: a particle system in world space whose trigger module lists
// every UFO's circle. Dots younger than half a second are harmless; older ones report the UFOs
// they enter.
#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorrel::Frolix::Games::Cosmos {

// A UFO's circle as a trail's trigger region: a plain distance test. Asking the physics world
// instead would bring every collider up to date for each of the hundreds of dots every frame.
class UfoCircleShape final : public engine::IParticleTriggerShape {
public:
    explicit UfoCircleShape(engine::CircleCollider2D* circle) : _circle(circle) {}
    // A destroyed or disabled circle contains nothing.
    bool Contains(engine::Vec2 worldPoint) const override;
    engine::CircleCollider2D* collider() const { return _circle.Get(); }

private:
    engine::Ref<engine::CircleCollider2D> _circle;
    // The circle in the world, worked out again only when its transform or shape changed.
    mutable unsigned _version = 0;
    mutable float _radius = -1;
    mutable engine::Vec2 _offset{};
    mutable engine::Vec2 _centre{};
    mutable float _worldRadius = 0;
};

class UfoTrail : public engine::Behaviour {
public:
    using Triggered = std::function<void(engine::GameObject&)>;

    // Designer-set.
    engine::Ref<engine::ParticleSystem> fireTrail;
    engine::ParticleTriggerEventType triggerType = engine::ParticleTriggerEventType::Enter;
    float ignoredLifetime = 0.5f;  // seconds: younger dots never kill

    engine::ParticleSystem* Particles() const { return fireTrail.Get(); }

    // New dots live `lifetime` seconds; `ufoTriggered` hears of every object an old enough dot touched.
    void Initialize(float lifetime, Triggered ufoTriggered);
    void SetLifetime(float lifetime);

    // The objects that the report's dots of `type` touched, skipping dots younger than `ignored`.
    static std::vector<engine::GameObject*> TouchedObjects(const engine::ParticleSystem& system,
                                                           const engine::ParticleTriggerReport& report,
                                                           engine::ParticleTriggerEventType type, float ignored);

    void OnDestroy() override;

private:
    void Unlisten();

    Triggered _ufoTriggered;
    engine::Subscription _trigger = 0;
};

} // namespace Quorrel::Frolix::Games::Cosmos
