// The Cosmos scene: the view as the field, the drifting planets behind it, four UFOs near the
// corners heading inward, each with its fire trail and its bot, the trail edges' parent at the
// origin and the death effect's template.
#include "games/survival/cosmos/CosmosScene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/Global.h"
#include "core/TimedEffect.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "games/survival/cosmos/Cosmo.h"
#include "games/survival/cosmos/CosmosTuning.h"

namespace Quorrel::Frolix::Games::Cosmos {

namespace {

using engine::Color;
using engine::GameObject;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

class DieEffect : public General::Common::TimedEffect {};

// Drawing order, back to front: the stars, the planets (-200 to -100), the trails, the UFOs'
// discs, the characters (from 0), the domes over them.
constexpr int StarsOrder = -300, TrailOrder = -10, DiscOrder = -5, DomeOrder = 30, LightningOrder = 40,
              DieOrder = 100;

engine::GameObject* MakeDie(engine::Transform* parent) {
    auto* go = GameObject::Create("Die", parent);
    auto* effect = go->AddComponent<DieEffect>();
    effect->body = &go->transform();
    AddSizedSprite(SceneChild("Look", &go->transform()), "cosmos_game/burst", {1.8f, 1.8f}, {128, 128}, DieOrder);
    return go;
}

// The planets' data: five to nine entries over four pictures, each tinted by its own gradient.
std::vector<Planets::PlanetData> PlanetList() {
    const std::array<std::pair<Color, Color>, 4> tints{{{Color::FromRGBA8(90, 70, 160), Color::FromRGBA8(180, 150, 240)},
                                                        {Color::FromRGBA8(80, 90, 110), Color::FromRGBA8(170, 180, 200)},
                                                        {Color::FromRGBA8(150, 80, 50), Color::FromRGBA8(240, 170, 100)},
                                                        {Color::FromRGBA8(40, 100, 120), Color::FromRGBA8(110, 210, 220)}}};
    const int count = engine::Random::Range(MinPlanets, MaxPlanets + 1);
    std::vector<Planets::PlanetData> list;
    for (int i = 0; i < count; ++i) {
        const int kind = i % 4;
        Planets::PlanetData data;
        data.sprite = "cosmos_game/planet_" + std::to_string(kind);
        // Dim when small, bright when large: the small ones seem further away.
        data.color = engine::Gradient::TwoColors(tints[std::size_t(kind)].first, tints[std::size_t(kind)].second);
        data.minMaxSize = i < 4 ? engine::Vec2{0.5f, 1} : engine::Vec2{0.15f, 0.5f};
        data.minMaxSpeed = PlanetSpeed;
        list.push_back(std::move(data));
    }
    return list;
}

void MakeStars() {
    auto* stars = GameObject::Create("Stars");
    for (int x = -2; x < 2; ++x)
        for (int y = -1; y < 1; ++y)
            AddSizedSprite(SceneChild("Stars", &stars->transform(), {float(x) * 5.12f + 2.56f, float(y) * 5.12f + 2.56f, 0}),
                           "cosmos_game/stars", {5.12f, 5.12f}, {256, 256}, StarsOrder);
}

engine::ParticleSystem* MakeTrail(GameObject* ufoGo, Players colour) {
    auto* go = SceneChild("Fire Trail", &ufoGo->transform(), {0, -TrailOffset, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = TrailOrder;
    ps->main.loop = true;
    ps->main.playOnAwake = false;  // the UFO lights it when it starts flying
    ps->main.startLifetime = StartScale;
    ps->main.startSpeed = 0;
    ps->main.startSize = TrailDotSize;
    const Color seat = General::Enums::Global::ColorOf(colour);
    ps->main.startColor = Color{0.5f + seat.r / 2, 0.5f + seat.g / 2, 0.5f + seat.b / 2, 1};
    // World space: the dots stay where they were laid, and the edges take their positions as they are.
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->main.maxParticles = TrailMaxParticles;
    // Over time, not over distance: the jump of a wrap lays nothing between the two sides.
    ps->emission.rateOverTime = TrailRate;
    ps->emission.rateOverDistance = 0;
    ps->shape.enabled = false;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = engine::Gradient::TwoColors(Color{1, 0.85f, 0.3f, 1}, Color{0.9f, 0.2f, 0.1f, 0.6f});
    ps->trigger.enabled = true;
    ps->trigger.enter = engine::ParticleTriggerAction::Callback;
    ps->trigger.exit = engine::ParticleTriggerAction::Ignore;
    auto* trail = go->AddComponent<UfoTrail>();
    trail->fireTrail = ps;
    return ps;
}

Ufo* MakeUfo(Players colour, engine::Vec2 at) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = GameObject::Create("Ufo " + name);
    go->SetTag("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    // Heading inward: toward the centre, turned by StartTurn.
    go->transform().SetRotationZ(std::atan2(at.x, -at.y) * 180.f / 3.14159265f + StartTurn);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(UfoRadius);
    circle->SetTrigger(true);  // UFOs meet as trigger entries and never push each other
    auto* ufo = go->AddComponent<Ufo>();
    ufo->player = colour;
    ufo->body = &go->transform();
    ufo->rigidBody2D = rb;
    ufo->circleCollider2D = circle;
    ufo->steeringCurve = engine::Curve::Linear(0, SteeringAtAhead, 1, SteeringAtSide);
    ufo->moveSpeed = MoveSpeed;
    ufo->rotateSpeed = RotateSpeed;
    ufo->lightningEffectTimer = LightningTimer;
    ufo->startScale = StartScale;
    ufo->scaleSpeed = ScaleSpeed;

    auto* look = SceneChild("Ufo Go", &go->transform());
    AddSizedSprite(SceneChild("Disc", &look->transform()), "cosmos_game/disc", {1.05f, 1.05f}, {128, 128}, DiscOrder,
                   General::Enums::Global::ColorOf(colour));
    AddSizedSprite(SceneChild("Dome", &look->transform()), "cosmos_game/dome", {0.6f, 0.6f}, {64, 64}, DomeOrder);
    // The character shows only inside the dome.
    SceneChild("Mask", &look->transform())->AddComponent<engine::SpriteMask>()->size = {0.52f, 0.52f};
    auto* spawn = SceneChild("Spawn Point", &look->transform(), {0, -0.04f, 0});
    spawn->transform().SetLocalScale({0.36f, 0.36f, 1});
    ufo->spawnPoint = &spawn->transform();
    ufo->ufoGo = look;

    auto* lightning = SceneChild("Lightning", &go->transform());
    AddSizedSprite(lightning, "cosmos_game/lightning", {1.4f, 1.4f}, {128, 128}, LightningOrder);
    lightning->SetActive(false);
    ufo->lightningEffect = lightning;

    auto* alert = go->AddComponent<engine::AudioSource>();
    alert->playOnAwake = false;
    alert->SetLoop(true);
    ufo->alertAudioSource = alert;

    MakeTrail(go, colour);
    ufo->ufoTrail = go->GetComponentInChildren<UfoTrail>(true);
    return ufo;
}

} // namespace

void BuildCosmos(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above: nothing falls

    auto* levelGo = GameObject::Create(LevelId);
    auto* cosmo = levelGo->AddComponent<Cosmo>();
    cosmo->id = LevelId;
    cosmo->musicData = {General::Common::MusicType::Fast, 0.6f};
    cosmo->resultDescending = true;  // the longest time ranks first
    cosmo->winnerString = {LevelId, "winner"};
    cosmo->resultText = {LevelId, "result"};
    cosmo->alertClip = "sfx/Alert";

    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(ViewHalfHeight, Color::FromRGBA8(14, 18, 44));
    cosmo->gameCamera = cam->gameObject().GetComponent<Framework::OrthoGameBounds>();
    MakeStars();

    auto* planetsGo = GameObject::Create("Planets");
    auto* planets = planetsGo->AddComponent<Planets>();
    planets->planetsParent = &planetsGo->transform();
    planets->planetData = PlanetList();
    cosmo->planets = planets;

    // The edges take the dots' world positions as their own points.
    auto* edgesGo = GameObject::Create("Trail Edges");
    auto* controller = edgesGo->AddComponent<CosmoController>();
    controller->parentBody = &edgesGo->transform();
    cosmo->cosmoController = controller;

    cosmo->diePrefab = &MakeDie;
    cosmo->dieParent = &GameObject::Create("Dies")->transform();

    const std::array<engine::Vec2, 4> corners{{{-StartCorner.x, StartCorner.y},
                                               {StartCorner.x, StartCorner.y},
                                               {StartCorner.x, -StartCorner.y},
                                               {-StartCorner.x, -StartCorner.y}}};
    std::vector<Ufo*> ufos;
    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        Ufo* ufo = MakeUfo(colour, corners[std::size_t(i)]);
        ufos.push_back(ufo);
        cosmo->pawns.emplace_back(ufo);
        auto* bot = GameObject::Create("UfoAI " + std::string(General::Enums::PlayersName(colour)))->AddComponent<UfoAI>();
        bot->player = colour;
        bot->ufo = ufo;
        bot->rayDistance = RayDistance;
        bot->numRays = NumRays;
        bot->angleRange = AngleRange;
        bot->freeMoveTimer = FreeMoveTimer;
        cosmo->bots.emplace_back(bot);
    }
    // Every trail reports the dots that enter any UFO.
    for (Ufo* ufo : ufos)
        for (Ufo* other : ufos)
            ufo->GetUfoTrail()->Particles()->trigger.colliders.push_back(
                std::make_shared<UfoCircleShape>(other->CircleCollider2D()));
}

static LevelRegistrar reg(LevelId, {{LevelId, &BuildCosmos}});

} // namespace Quorrel::Frolix::Games::Cosmos
