// Zuma's paths and the pieces of its chains. Each seat's path is an inward spiral in one quarter
// of the view: rounded rings a unit apart, so balls (0.75 across) of neighbouring rings never
// touch, starting at the screen's outer edge and ending 1.5 from the spiral's centre.
#include "games/survival/zuma/ZumaScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/utils/SceneSprite.h"
#include "engine/physics/Collider2D.h"
#include "games/survival/zuma/ZumaLines.h"

namespace Quorrel::Frolix::Games::Zuma {

namespace {

using General::Common::KinematicBody;
using General::Common::SceneChild;

// A view of size 6 is 12 high and about 21 wide: the quarters' centres.
constexpr float QuarterX = 5.33f, QuarterY = 3;
// The spiral: the rings' half height from `OuterRadius` inward by `RingGap` a turn, their half
// width `Straight` more, the corners rounded by `Roundness` (2 would be ellipses).
constexpr float OuterRadius = 2.5f, RingGap = 1, Straight = 2.3f, Roundness = 3;
constexpr float EndFromCentre = 1.5f, AngleStep = 0.12f;
constexpr float BallRadius = 0.375f;  // of a proxy of scale 1, a ball of size 0.75
constexpr int BallOrder = 0, EffectOrder = 100;

float SignedPower(float v, float e) { return std::copysign(std::pow(std::fabs(v), e), v); }

engine::Spline Spiral(engine::Vec2 centre, float outward) {
    const float e = 2 / Roundness;
    const auto local = [e](float a) {
        const float r = OuterRadius - RingGap * a / (2 * std::numbers::pi_v<float>);
        return engine::Vec2{(Straight + r) * SignedPower(std::cos(a), e), r * SignedPower(std::sin(a), e)};
    };
    // Left quarters start on the left edge, right ones on the right; the top quarters turn one
    // way and the bottom ones the other, so all four mirror each other.
    const auto world = [&](engine::Vec2 l) {
        return engine::Vec2{centre.x + outward * l.x, centre.y + (centre.y > 0 ? l.y : -l.y)};
    };
    const auto inside = [&](float a) {
        const engine::Vec2 l = local(a);
        return a > std::numbers::pi_v<float> && std::hypot(l.x, l.y) < EndFromCentre;
    };
    std::vector<engine::Vec2> points;
    float a = 0;
    for (; !inside(a); a += AngleStep) points.push_back(world(local(a)));
    // The end exactly at its distance from the centre, between the last step and this one.
    float lo = a - AngleStep, hi = a;
    for (int i = 0; i < 24; ++i) (inside((lo + hi) / 2) ? hi : lo) = (lo + hi) / 2;
    points.push_back(world(local(lo)));
    return engine::Spline(std::move(points), false, engine::SplineKind::CatmullRom);
}

} // namespace

engine::Vec2 ZumaSpiralCentre(int seat) {
    // Blue top left, Green top right, Red bottom left, Pink bottom right.
    return {seat % 2 == 0 ? -QuarterX : QuarterX, seat < 2 ? QuarterY : -QuarterY};
}

std::vector<engine::Spline> ZumaPaths() {
    std::vector<engine::Spline> paths;
    for (int seat = 0; seat < 4; ++seat) {
        const engine::Vec2 c = ZumaSpiralCentre(seat);
        paths.push_back(Spiral(c, c.x < 0 ? -1.f : 1.f));
    }
    return paths;
}

engine::GameObject* MakeLineBall(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("LineBall", parent);
    go->SetTag("Ball");
    auto* ball = go->AddComponent<LineBall>();
    ball->body = &go->transform();
    ball->rigidBody2D = KinematicBody(go);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(BallRadius);
    circle->SetTrigger(true);
    return go;
}

engine::GameObject* MakeDestroyEffect(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("ZumaDestroyEffect", parent);
    auto* effect = go->AddComponent<ZumaDestroyEffect>();
    effect->body = &go->transform();
    const struct {
        const char* name;
        engine::MinMaxFloat speed, size;
        int count;
    } parts[] = {{"Chips", {1.5f, 3.2f}, {0.12f, 0.22f}, 10}, {"Dust", {0.3f, 1.0f}, {0.3f, 0.45f}, 5}};
    for (const auto& part : parts) {
        auto* ps = SceneChild(part.name, &go->transform())->AddComponent<engine::ParticleSystem>();
        ps->sortingOrder = EffectOrder;
        ps->main.loop = false;
        ps->main.duration = 0.3f;
        ps->main.playOnAwake = false;
        ps->main.startLifetime = {0.3f, 0.6f};
        ps->main.startSpeed = part.speed;
        ps->main.startSize = part.size;
        ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0, {float(part.count), float(part.count)}, 1, 0.01f, 1}};
        ps->shape.shapeType = engine::ParticleShapeType::Circle;
        ps->shape.radius = 0.2f;
        effect->coloredParticleSystems.emplace_back(ps);
    }
    return go;
}

ZumaLines* BuildZumaLines(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("ZumaLines", parent);
    auto* lines = go->AddComponent<ZumaLines>();
    lines->splineContainer = ZumaPaths();
    lines->ballsParent = &SceneChild("Balls", &go->transform())->transform();
    lines->lineBallPrefab = MakeLineBall;
    lines->effectsParent = &SceneChild("Effects", &go->transform())->transform();
    lines->destroyEffectPrefab = MakeDestroyEffect;
    auto* renderer = SceneChild("Ball Renderer", &go->transform())->AddComponent<ZumaBallsRenderer>();
    renderer->sortingOrder = BallOrder;
    renderer->lines = lines;
    return lines;
}

} // namespace Quorrel::Frolix::Games::Zuma
