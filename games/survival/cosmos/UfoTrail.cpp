/*
 * Tells a handler which game objects the dots of a particle trail have touched. UfoCircleShape
 * answers whether a point lies in a circle, from world values it keeps between calls. UfoTrail
 * subscribes to the particle system's trigger event, lets TouchedObjects turn a report into
 * objects and passes them on one by one. The subscription handle ties Initialize, Unlisten and
 * OnDestroy together; 0 means not subscribed.
 */
#include "games/survival/cosmos/UfoTrail.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quorrel::Frolix::Games::Cosmos {

bool UfoCircleShape::Contains(engine::Vec2 p) const {
    const engine::CircleCollider2D* c = _circle.Get();
    if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) return false;
    const auto& t = c->transform();
    const engine::Vec2 offset = c->offset();
    // The stored radius starts at -1, so the first call works the circle out even if the
    // transform's version is still 0.
    if (t.version() != _version || c->radius() != _radius || offset.x != _offset.x || offset.y != _offset.y) {
        _version = t.version();
        _radius = c->radius();
        _offset = offset;
        const auto scale = t.lossyScale();
        // The larger scale factor keeps the region a circle under uneven scale: radius 0.5 with
        // scale (2, -3) gives 1.5.
        _worldRadius = _radius * std::max(std::abs(scale.x), std::abs(scale.y));
        _centre = t.position().xy() + offset;
    }
    const float dx = p.x - _centre.x, dy = p.y - _centre.y;
    return dx * dx + dy * dy <= _worldRadius * _worldRadius;
}

void UfoTrail::Initialize(float lifetime, Triggered ufoTriggered) {
    _ufoTriggered = std::move(ufoTriggered);
    SetLifetime(lifetime);
    // Without this, a second Initialize would leave the old subscription in place and touches
    // would be reported twice.
    Unlisten();
    if (auto* ps = fireTrail.Get()) {
        // The handler may destroy this trail, so the loop below asks the reference again before
        // each call.
        engine::Ref<UfoTrail> self(this);
        _trigger = ps->OnParticleTrigger.Subscribe([self](engine::ParticleSystem& system,
                                                          const engine::ParticleTriggerReport& report) {
            if (!self || !self->_ufoTriggered) return;
            // The handler may put out UFOs; it reads the objects first.
            for (engine::GameObject* touched : TouchedObjects(system, report, self->triggerType, self->ignoredLifetime))
                if (self) self->_ufoTriggered(*touched);
        });
    }
}

void UfoTrail::SetLifetime(float lifetime) {
    if (auto* ps = fireTrail.Get()) ps->main.startLifetime = lifetime;
}

std::vector<engine::GameObject*> UfoTrail::TouchedObjects(const engine::ParticleSystem& system,
                                                          const engine::ParticleTriggerReport& report,
                                                          engine::ParticleTriggerEventType type, float ignored) {
    std::vector<engine::GameObject*> touched;
    const auto& particles = system.particles();
    const auto& colliders = system.trigger.colliders;
    // One entry per hit: an object that three dots entered in the same report is listed three
    // times.
    for (const auto& hit : report.Of(type)) {
        if (hit.particle < 0 || hit.particle >= int(particles.size())) continue;
        if (particles[std::size_t(hit.particle)].age() < ignored) continue;
        if (hit.collider < 0 || hit.collider >= int(colliders.size())) continue;
        const auto* shape = dynamic_cast<const UfoCircleShape*>(colliders[std::size_t(hit.collider)].get());
        if (engine::Collider2D* c = shape ? shape->collider() : nullptr) touched.push_back(&c->gameObject());
    }
    return touched;
}

void UfoTrail::Unlisten() {
    if (_trigger)
        if (auto* ps = fireTrail.Get()) ps->OnParticleTrigger.Unsubscribe(_trigger);
    _trigger = 0;
}

void UfoTrail::OnDestroy() { Unlisten(); }

} // namespace Quorrel::Frolix::Games::Cosmos
