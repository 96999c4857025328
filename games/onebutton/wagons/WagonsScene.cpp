// The Wagons scene: a round yard with one rail ring, four wagons and bots (one per seat colour)
// placed at their start points, a "Finish" frame outside the ring that takes the balls back,
// and a still camera rig that only shakes.
#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/onebutton/CannonScene.h"
#include "games/onebutton/wagons/Wagons.h"
#include "games/onebutton/wagons/WagonsScene.h"
#include "ui/UIFactory.h"

namespace Quorrel::Frolix::Games::Wagons {

namespace {

using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;

using engine::GameObject;
using engine::Vec2;
using General::Enums::AllPlayers;

// The ring and the pickups' circle are one: wagons run over every pickup that appears.
constexpr float RingRadius = 6.6f;
// About a lap in 14 s.
constexpr float WagonSpeed = 3;
// Balls leave the yard through a frame well outside the ring and the view.
constexpr float FinishHalfWidth = 16;
constexpr float FinishHalfHeight = 10.5f;
constexpr float FinishDepth = 4;
// The view sits a little above the ring's centre, so the ring's top passes below the pause and
// skip buttons and its bottom between the lower ammunition rows.
constexpr float ViewHalfHeight = 9;
constexpr float ViewAbove = 0.8f;
constexpr float BallSize = 0.4f;
// Ahead of the large box (half depth 0.725) by more than a ball's radius: a ball is never born
// inside its own wagon.
constexpr float MuzzleAhead = 1.0f;

// Sorting orders: ground, rail, shadows, pickups, wagons (avatar above), balls, effects.
constexpr int GroundOrder = -100;
constexpr int RailOrder = -90;
constexpr int ShadowOrder = -30;
constexpr int BonusOrder = -20;
constexpr int WagonOrder = -10;
constexpr int BallOrder = 40;
constexpr int EffectOrder = 45;

// Small, Medium and Large: the drawn body, the side smoke's offset and the trigger box. A ball
// needs 0.66 s to cross the ring, in which a wagon runs 2 units on: bots below Hard aim where a
// rival is, not where it will be, so two bots left alone could miss each other for many minutes
// with wagons a unit long. At these lengths every match of bots ends within about eight.
const std::vector<WagonSizeData> Sizes = {
    {WagonSize::Small, {1.05f, 0.8f}, 0.5f, {1.05f, 0.8f}},
    {WagonSize::Medium, {1.45f, 1.05f}, 0.7f, {1.45f, 1.05f}},
    {WagonSize::Large, {1.95f, 1.45f}, 0.95f, {1.95f, 1.45f}},
};

template <class T>
GameObject* MakeBall(engine::Transform* parent, const char* name, const char* sprite) {
    return &OneButton::MakeRoundBall<T>(parent, name, sprite, BallSize, BallOrder)->gameObject();
}

template <class Effect>
GameObject* MakePuff(engine::Transform* parent, const char* name, const char* sprite, Vec2 size) {
    return OneButton::MakePuff<Effect>(parent, name, sprite, size, EffectOrder);
}

GameObject* MakeWreck(engine::Transform* parent) {
    auto* go = GameObject::Create("DieEffect", parent);
    go->AddComponent<DieEffect>();
    AddSizedSprite(SceneChild("Look", &go->transform()), "game/wagons_wreck", {1.1f, 0.9f}, {64, 52}, ShadowOrder + 1);
    return go;
}

GameObject* MakeBonus(engine::Transform* parent) {
    OneButton::PickupLook look;
    look.radius = 0.45f;
    look.size = 0.8f;
    look.order = BonusOrder;
    look.sprites = {"game/wagons_bonus_triple", "game/wagons_bonus_aim", "game/wagons_bonus_upsize",
                    "game/wagons_bonus_downsize"};
    look.shadowSprite = "game/wagons_shadow";
    look.shadowOrder = ShadowOrder;
    look.shadowOffset = {0.1f, -0.12f, 0};
    return OneButton::MakePickup<Bonus>(parent, look);
}

engine::ParticleSystem* MakeSmoke(engine::Transform* parent, const char* name, float x) {
    auto* go = SceneChild(name, parent, {x, -0.2f, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = WagonOrder - 1;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = {0.4f, 0.7f};
    ps->main.startSpeed = {0.4f, 0.9f};
    ps->main.startSize = {0.12f, 0.22f};
    ps->main.startColor = {engine::Color{0.85f, 0.85f, 0.85f, 0.8f}, engine::Color{0.6f, 0.6f, 0.6f, 0.6f}};
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->main.maxParticles = 12;
    ps->emission.rateOverTime = 8;
    ps->shape.shapeType = engine::ParticleShapeType::Circle;
    ps->shape.radius = 0.05f;
    return ps;
}

engine::ParticleSystem* MakeMuzzleFlash(engine::Transform* parent) {
    auto* go = SceneChild("Shot Particle", parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = EffectOrder;
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = {0.15f, 0.3f};
    ps->main.startSpeed = {1.5f, 3};
    ps->main.startSize = {0.1f, 0.2f};
    ps->main.startColor = {engine::Color{1, 0.85f, 0.3f, 1}, engine::Color{1, 0.55f, 0.15f, 1}};
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, {6, 9}, 1, 0.01f, 1}};
    ps->shape.angle = 30;
    return ps;
}

Wagon* MakeWagon(Players colour) {
    const std::string name(General::Enums::PlayersName(colour));
    const engine::Color seat = General::Enums::Global::ColorOf(colour);
    auto* go = GameObject::Create("Wagon " + name);
    go->SetTag("Player");
    auto* wagon = go->AddComponent<Wagon>();
    wagon->player = colour;
    wagon->radius = RingRadius;
    wagon->speed = WagonSpeed;
    wagon->rigidBody2D = KinematicBody(go);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetTrigger(true);
    box->SetSize(Sizes[1].collider);
    wagon->boxCollider2D = box;
    // The body's size node scales a sprite one unit across to the wagon's drawn size.
    auto* shadowNode = SceneChild("Shadow Size", &go->transform());
    AddSizedSprite(SceneChild("Look", &shadowNode->transform()), "game/wagons_shadow_body", {1, 1}, {64, 48}, ShadowOrder);
    auto* size = SceneChild("Body Size", &go->transform());
    AddSizedSprite(SceneChild("Look", &size->transform()), "game/wagons_body", {1, 1}, {64, 48}, WagonOrder, seat);
    wagon->bodyRenderers = {&size->transform(), &shadowNode->transform()};
    auto* shadows = SceneChild("Shadow", &go->transform());
    wagon->shadowBodies.emplace_back(&shadows->transform());
    wagon->shadowOffset = {0.08f, -0.1f, 0};
    shadowNode->transform().SetParent(&shadows->transform(), false);
    auto* sit = SceneChild("Sit Point", &go->transform(), {0, -0.05f, 0});
    sit->transform().SetLocalScale({0.6f, 0.6f, 1});
    wagon->sitPoint = &sit->transform();
    auto* muzzle = SceneChild("Aim Point", &go->transform(), {0, MuzzleAhead, 0});
    wagon->aimPoint = &muzzle->transform();
    wagon->shotParticle = MakeMuzzleFlash(&muzzle->transform());
    wagon->particlesLeft.emplace_back(MakeSmoke(&go->transform(), "Smoke Left", -Sizes[1].smoke));
    wagon->particlesRight.emplace_back(MakeSmoke(&go->transform(), "Smoke Right", Sizes[1].smoke));
    wagon->sizeData = Sizes;
    // Falls outward fast, then settles; shrinks evenly.
    wagon->dieMoveCurve = engine::Curve({{0, 0, 2, 2}, {1, 1, 0, 0}});
    wagon->dieScaleCurve = engine::Curve::Linear(0, 0, 1, 1);
    wagon->PlaceToStartPosition();
    return wagon;
}

void MakeYard() {
    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, 0, 1});
    // Wider than the view on the widest phones, so no edge of it ever shows.
    AddSizedSprite(ground, "game/wagons_ground", {2 * FinishHalfWidth + 12, 2 * FinishHalfHeight + 4}, {128, 128},
                   GroundOrder);
    auto* rail = GameObject::Create("Rail");
    const float railSize = 2 * RingRadius + 0.6f;
    AddSizedSprite(rail, "game/wagons_rail", {railSize, railSize}, {256, 256}, RailOrder);
    const float hw = FinishHalfWidth, hh = FinishHalfHeight, d = FinishDepth;
    struct Side {
        Vec2 centre, size;
    };
    const Side sides[] = {
        {{-hw - d / 2, 0}, {d, 2 * (hh + d)}},
        {{hw + d / 2, 0}, {d, 2 * (hh + d)}},
        {{0, -hh - d / 2}, {2 * (hw + d), d}},
        {{0, hh + d / 2}, {2 * (hw + d), d}},
    };
    for (const auto& side : sides) {
        auto* finish = GameObject::Create("Finish");
        finish->SetTag("Finish");
        finish->transform().SetPosition({side.centre, 0});
        auto* strip = finish->AddComponent<engine::BoxCollider2D>();
        strip->SetSize(side.size);
        strip->SetTrigger(true);
    }
}

// The seat's row of three balls, in place of the score number.
GameObject* MakeBallRow(engine::Transform* parent) {
    using F = UI::UIFactory;
    auto* rect = F::Stretch("Ball Images", parent, 10);
    auto* row = rect->gameObject().AddComponent<UI::BallImages>();
    for (int i = 0; i < 3; ++i) {
        auto* icon = F::Rect("Ball " + std::to_string(i), rect, F::Center, {float(i - 1) * 62.f, 0}, {54, 54});
        row->images.emplace_back(F::Image(icon, "ui/wagons_ball"));
    }
    return &rect->gameObject();
}

} // namespace

