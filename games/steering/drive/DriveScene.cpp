// The Drive scene: a figure-eight track of two square lobes on grass, crossing at the origin
// under a bridge; walls beyond grass verges, a few tyres, eight checkpoints, four start poses
// before the line, the bots' waypoints on the racing line, and four cars with their bots. The
// camera shows the whole track and follows the people's cars while they race.
#include "games/steering/drive/DriveScene.h"

#include <string>

#include "core/Global.h"
#include "core/camera/CameraVelocityFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/steering/drive/DriveTuning.h"
#include "games/steering/drive/Drivers.h"

namespace Quorrel::Frolix::Games::Drive {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

constexpr const char* LevelId = "Drive";
// Drawing order, back to front: the ground (road, lines, marks, walls, cars below the bridge),
// then the bridge deck, its rails and marks, then the cars on it (lifted by TopLift).
constexpr int RoadOrder = -300, LineOrder = -290, SkidOrder = -280, WallOrder = -250, ShadowOrder = -70,
              WheelOrder = -60, CarOrder = -50, DustOrder = -40, DeckOrder = 100, DeckSkidOrder = 105,
              RailOrder = 110, SparkOrder = 400;
constexpr int TopLift = 200;

const char* const Default = "Default";
const char* const AlwaysTop = "Always Top";
const char* const RoadIgnore = "Road Ignore";
const char* const RoadLayer = "Road";
// The bridge's triggers sit on a layer that meets the cars on the ground and on the deck alike.
const char* const TriggerLayer = "Walkable";

struct Box {
    float x0, x1, y0, y1;
    Vec2 Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    Vec2 Size() const { return {x1 - x0, y1 - y0}; }
};

constexpr float S = Side, R = RoadHalfWidth, W = WallOffset, T = WallThickness;

// The road under the centre lines, one rectangle per side, each reaching over its corners.
constexpr Box Roads[] = {
    {-R, R, -S - R, S + R},          // north-bound, over the bridge
    {-S - R, S + R, -R, R},          // west-bound, under it
    {-R, S + R, S - R, S + R},       // north-east lobe, top
    {S - R, S + R, -R, S + R},       // north-east lobe, right
    {-S - R, -S + R, -S - R, R},     // south-west lobe, left
    {-S - R, R, -S - R, -S + R},     // south-west lobe, bottom
};
// The walls of the ground. The two islands inside the lobes are solid; the west-bound road's
// walls run on under the bridge, so a car below never turns into the bridge's road.
constexpr Box Walls[] = {
    {W, S - W, W, S - W},                    // north-east island
    {-S + W, -W, -S + W, -W},                // south-west island
    {-W - T, S + W + T, S + W, S + W + T},   // north-east, top
    {S + W, S + W + T, -W - T, S + W + T},   // north-east, right
    {-W, S + W + T, -W - T, -W},             // west-bound, south side
    {-W - T, -W, DeckEnd, S + W + T},        // north-bound, west side north of the bridge
    {-S - W - T, -S - W, -S - W - T, W + T}, // south-west, left
    {-S - W - T, W + T, -S - W - T, -S - W}, // south-west, bottom
    {W, W + T, -S - W - T, -DeckEnd},        // north-bound, east side south of the bridge
    {-S - W - T, W, W, W + T},               // west-bound, north side
};
// The tyres on the outer verges of the corners.
constexpr Vec2 Tyres[] = {{-4.5f, S + 4.5f}, {S + 4.5f, S + 4.5f}, {S + 4.5f, -4.5f},
                          {-S - 4.5f, 4.5f}, {-S - 4.5f, -S - 4.5f}, {4.5f, -S - 4.5f}};

// Checkpoints in driving order, each turned so that its up side points along the road; the
// first is the start and finish line. None lies on the bridge.
struct Gate {
    Vec2 at;
    float angle;
};
constexpr Gate Checkpoints[] = {{{21, S}, 270},  {{S, 14}, 180},   {{14, 0}, 90},  {{-14, 0}, 90},
                                {{-S, -14}, 180}, {{-14, -S}, 270}, {{0, -20}, 0}, {{0, 20}, 0}};
// The start poses, two by two before the line. The line lies just before a corner, so a car
// that has finished rolls on into the corner's outer verge, off the racing line.
constexpr Vec2 Starts[] = {{16.5f, S + 1.5f}, {16.5f, S - 1.5f}, {12.5f, S + 1.5f}, {12.5f, S - 1.5f}};

// The bots' route: every 8 along the straights, and in at each corner by way of a point inside it.
constexpr Vec2 Route[] = {
    {21, S},      {23, S},      {S - 1.5f, S - 1.5f}, {S, 22},      {S, 14},        {S, 6},
    {S - 1.5f, 1.5f}, {22, 0},  {14, 0},              {6, 0},       {-6, 0},        {-14, 0},
    {-22, 0},     {-S + 1.5f, -1.5f}, {-S, -6},       {-S, -14},    {-S, -22},      {-S + 1.5f, -S + 1.5f},
    {-22, -S},    {-14, -S},    {-6, -S},             {-1.5f, -S + 1.5f}, {0, -22}, {0, -14},
    {0, -6},      {0, 6},       {0, 14},              {0, 22},      {1.5f, S - 1.5f}, {6, S},
};

// Every shape of the track hangs on one static body, so the physics keeps one body for them all.
engine::Transform* trackRoot = nullptr;

GameObject* Piece(const std::string& name, const Box& box, const char* layer, const std::string& tag = {}) {
    auto* go = GameObject::Create(name, trackRoot);
    go->transform().SetPosition({box.Centre(), 0});
    if (!tag.empty()) go->SetTag(tag);
    if (layer) go->SetLayer(engine::LayerMask::NameToLayer(layer));
    go->AddComponent<engine::BoxCollider2D>()->SetSize(box.Size());
    return go;
}

void Look(GameObject* go, const std::string& sprite, Vec2 size, Vec2 pixels, int order) {
    AddSizedSprite(SceneChild("Look", &go->transform()), sprite, size, pixels, order);
}

void BuildTrack(Drivers& level) {
    auto* root = GameObject::Create("Track");
    root->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    trackRoot = &root->transform();
    for (const Box& road : Roads) {
        auto* go = Piece("Road", road, RoadLayer, "Road");
        go->GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
        Look(go, "drive/road", road.Size(), {64, 64}, RoadOrder);
    }
    for (const Box& wall : Walls) {
        const bool island = wall.Size().x > 2 * T && wall.Size().y > 2 * T;
        Look(Piece(island ? "Island" : "Wall", wall, Default), island ? "drive/island" : "drive/wall", wall.Size(),
             island ? Vec2{128, 128} : Vec2{32, 32}, WallOrder);
    }
    for (Vec2 at : Tyres) {
        auto* go = GameObject::Create("Tyre", trackRoot);
        go->SetTag("Obstacle");
        go->transform().SetPosition({at, 0});
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
        Look(go, "drive/tyre", {1.2f, 1.2f}, {64, 64}, WallOrder);
    }

    // The bridge: its deck and rails meet only the cars on it; two ramps overlap the deck where
    // a car drives up, and over the crossing the car's body takes the jump layer.
    const Box deck{-W, W, -RampFar, RampFar};
    auto* deckGo = GameObject::Create("Deck");
    deckGo->transform().SetPosition({deck.Centre(), 0});
    Look(deckGo, "drive/deck", deck.Size(), {64, 128}, DeckOrder);
    for (float side : {-1.f, 1.f}) {
        const float x = side * (W + T / 2);
        Look(Piece("Rail", {x - T / 2, x + T / 2, -RampFar, RampFar}, AlwaysTop), "drive/rail", {T, 2 * RampFar},
             {32, 32}, RailOrder);
    }
    const Box tops[] = {{-W, W, -RampFar, -RampNear}, {-W, W, -DeckEnd, DeckEnd}, {-W, W, RampNear, RampFar}};
    for (const Box& top : tops) Piece("TapTop", top, TriggerLayer, "TapTop")->GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
    Piece("TapJump", {-W, W, -W, W}, TriggerLayer, "TapJump")->GetComponent<engine::BoxCollider2D>()->SetTrigger(true);

    for (std::size_t i = 0; i < std::size(Checkpoints); ++i) {
        const Gate& gate = Checkpoints[i];
        auto* go = GameObject::Create("Checkpoint " + std::to_string(i), trackRoot);
        go->SetTag("Finish");
        go->transform().SetPosition({gate.at, 0});
        go->transform().SetEulerAngles({0, 0, gate.angle});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize({2 * W, 1});
        box->SetTrigger(true);
        Look(go, i == 0 ? "drive/checker" : "drive/line", {2 * R, i == 0 ? 0.75f : 0.25f}, {128, i == 0 ? 16.f : 8.f},
             LineOrder);
        level.checkpoints.emplace_back(&go->transform());
    }
    for (std::size_t i = 0; i < std::size(Starts); ++i) {
        auto* go = GameObject::Create("Start " + std::to_string(i));
        go->transform().SetPosition({Starts[i], 0});
        go->transform().SetEulerAngles({0, 0, Checkpoints[0].angle});
        level.spawnPoints.emplace_back(&go->transform());
    }
    for (Vec2 at : Route) level.aIWaypoints.items.push_back({at, 0});
}

engine::TrailRenderer* SkidTrail(engine::Transform* parent, const char* name, int order) {
    auto* trail = SceneChild(name, parent)->AddComponent<engine::TrailRenderer>();
    trail->time = 2.5f;
    trail->minVertexDistance = 0.15f;
    trail->startWidth = trail->endWidth = 0.22f;
    trail->SetColors(engine::Color{0.1f, 0.1f, 0.12f, 0.55f}, engine::Color{0.1f, 0.1f, 0.12f, 0});
    trail->sortingOrder = order;
    trail->emitting = false;
    return trail;
}

engine::ParticleSystem* Dust(engine::Transform* parent) {
    auto* ps = SceneChild("Dust", parent)->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = DustOrder;
    ps->main.startLifetime = {0.3f, 0.6f};
    ps->main.startSpeed = {0.3f, 0.9f};
    ps->main.startSize = {0.2f, 0.4f};
    ps->main.startColor = {engine::Color{0.62f, 0.5f, 0.32f, 0.8f}, engine::Color{0.5f, 0.4f, 0.25f, 0.6f}};
    ps->main.gravityModifier = 0;
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->main.maxParticles = 40;
    ps->emission.rateOverTime = 0;
    ps->shape.radius = 0.2f;
    return ps;
}

engine::ParticleSystem* Sparkles() {
    auto* ps = GameObject::Create("Sparkles")->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = SparkOrder;
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = {0.15f, 0.35f};
    ps->main.startSpeed = {2, 5};
    ps->main.startSize = {0.08f, 0.18f};
    ps->main.startColor = {engine::Color{1, 0.9f, 0.4f, 1}, engine::Color{1, 0.6f, 0.2f, 1}};
    ps->main.gravityModifier = 0;
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->main.maxParticles = 30;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({.time = 0, .count = {12}});
    return ps;
}

Driver* MakeCar(Players colour, Drivers& level) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = GameObject::Create("Car " + name);
    go->SetTag("Player");
    go->transform().SetPosition({Starts[std::size_t(colour)], 0});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(1);
    rb->SetDrag(LinearDrag);
    rb->SetAngularDrag(AngularDrag);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(CarSize);
    auto* car = go->AddComponent<Driver>();
    car->player = colour;
    car->rigidBody2d = rb;
    car->collider2d = box;
    car->engineForce = EngineForce;
    car->roadLayerMask = engine::LayerMask::GetMask({RoadLayer});
    car->steeringSpeed = SteeringSpeed;
    car->fullThrottleVelocity = FullThrottleVelocity;
    car->torqueCurve = engine::Curve({{0, TorqueAtRest, 0, 0}, {TorqueFullAt, 1, 0, 0}, {1, 1, 0, 0}});
    car->backwardForceCurve = engine::Curve::Linear(0, 0, 1, ReverseForce);
    car->carGrip = CarGrip;
    car->gripSpeedFactor = GripSpeedFactor;
    car->maxGripValue = MaxGrip;
    car->topSortingLift = TopLift;

    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "drive/shadow", CarSize * 1.05f, {64, 112}, ShadowOrder);
    car->shadowData.push_back({&go->transform(), &shadow->transform(), {0.15f, -0.2f, 0}});
    AddSizedSprite(SceneChild("Look", &go->transform()), "drive/car", CarSize, {64, 112}, CarOrder,
                   General::Enums::Global::ColorOf(colour));
    auto* seat = SceneChild("Seat", &go->transform(), {0, -0.15f, 0});
    seat->transform().SetLocalScale({0.55f, 0.55f, 1});
    car->spawnPoint = &seat->transform();

    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float side = i % 2 == 0 ? -1.f : 1.f;
        auto* wheelGo = SceneChild("Wheel", &go->transform(), {side * WheelAt.x, front ? WheelAt.y : -WheelAt.y, 0});
        auto* wheel = wheelGo->AddComponent<DriverWheel>();
        wheel->driver = car;
        wheel->steering = front;
        wheel->roadLayerMask = car->roadLayerMask;
        AddSizedSprite(SceneChild("Look", &wheelGo->transform()), "drive/wheel", {0.25f, 0.45f}, {16, 28}, WheelOrder);
        if (!front) {
            wheel->skidMark = true;
            wheel->minimalSkidSlideSpeed = MinimalSkidSlideSpeed;
            wheel->skidMarkTrail = SkidTrail(&wheelGo->transform(), "Skid", SkidOrder);
            wheel->skidMarkTrailAlwaysTop = SkidTrail(&wheelGo->transform(), "Skid Top", DeckSkidOrder);
            wheel->dust = true;
            wheel->emissionCount = DustPerUnit;
            wheel->dustParticles = Dust(&wheelGo->transform());
        }
        car->wheels.emplace_back(wheel);
    }
    auto* sound = go->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    car->engineSound = sound;
    level.pawns.emplace_back(car);

    auto* bot = GameObject::Create("DriverAI " + name)->AddComponent<DriverAI>();
    bot->player = colour;
    bot->driver = car;
    bot->minimalDistanceToNextWaypoint = MinimalDistanceToNextWaypoint;
    bot->randomOffset = RandomOffset;
    bot->timeBeforeStuck = TimeBeforeStuck;
    for (const auto& row : Throttles) bot->difficultData.push_back({row.difficult, row.full, row.small});
    car->driverAI = bot;
    level.bots.emplace_back(bot);
    return car;
}

