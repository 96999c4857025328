/*
 * Steers a UFO by setting its direction once per update. A fan of rays is cast around the heading
 * first; when one hits, the UFO takes the direction that Dangerous leaves in best, and the wander
 * timer stands still for that frame. Otherwise it heads for _target, which RefreshTarget redraws
 * when the timer runs out. The static Dangerous does the geometry and takes the ray cast as a
 * function, so it needs neither a UFO nor the physics world.
 */
#include "games/survival/cosmos/UfoAI.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics2D.h"
#include "games/survival/cosmos/Ufo.h"

namespace Quorrel::Frolix::Games::Cosmos {

using engine::Vec2;

namespace {

Vec2 Normalised(Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A UFO standing on its target has no direction to it; the threshold gives a zero vector there
    // instead of dividing by zero.
    return length > 0.00001f ? v * (1 / length) : Vec2{};
}

} // namespace

void UfoAI::Init() {
    // The fan's step divides by one less than the rays.
    if (numRays == 1) {
        engine::Log::Warningf("Cosmos: a bot's fan of 1 ray has no step between its rays; {} rays are used",
                              DefaultNumRays);
        numRays = DefaultNumRays;
    }
    _target = {};
    _freeMoveTimer = 0;
}

void UfoAI::OnUpdate(float dt) {
    const Ufo* u = ufo.Get();
    if (!isActive || !u || u->IsDead() || !Ufo::Playing()) return;
    UpdateAI(dt);
}

void UfoAI::UpdateAI(float dt) {
    Ufo* u = ufo.Get();
    if (!u) return;
    Vec2 best;
    if (Dangerous(best)) {
        u->SetDirection(best);
        return;
    }
    // Toward the target as it stands, before a refresh moves it.
    const Vec2 d = Normalised(_target - u->Position());
    _freeMoveTimer -= dt;
    if (_freeMoveTimer <= 0) {
        _freeMoveTimer = engine::Random::Range(freeMoveTimer.x, freeMoveTimer.y);
        RefreshTarget();
    }
    u->SetDirection(d);
}

void UfoAI::RefreshTarget() {
    const Ufo* u = ufo.Get();
    const Vec2 size = u ? u->BackgroundSize() : Vec2{};
    const float x = engine::Random::Range(-size.x / 2, size.x / 2);
    const float y = engine::Random::Range(-size.y / 2, size.y / 2);
    _target = {x, y};
}

bool UfoAI::Dangerous(Vec2& best) const {
    const Ufo* u = ufo.Get();
    best = {};
    if (!u) return false;
    const auto* circle = u->CircleCollider2D();
    const Fan fan{rayDistance, angleRange, numRays};
    // The rays start inside the UFO's own circle; the query leaves out the collider it starts in.
    const RayCast cast = [](Vec2 origin, Vec2 direction, float length) -> std::optional<float> {
        const auto hit = engine::Physics2D::Raycast(origin, direction, length);
        if (!hit) return std::nullopt;
        return hit.distance;
    };
    return Dangerous(u->Position(), u->Body()->up(), circle ? circle->radius() : 0, fan, cast, best);
}

bool UfoAI::Dangerous(Vec2 position, Vec2 up, float radius, const Fan& fan, const RayCast& cast, Vec2& best) {
    const float o = radius / 2 + 0.1f;
    // Both ends of the range get a ray: -150 to 150 with 10 rays makes steps of 300 / 9, about
    // 33.3 degrees.
    const float step = fan.numRays > 1 ? (fan.angleRange.y - fan.angleRange.x) / float(fan.numRays - 1) : 0;
    Vec2 a{}, b{};
    bool hit = false;
    for (int k = 0; k < fan.numRays; ++k) {
        const float radians = (fan.angleRange.x + float(k) * step) * 3.14159265358979f / 180.f;
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 dir{up.x * c - up.y * s, up.x * s + up.y * c};  // counterclockwise
        const Vec2 n = Normalised(dir);
        float length = fan.rayDistance;
        // The start already lies o along the ray, so the cast is shorter by o and still ends at
        // rayDistance from the centre.
        if (const auto distance = cast(position + dir * o, n, fan.rayDistance - o)) {
            length = *distance;
            hit = true;
        }
        a = a + n * fan.rayDistance;
        b = b + n * length;
    }
    // Rays that hit nothing cancel out, so b - a holds what the hits cut off: one hit at 1 on a
    // ray of 2.5 leaves 1.5 pointing back along that ray.
    best = Normalised(b - a);
    return hit;
}

} // namespace Quorrel::Frolix::Games::Cosmos