void BuildWagons(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = GameObject::Create("Wagons");
    auto* level = levelGo->AddComponent<Wagons>();
    level->id = "Wagons";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // the survivor first, then the later wreck
    level->winnerString = {"Wagons", "winner"};
    level->resultText = {"Wagons", "result"};
    level->poolParent = &GameObject::Create("Pool")->transform();
    level->ballImagesPrefab = [](engine::Transform* p) { return MakeBallRow(p); };
    level->sparkleEffectPrefab = [](engine::Transform* p) {
        return MakePuff<SparkleEffect>(p, "SparkleEffect", "game/wagons_sparkle", {0.8f, 0.8f});
    };
    level->cannonBallPrefab = [](engine::Transform* p) { return MakeBall<CannonBall>(p, "CannonBall", "game/wagons_ball"); };
    level->aimCannonBallPrefab = [](engine::Transform* p) {
        return MakeBall<AimCannonBall>(p, "AimCannonBall", "game/wagons_ball_aim");
    };
    level->explosionEffectPrefab = [](engine::Transform* p) {
        return MakePuff<ExplosionEffect>(p, "ExplosionEffect", "game/wagons_explosion", {1.6f, 1.6f});
    };
    level->dieEffectPrefab = [](engine::Transform* p) { return MakeWreck(p); };
    level->bonusPrefab = [](engine::Transform* p) { return MakeBonus(p); };
    // As many as may lie at once; a spawn every 4 to 7 s.
    level->bonusCount = 2;
    level->bonusCap = 2;
    level->bonusSpawnCooldown = {4, 7};
    level->bonusRadius = RingRadius;

    MakeYard();
    for (Players colour : AllPlayers) {
        Wagon* wagon = MakeWagon(colour);
        level->pawns.emplace_back(wagon);
        auto* botGo = GameObject::Create("WagonAI " + std::string(General::Enums::PlayersName(colour)));
        auto* bot = botGo->AddComponent<WagonAI>();
        bot->player = colour;
        bot->wagon = wagon;
        // A shot every 0.3 to 0.6 s while a rival is in line, as fast as the three balls and
        // their reload allow: a pair of bots firing at each other soon has one ball get through.
        bot->tryCooldown = {0.3f, 0.6f};
        level->bots.emplace_back(bot);
    }

    General::Common::StillCameraRig({0, ViewAbove}, ViewHalfHeight);
}

static LevelRegistrar reg("Wagons", {{"Wagons", &BuildWagons}});

} // namespace Quorrel::Frolix::Games::Wagons
