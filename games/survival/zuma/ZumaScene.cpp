// Zuma's paths and the pieces of its chains. Each seat's path is an inward spiral in one quarter
// of the view: rounded rings a unit apart, so balls (0.75 across) of neighbouring rings never
// touch, starting at the screen's outer edge and ending 1.5 from the spiral's centre.
#include "games/survival/zuma/ZumaScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "games/survival/zuma/Zuma.h"
#include "games/survival/zuma/ZumaEnd.h"
#include "games/survival/zuma/ZumaLines.h"
#include "games/survival/zuma/ZumaTuning.h"

namespace Quorrel::Frolix::Games::Zuma {

namespace {

using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using namespace Tuning;

// A view of size 6 is 12 high and about 21 wide: the quarters' centres.
constexpr float QuarterX = 5.33f, QuarterY = 3;
// The spiral: the rings' half height from `OuterRadius` inward by `RingGap` a turn, their half
// width `Straight` more, the corners rounded by `Roundness` (2 would be ellipses).
constexpr float OuterRadius = 2.5f, RingGap = 1, Straight = 2.3f, Roundness = 3;
constexpr float EndFromCentre = 1.5f, AngleStep = 0.12f;
constexpr float BallRadius = 0.375f;  // of a proxy of scale 1, a ball of size 0.75
constexpr int BallOrder = 0, EffectOrder = 100;
// The frog under its character (whose sprites draw at 0 and up), the shot over everything.
constexpr int FrogShadowOrder = -30, FrogOrder = -20, EyeOrder = -15, ShotShadowOrder = 180, ShotOrder = 190;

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

engine::GameObject* MakeWall(engine::Vec2 at, engine::Vec2 size) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({at.x, at.y, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return wall;
}

ZumaBall* MakeShot(Players colour, engine::Transform* holder, ZumaLines* lines) {
    auto* go = SceneChild("Shot", holder);
    auto* ball = go->AddComponent<ZumaBall>();
    ball->player = colour;
    ball->zumaLines = lines;
    ball->parent = holder;
    ball->body = &go->transform();
    auto* rb = KinematicBody(go);
    ball->rigidBody2D = rb;
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(ShotRadius);
    circle->SetTrigger(true);
    circle->SetEnabled(false);
    ball->circleCollider2D = circle;
    auto* look = SceneChild("Look", &go->transform());
    ball->spriteRenderer = AddSizedSprite(look, "zuma/ball", {ShotSize, ShotSize}, {64, 64}, ShotOrder);
    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "zuma/shadow", {ShotSize, ShotSize}, {64, 64}, ShotShadowOrder);
    ball->shadow = &shadow->transform();
    ball->shadowOffset = ShadowOffset;
    return ball;
}

ZumaFrog* MakeFrog(Players colour, engine::Vec2 at, ZumaLines* lines) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = engine::GameObject::Create("Frog " + name);
    go->SetTag("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* frog = go->AddComponent<ZumaFrog>();
    frog->player = colour;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({FrogSize, FrogSize});
    frog->boxCollider2D = box;
    auto* body = SceneChild("Body", &go->transform());
    frog->body = &body->transform();
    AddSizedSprite(SceneChild("Look", &body->transform()), "zuma/frog", {FrogSize + 0.2f, FrogSize + 0.2f}, {128, 128},
                   FrogOrder, General::Enums::Global::ColorOf(colour));
    for (float x : {-0.3f, 0.3f})
        frog->eyeSprites.emplace_back(
            AddSizedSprite(SceneChild("Eye", &body->transform(), {x, 0.42f, 0}), "zuma/eye", {0.3f, 0.3f}, {32, 32}, EyeOrder));
    // The character sits on the frog and does not turn with it.
    frog->spawnParent = &SceneChild("Character", &go->transform(), {0, -0.1f, 0})->transform();
    frog->spawnParent->SetLocalScale({0.6f, 0.6f, 1});
    auto* holder = SceneChild("Ball Holder", &body->transform(), HoldPosition);
    frog->zumaBallParent = &holder->transform();
    frog->holdPosition = HoldPosition;
    frog->firePosition = FirePosition;
    frog->zumaBall = MakeShot(colour, &holder->transform(), lines);
    frog->prepareTime = PrepareTime;
    frog->fireSpeed = FireSpeed;
    frog->eyeDownAlpha = EyeDownAlpha;
    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "zuma/shadow", {FrogSize + 0.2f, FrogSize + 0.2f}, {64, 64}, FrogShadowOrder);
    frog->shadow = &shadow->transform();
    frog->shadowOffset = ShadowOffset;
    return frog;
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

void BuildZuma(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = engine::GameObject::Create(Zuma::Id);
    auto* zuma = levelGo->AddComponent<Zuma>();
    zuma->id = Zuma::Id;
    zuma->musicData = {General::Common::MusicType::Fast, 0.6f};
    zuma->resultDescending = true;  // the longest time ranks first
    zuma->winnerString = {Zuma::Id, "winner"};
    zuma->resultText = {Zuma::Id, "result"};

    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(ViewHalfHeight, engine::Color::FromRGBA8(92, 140, 96));
    // The bounds applied their default size when added; fit the view again with its own.
    if (auto* bounds = cam->GetComponent<Framework::OrthoGameBounds>()) cam->orthographicSize = bounds->GetSize(ViewHalfHeight);

    auto* lines = BuildZumaLines();
    lines->forwardSpeed = ChainSpeed;
    zuma->zumaLines = lines;
    const float w = ViewHalfWidth + WallThickness / 2, h = ViewHalfHeight + WallThickness / 2;
    for (float side : {-1.f, 1.f}) {
        MakeWall({0, side * h}, {2 * w + WallThickness, WallThickness});
        MakeWall({side * w, 0}, {WallThickness, 2 * h + WallThickness});
    }

    const auto paths = ZumaPaths();
    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        const std::string name(General::Enums::PlayersName(colour));
        ZumaFrog* frog = MakeFrog(colour, ZumaSpiralCentre(i), lines);
        zuma->pawns.emplace_back(frog);

        auto* bot = engine::GameObject::Create("ZumaFrogAI " + name)->AddComponent<ZumaFrogAI>();
        bot->player = colour;
        bot->zumaFrog = frog;
        bot->idleTime = BotIdleTime;
        bot->waitTime = BotWaitTime;
        bot->followTime = BotFollowTime;
        bot->rotateSpeed = BotRotateSpeed;
        zuma->bots.emplace_back(bot);

        const auto& path = paths[std::size_t(i)];
        const engine::Vec2 at = path.PointAtDistance(path.Length() - EndBeforePathEnd);
        auto* endGo = engine::GameObject::Create("ZumaEnd " + name);
        endGo->SetTag("Finish");  // shots pass over it
        endGo->transform().SetPosition({at.x, at.y, 0});
        auto* end = endGo->AddComponent<ZumaEnd>();
        end->zuma = zuma;
        end->player = colour;
        auto* circle = endGo->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(EndRadius);
        circle->SetTrigger(true);
        end->circleCollider2D = circle;
    }
}

static LevelRegistrar reg(Zuma::Id, {{Zuma::Id, &BuildZuma}});

} // namespace Quorrel::Frolix::Games::Zuma
