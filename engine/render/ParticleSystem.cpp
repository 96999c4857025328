/*
 * Simulates particles on the CPU and draws them as sprites or dots. StepAll walks a global list in
 * which each system registers itself, and calls Step on the active ones. Step ages, moves, emits
 * and then tests triggers, so a newborn particle is tested in the step of its birth but first
 * moves in the next. EmitFor turns a stretch of the cycle into particle counts, and EmitOne draws
 * the start values of one particle. Trigger handlers run inside Step, while hit indices still
 * match the live particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kGravity = 9.81f;
constexpr float kMaxSimulateStep = 0.02f;

std::vector<ParticleSystem*>& Systems() {
    // Never freed: objects still alive at exit unregister after static destructors ran.
    static auto* all = new std::vector<ParticleSystem*>;
    return *all;
}
// While StepAll walks the list, a system that goes leaves a hole (null) instead of moving the
// others; the holes are closed when the walk ends.
int g_stepping = 0;
bool g_holes = false;

Vec2 Rotate(Vec2 v, float degrees) {
    const float s = std::sin(degrees * kDegToRad), c = std::cos(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Fires of one burst inside [from, to) of a cycle.
int BurstFiresIn(const ParticleBurst& b, float from, float to) {
    // The range is half open, so a burst on the seam between two steps fires in just one of them.
    // An interval of zero or less counts as a single firing, which also keeps it out of the
    // division below.
    if (b.cycleCount == 1 || b.repeatInterval <= 0) return b.time >= from && b.time < to ? 1 : 0;
    const float interval = b.repeatInterval;
    // With time 1, interval 0.5, three cycles and the range 1.4 to 2.1, this gives ceil(0.8) = 1;
    // the loop then finds 1.5 and 2.0, so the burst fires twice.
    int first = int(std::ceil((from - b.time) / interval));
    // A range that starts before the burst's time gives a negative index, and there is no firing
    // before the first.
    first = std::max(first, 0);
    int fires = 0;
    // With cycleCount 0 only the break at `to` ends the loop, which relies on the interval being
    // above zero.
    for (int k = first; b.cycleCount == 0 || k < b.cycleCount; ++k) {
        const float t = b.time + float(k) * interval;
        if (t >= to) break;
        // Rounding in the division can make `first` one too low, so each time is compared with
        // `from` as well.
        if (t >= from) ++fires;
    }
    return fires;
}
// Takes the whole particles out of a running count. Steps of 1/50 s add up to a hair below a
// whole number in floating point, so a hair is forgiven.
int WholeParticles(double& carry) {
    // At 10 particles per second a step of 0.02 s adds 0.2. If five steps add up to 0.9999999, one
    // particle still comes out, and the slightly negative rest is clamped to 0.
    const double n = std::floor(carry + 1e-6);
    carry = std::max(0.0, carry - n);
    return int(n);
}
} // namespace

float MinMaxFloat::Draw() const { return IsConstant() ? min : Random::Range(min, max); }

Color MinMaxColor::Draw() const { return IsConstant() ? min : Color::Lerp(min, max, Random::Value()); }

float Particle::normalizedAge() const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    return startLifetime > 0 ? std::clamp(1 - remainingLifetime / startLifetime, 0.f, 1.f) : 1.f;
}

const std::vector<ParticleTriggerHit>& ParticleTriggerReport::Of(ParticleTriggerEventType type) const {
    switch (type) {
    case ParticleTriggerEventType::Enter: return enter;
    case ParticleTriggerEventType::Exit: return exit;
    case ParticleTriggerEventType::Inside: return inside;
    case ParticleTriggerEventType::Outside: return outside;
    }
    return enter;
}

// The list holds raw addresses, so the destructor has to take this one out again.
ParticleSystem::ParticleSystem() { Systems().push_back(this); }
ParticleSystem::~ParticleSystem() {
    auto& all = Systems();
    if (g_stepping == 0) {
        std::erase(all, this);
        return;
    }
    std::replace(all.begin(), all.end(), this, static_cast<ParticleSystem*>(nullptr));
    g_holes = true;
}

void ParticleSystem::StepAll(float deltaTime, float unscaledDeltaTime) {
    // A trigger handler may make or destroy systems: the ones it makes wait for the next frame.
    auto& all = Systems();
    const std::size_t count = all.size();
    ++g_stepping;
    // Systems added during the walk lie beyond `count`. The walk goes by index because such an
    // addition may move the vector's storage.
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* ps = all[i];
        if (!ps || ps->IsDestroying() || !ps->isActiveAndEnabled()) continue;
        ps->Step(ps->main.useUnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    // Only the outermost walk closes the holes; doing it in a nested one would shift entries under
    // the outer loop.
    if (--g_stepping == 0 && g_holes) {
        std::erase(all, static_cast<ParticleSystem*>(nullptr));
        g_holes = false;
    }
}

// Playing waits for the next Step, so settings made right after enabling, playOnAwake among them,
// still count.
void ParticleSystem::OnEnable() { _autoPlayPending = true; }

void ParticleSystem::OnDisable() {
    _autoPlayPending = false;
    Stop(ParticleStopBehavior::StopEmittingAndClear);
}

Vec2 ParticleSystem::SystemPosition() const { return transform().position().xy(); }

void ParticleSystem::Play() {
    _autoPlayPending = false;
    // Resuming only lifts the pause: time, carries and emission state stay as they were.
    if (_paused) {
        _paused = false;
        return;
    }
    // A one-shot that has finished emitting but still has live particles gets past this test and
    // starts a new cycle.
    if (_playing && _emitting) return;
    _playing = _emitting = true;
    _time = 0;
    _rateCarry = _distanceCarry = 0;
    // Distance is measured from here, so a move made while stopped emits nothing.
    _lastPosition = SystemPosition();
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    _autoPlayPending = false;
    // With StopEmitting the live particles remain, and since the pause is lifted too, later steps
    // move and age them until they die.
    _playing = _emitting = _paused = false;
    _time = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    _autoPlayPending = false;
    if (_playing || !_particles.empty()) _paused = true;
}

void ParticleSystem::Clear() {
    _particles.clear();
    _lastReport = {};
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds, bool restart) {
    if (restart) {
        Stop(ParticleStopBehavior::StopEmittingAndClear);
        Play();
    }
    // Simulating 0.05 s runs steps of 0.02, 0.02 and 0.01. The threshold keeps a rounding
    // remainder from adding one more tiny step.
    while (seconds > 1e-6f) {
        const float dt = std::min(seconds, kMaxSimulateStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not queued, before any random value is drawn. A
    // negative limit counts as 0.
    if (int(_particles.size()) >= std::max(0, main.maxParticles)) return;
    Particle p;
    // The draw order is fixed (lifetime, speed, size, rotation, colour, seed, spin, shape) so a
    // seeded run replays.
    p.startLifetime = std::max(0.f, main.startLifetime.Draw());
    p.remainingLifetime = p.startLifetime;
    const float speed = main.startSpeed.Draw();
    p.startSize = std::max(0.f, main.startSize.Draw());
    p.rotation = main.startRotation.Draw();
    p.startColor = main.startColor.Draw();
    p.randomSeed = Random::NextUInt();
    if (rotationOverLifetime.enabled) p.angularVelocity = rotationOverLifetime.angularVelocity.Draw();

    Vec2 pos{}, dir{0, 1};
    if (shape.enabled) {
        const float radius = std::max(0.f, shape.radius);
        const float thickness = std::clamp(shape.radiusThickness, 0.f, 1.f);
        switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
            const float u = Random::Range(-1.f, 1.f);
            pos = {u * radius, 0};
            // The same u sets place and tilt, so particles fan out: with radius 1 and angle 25, u
            // = 0.5 starts at x 0.5 and leans 12.5 degrees towards +x. With radius 0 the tilt
            // takes a second draw.
            const float tilt = radius > 0 ? u * shape.angle : Random::Range(-shape.angle, shape.angle);
            dir = Rotate({0, 1}, -tilt);
            break;
        }
        case ParticleShapeType::Circle: {
            const float a = Random::Value() * shape.arc;
            const float inner = 1 - thickness;
            // The square root spreads particles evenly over the area; a plain random radius would
            // crowd the middle. With thickness 0.5, a draw of 0 gives half the radius and a draw
            // of 1 the full radius.
            const float r = radius * std::sqrt(inner * inner + (1 - inner * inner) * Random::Value());
            dir = {std::cos(a * kDegToRad), std::sin(a * kDegToRad)};
            pos = dir * r;
            break;
        }
        case ParticleShapeType::Box:
            pos = {Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y};
            break;
        case ParticleShapeType::Edge:
            pos = {Random::Range(-radius, radius), 0};
            break;
        }
        // The offset is added after the turn, so shape.rotation does not swing shape.position
        // around.
        pos = Rotate(pos, shape.rotation) + shape.position;
        dir = Rotate(dir, shape.rotation);
    }
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        // The transform is applied once, at birth, so a world-space particle does not follow the
        // system afterwards. The direction is only rotated, which keeps the object's scale out of
        // the speed.
        pos = transform().TransformPoint(pos);
        dir = Rotate(dir, transform().rotationZ());
        p.position = Vec3{pos, transform().position().z};
    } else {
        p.position = Vec3{pos};
    }
    p.velocity = Vec3{dir * speed};
    _particles.push_back(p);
}

void ParticleSystem::EmitFor(float from, float to) {
    if (!emission.enabled || to <= from) return;
    for (const ParticleBurst& b : emission.bursts) {
        const int fires = BurstFiresIn(b, from, to);
        for (int i = 0; i < fires; ++i) {
            // Each firing rolls its own chance; a probability of 1 uses up no random number.
            if (b.probability < 1 && Random::Value() > b.probability) continue;
            Emit(int(std::lround(std::max(0.f, b.count.Draw()))));
        }
    }
    // The fraction of a particle left over stays in the carry, so low rates still emit over
    // several steps.
    _rateCarry += double(std::max(0.f, emission.rateOverTime)) * (to - from);
    const int n = WholeParticles(_rateCarry);
    Emit(n);
}

void ParticleSystem::Step(float deltaTime) {
    if (_autoPlayPending) {
        _autoPlayPending = false;
        if (main.playOnAwake) Play();
    }
    if (_paused) return;
    // A negative step counts as 0; the trigger tests below still run.
    const float dt = std::max(0.f, deltaTime * main.simulationSpeed);

    // Age, then drop the dead.
    for (Particle& p : _particles) p.remainingLifetime -= dt;
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    // Move.
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const Affine2D toLocal = local ? transform().worldToLocal() : Affine2D::Identity();
    const Vec2 gravityWorld{0, -kGravity * main.gravityModifier};
    // World gravity is brought into local space, so the particles of a turned system still fall
    // down in the world.
    const Vec2 gravity = local ? toLocal.ApplyVector(gravityWorld) : gravityWorld;
    const bool velocityLocal = velocityOverLifetime.space == ParticleSimulationSpace::Local;
    const Affine2D& toWorld = transform().localToWorld();
    for (Particle& p : _particles) {
        p.velocity += Vec3{gravity * dt};
        Vec2 v = p.velocity.xy();
        if (velocityOverLifetime.enabled) {
            const float t = p.normalizedAge();
            Vec2 extra = velocityOverLifetime.velocity + Vec2{velocityOverLifetime.x.Evaluate(t), velocityOverLifetime.y.Evaluate(t)};
            // Into the simulation space.
            if (velocityLocal && !local) extra = toWorld.ApplyVector(extra);
            else if (!velocityLocal && local) extra = toLocal.ApplyVector(extra);
            // Added to a copy of the velocity, so this extra does not build up from step to step
            // as gravity does.
            v += extra;
        }
        p.position += Vec3{v * dt};
        p.rotation += p.angularVelocity * dt;
    }

    // Emit.
    if (_playing && _emitting) {
        const Vec2 here = SystemPosition();
        if (emission.enabled && emission.rateOverDistance > 0) {
            // At 4 particles per unit, a move of 0.3 adds 1.2: one particle now, 0.2 carried over.
            _distanceCarry += double(Vec2::Distance(here, _lastPosition)) * emission.rateOverDistance;
            const int n = WholeParticles(_distanceCarry);
            Emit(n);
        }
        // Updated even while rateOverDistance is 0, so switching it on later does not count the
        // path already travelled.
        _lastPosition = here;
        // The minimum keeps the loop below finite: with a duration of 0, `left` would never
        // shrink.
        const float duration = std::max(1e-3f, main.duration);
        float from = _time, left = dt;
        // A step may cross the end of the cycle, even several times. With duration 1, _time 0.9
        // and dt 0.3, it emits for 0.9 to 1, then for 0 to 0.2 of the next cycle, and _time ends
        // at 0.2.
        while (_emitting) {
            const float to = from + left;
            if (to < duration) {
                EmitFor(from, to);
                _time = to;
                break;
            }
            EmitFor(from, duration);
            left = to - duration;
            if (!main.loop) {
                _emitting = false;
                _time = duration;
                break;
            }
            from = 0;
            _time = 0;
            if (left <= 0) break;
        }
    }

    RunTriggers();
    // Comes after the triggers, as they may have removed the last particle of a one-shot.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::RunTriggers() {
    // Cleared before the enabled test, so a module that was switched off leaves no old hits in the
    // report.
    _lastReport.enter.clear();
    _lastReport.exit.clear();
    _lastReport.inside.clear();
    _lastReport.outside.clear();
    if (!trigger.enabled) return;
    // Each collider needs its own bit in the 32-bit insideColliders, hence the cap.
    const int n = std::min<int>(int(trigger.colliders.size()), ParticleTriggerModule::kMaxColliders);
    _shapes.assign(std::size_t(n), nullptr);
    for (int c = 0; c < n; ++c) _shapes[std::size_t(c)] = trigger.colliders[std::size_t(c)].get();
    // A collider that moved in the list keeps its particles inside; a new one starts empty.
    if (_shapes != _lastShapes) {
        // Maps each old slot to its new one, -1 if the collider has gone. When the list A becomes
        // B, A, slot 0 maps to 1 and a particle's mask 1 turns into 2.
        std::vector<int> newIndex(_lastShapes.size(), -1);
        for (std::size_t o = 0; o < _lastShapes.size(); ++o)
            for (std::size_t c = 0; c < _shapes.size(); ++c)
                if (_lastShapes[o] && _shapes[c] == _lastShapes[o]) newIndex[o] = int(c);
        for (Particle& p : _particles) {
            std::uint32_t mask = 0;
            // The bit of a removed collider is dropped here, so its removal raises no Exit.
            for (std::size_t o = 0; o < newIndex.size(); ++o)
                if ((p.insideColliders >> o) & 1u && newIndex[o] >= 0) mask |= 1u << newIndex[o];
            p.insideColliders = mask;
        }
        _lastShapes = _shapes;
    }
    if (n == 0) return;

    using A = ParticleTriggerAction;
    ParticleTriggerReport& r = _lastReport;
    const bool kills = trigger.enter == A::Kill || trigger.exit == A::Kill || trigger.inside == A::Kill ||
                       trigger.outside == A::Kill;
    if (kills) _kill.assign(_particles.size(), 0);
    bool anyKill = false;
    // Kills are only flagged here. Erasing inside the loop would shift later particles and spoil
    // the indices already noted.
    auto note = [&](A action, std::vector<ParticleTriggerHit>& list, int i, int c) {
        if (action == A::Callback) list.push_back({i, c});
        else if (action == A::Kill) _kill[std::size_t(i)] = anyKill = true;
    };
    // The broad test: a particle outside a collider's box is outside it.
    std::array<std::optional<Rect>, ParticleTriggerModule::kMaxColliders> bounds;
    // A particle in no collider that is outside every box raises nothing when Outside is ignored:
    // with every collider bounded, the boxes alone settle it.
    bool quietOutside = trigger.outside == A::Ignore;
    std::array<Rect, ParticleTriggerModule::kMaxColliders> boxes;
    int boxCount = 0;
    for (int c = 0; c < n; ++c) {
        const IParticleTriggerShape* s = _shapes[std::size_t(c)];
        if (!s) continue;
        const std::optional<Rect> box = s->Bounds();
        bounds[std::size_t(c)] = box;
        // A collider without a box has to be asked about each particle, which rules the shortcut
        // out.
        if (!box) quietOutside = false;
        else if (box->width >= 0 && box->height >= 0) boxes[std::size_t(boxCount++)] = *box;
    }
    const auto inAnyBox = [&](Vec2 w) {
        for (int b = 0; b < boxCount; ++b)
            if (boxes[std::size_t(b)].Contains(w)) return true;
        return false;
    };
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const Affine2D toWorld = transform().localToWorld();
    for (int i = 0; i < int(_particles.size()); ++i) {
        Particle& p = _particles[std::size_t(i)];
        const Vec2 w = local ? toWorld.Apply(p.position.xy()) : p.position.xy();
        // The mask has to be 0 too: a particle that has just left every box still has its Exit to
        // raise.
        if (quietOutside && p.insideColliders == 0 && !inAnyBox(w)) continue;
        for (int c = 0; c < n; ++c) {
            const IParticleTriggerShape* s = _shapes[std::size_t(c)];
            const std::optional<Rect>& box = bounds[std::size_t(c)];
            const bool was = (p.insideColliders >> c) & 1u;
            // A null slot contains nothing, so particles count as outside it.
            const bool now = s && (!box || box->Contains(w)) && s->Contains(w);
            // Entering raises Enter and Inside in the same step; leaving raises Exit and Outside.
            if (now && !was) note(trigger.enter, r.enter, i, c);
            if (!now && was) note(trigger.exit, r.exit, i, c);
            if (now) note(trigger.inside, r.inside, i, c);
            else note(trigger.outside, r.outside, i, c);
            if (now) p.insideColliders |= 1u << c;
            else p.insideColliders &= ~(1u << c);
        }
    }
    // The handler runs before the kills, so particles about to die are still there and the hit
    // indices hold.
    if (!r.Empty()) OnParticleTrigger.Invoke(*this, r);
    // The flags go by position, so the kills apply only if the handler left the number of
    // particles unchanged.
    if (anyKill && _kill.size() == _particles.size()) {
        std::size_t i = 0;
        std::erase_if(_particles, [&](const Particle&) { return _kill[i++] != 0; });
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = _particles;
    return int(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    std::size_t n = count < 0 ? particles.size() : std::min(particles.size(), std::size_t(count));
    // With 10 particles given, a count of 20 and a limit of 8, the count is cut to 10 and then to
    // 8.
    n = std::min(n, std::size_t(std::max(0, main.maxParticles)));
    _particles.assign(particles.begin(), particles.begin() + std::ptrdiff_t(n));
}

int ParticleSystem::GetTriggerParticles(ParticleTriggerEventType type, std::vector<Particle>& out) const {
    out.clear();
    // Hits index the list as it stood during the callback. The range test only keeps an index from
    // reading past the end after particles were removed.
    for (const ParticleTriggerHit& h : _lastReport.Of(type))
        if (h.particle >= 0 && h.particle < int(_particles.size())) out.push_back(_particles[std::size_t(h.particle)]);
    return int(out.size());
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.startSize * (sizeOverLifetime.enabled ? std::max(0.f, sizeOverLifetime.size.Evaluate(p.normalizedAge())) : 1.f);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(p.normalizedAge()) : p.startColor;
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSimulationSpace::Local ? transform().TransformPoint(p.position.xy()) : p.position.xy();
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (!render.visible) return;
    Canvas2D& canvas = ctx.canvas;
    // Only the view is set, because WorldPosition has already applied the object's transform to
    // local particles.
    canvas.SetTransform(ctx.view);
    const Sprite& sprite = render.sprite;
    // The size is the height and the width follows the picture: size 2 with a 3:1 sprite is drawn
    // 6 by 2.
    const float aspect = sprite && sprite.Size().y > 0 ? sprite.Size().x / sprite.Size().y : 1.f;
    for (const Particle& p : _particles) {
        const float size = CurrentSize(p);
        if (size <= 0) continue;
        const Vec2 w = WorldPosition(p);
        const Color c = CurrentColor(p) * color;
        if (c.a <= 0) continue;
        if (sprite) {
            ImageStyle st;
            st.tint = c;
            st.rotation = p.rotation;
            // A quarter turn would be drawn as an unturned copy (see NudgeQuarterTurn).
            if (std::fabs(std::remainder(st.rotation, 180.f)) > 89.999f) st.rotation += 1e-3f;
            const Rect dst{w.x - size * aspect / 2, w.y - size / 2, size * aspect, size};
            canvas.DrawSprite(sprite, dst, st);
        } else {
            canvas.FillCircle(w, size / 2, c);
        }
    }
}

} // namespace engine