void BuildCamera() {
    auto* rigGo = GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = ViewHalfHeight;
    cam->backgroundColor = engine::Color::FromRGBA8(104, 170, 72);
    auto* rig = rigGo->AddComponent<Framework::CameraVelocityFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->offset = CameraLookAhead;
    rig->radius = 6;
    rig->minMaxSize = {FollowMinSize, ViewHalfHeight};
    rig->useLimit = true;
    rig->limit = {-LimitHalfWidth, LimitHalfWidth, -LimitHalfHeight, LimitHalfHeight};
}

} // namespace

void BuildDrive(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above: nothing falls

    auto* levelGo = GameObject::Create(LevelId);
    auto* level = levelGo->AddComponent<Drivers>();
    level->id = LevelId;
    level->musicData = {General::Common::MusicType::Drive, 0.6f};
    level->resultDescending = false;  // the smallest time ranks first
    level->resultText = {LevelId, "result"};
    level->dieCount = 0;  // nobody goes out in a race
    level->closedLoopTrack = true;
    level->laps = 3;
    // The ground and the deck never meet; the road's shapes only answer the off-road query.
    level->separateLayers = {{Default, AlwaysTop}, {Default, RoadIgnore}, {RoadLayer, Default},
                             {RoadLayer, AlwaysTop}, {RoadLayer, RoadIgnore}, {RoadLayer, TriggerLayer}};

    BuildCamera();
    BuildTrack(*level);
    auto* sparkles = Sparkles();
    for (Players colour : AllPlayers) MakeCar(colour, *level)->sparkles = sparkles;
}

static LevelRegistrar reg(LevelId, {{LevelId, &BuildDrive}});

} // namespace Quorrel::Frolix::Games::Drive
