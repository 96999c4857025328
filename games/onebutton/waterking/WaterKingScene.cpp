// The WaterKing scene: open water with a round arena marked by buoys (the "Finish" trigger),
// four rings with their bots (one per seat colour) waiting just outside it near the seats'
// corners, facing the middle, and a still camera rig.
#include <cctype>
#include <cmath>

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/onebutton/waterking/WaterKing.h"
#include "games/onebutton/waterking/WaterKingScene.h"

namespace Quorrel::Frolix::Games::WaterKing {

namespace {

// The level's id: its catalogue record, its scene and its text table.
constexpr const char* Id = "WaterKing";

using engine::GameObject;
using engine::Vec2;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;

constexpr float ArenaRadius = 6;
constexpr float RingRadius = 0.6f;
// Just outside the arena (its edge plus the ring and a little water).
constexpr float StartDistance = ArenaRadius + RingRadius + 0.5f;
constexpr float ViewHalfHeight = 7.8f;

// The rings' motion, chosen together at the physics step of 0.02 s. Mass 1, drag 2: the thrust
// (moveForce x step time as a force) of 16 gives a top speed of 8, so a held button crosses the
// arena (12 units) in about 2 s; the launch (3 x pushForce as an impulse) of 5.2 carries a ring
// 2.6 units, from its start to about 1.5 units inside the edge.
constexpr float RingMass = 1;
constexpr float RingDrag = 2;
constexpr float MoveForce = 800;
constexpr float PushForce = 1.73f;
// Inflatable rings bounce off each other.
constexpr float Bounciness = 0.8f;

// Sorting orders: water, arena, reflections, rings (avatars above).
constexpr int WaterOrder = -100;
constexpr int ArenaOrder = -90;
constexpr int BuoyOrder = -80;
constexpr int ReflectionOrder = -40;
constexpr int RingOrder = -10;

void MakeWater() {
    auto* water = GameObject::Create("Water");
    water->transform().SetPosition({0, 0, 1});
    AddSizedSprite(water, "game/waterking_water", {40, 24}, {128, 128}, WaterOrder);
    auto* arena = GameObject::Create("Finish");
    arena->SetTag("Finish");
    AddSizedSprite(SceneChild("Look", &arena->transform()), "game/waterking_arena", {2 * ArenaRadius, 2 * ArenaRadius},
                   {256, 256}, ArenaOrder);
    auto* trigger = arena->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(ArenaRadius);
    trigger->SetTrigger(true);
    // Buoys along the edge.
    constexpr int Buoys = 24;
    for (int i = 0; i < Buoys; ++i) {
        const float a = float(i) * 2 * float(M_PI) / Buoys;
        auto* buoy = SceneChild("Buoy", &arena->transform(), {ArenaRadius * std::cos(a), ArenaRadius * std::sin(a), 0});
        AddSizedSprite(buoy, i % 2 ? "game/waterking_buoy_red" : "game/waterking_buoy_white", {0.35f, 0.35f}, {32, 32},
                       BuoyOrder);
    }
}

std::string Lower(std::string s) {
    for (auto& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

Balloon* MakeBalloon(Players colour, Vec2 direction) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* root = GameObject::Create("Balloon " + name);
    root->transform().SetPosition({direction * StartDistance, 0});
    // Facing the middle: the ring's up axis points at the origin.
    root->transform().SetLocalEulerAngles({0, 0, std::atan2(-direction.x, direction.y) * 180 / float(M_PI) + 180});
    auto* balloon = root->AddComponent<Balloon>();
    balloon->player = colour;

    auto* bodyGo = SceneChild("Body", &root->transform());
    bodyGo->SetTag("Player");
    bodyGo->SetLayer(engine::LayerMask::NameToLayer("Default"));
    auto* rb = bodyGo->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(RingMass);
    rb->SetDrag(RingDrag);
    rb->SetAngularDrag(2);
    auto* c = bodyGo->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(RingRadius);
    c->SetMaterial({0.2f, Bounciness});
    bodyGo->AddComponent<BalloonContacts>()->balloon = balloon;
    balloon->body = &bodyGo->transform();
    balloon->rigidBody = rb;
    balloon->circle = c;
    balloon->go = bodyGo;
    balloon->goRenderer = AddSizedSprite(SceneChild("Look", &bodyGo->transform()), "game/waterking_ring_" + Lower(name),
                                         {2 * RingRadius + 0.2f, 2 * RingRadius + 0.2f}, {64, 64}, RingOrder);

    // Under the ring's root, so an empty seat's ring shows no reflection either.
    auto* reflection = SceneChild("Reflection", &root->transform());
    AddSizedSprite(SceneChild("Look", &reflection->transform()), "game/waterking_reflection",
                   {2 * RingRadius + 0.3f, 2 * RingRadius}, {64, 54}, ReflectionOrder);
    balloon->reflection = &reflection->transform();
    balloon->offset = {0.12f, -0.28f, 0};
    balloon->playerScale = {0.7f, 0.7f, 0.7f};
    balloon->rotateForce = 50;
    balloon->moveForce = MoveForce;
    balloon->pushForce = PushForce;
    balloon->pushedTroubleshoot = 0.5f;
    return balloon;
}

} // namespace

void BuildWaterKing(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = GameObject::Create(Id);
    auto* level = levelGo->AddComponent<WaterKing>();
    level->id = Id;
    level->musicData = {General::Common::MusicType::Pirate, 0.6f};
    level->resultDescending = true;  // more knock-outs rank first
    level->resultText = {Id, "result"};

    MakeWater();
    // Near the seats' corners of the in-game screen: Blue bottom right, Green bottom left, Red
    // top left, Pink top right.
    const Vec2 corners[] = {{2, -1}, {-2, -1}, {-2, 1}, {2, 1}};
    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        Balloon* balloon = MakeBalloon(colour, corners[i].Normalized());
        level->pawns.emplace_back(balloon);
        auto* botGo = GameObject::Create("BalloonAI " + std::string(General::Enums::PlayersName(colour)));
        auto* bot = botGo->AddComponent<BalloonAI>();
        bot->player = colour;
        bot->balloon = balloon;
        level->bots.emplace_back(bot);
    }

    auto* rigGo = GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = ViewHalfHeight;
    cam->backgroundColor = engine::Color::FromRGBA8(38, 120, 170);
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->minMaxSize = {ViewHalfHeight, ViewHalfHeight};
    rig->useLockedPosition = true;
    rig->lockedPosition = {0, 0, -10};
    rig->useReturnFromShake = true;
}

static LevelRegistrar reg(Id, {{Id, &BuildWaterKing}});

} // namespace Quorrel::Frolix::Games::WaterKing
