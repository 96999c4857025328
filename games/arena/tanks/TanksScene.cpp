// The Tanks scene: a walled arena of 40 x 22 with seven blocks laid out symmetrically, its
// navigation surface, a tank and its bot in each corner, the shell and wreck templates, and the
// camera rig that keeps every living tank in view.
#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavShape.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/arena/tanks/Tanks.h"
#include "games/arena/tanks/TanksScene.h"

namespace Quorrel::Frolix::Games::Tanks {

namespace {

using engine::GameObject;
using engine::Vec2;
using General::Common::AddNavAgent;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;

// The arena, world units, centred on the origin.
constexpr Vec2 ArenaSize{40, 22};
constexpr float WallThickness = 1;
// A hull is 2 long and 1.6 wide; every lane between blocks and walls is 3 or more across.
constexpr Vec2 HullSize{1.6f, 2};
struct Block {
    Vec2 at, size;
};
constexpr Block Blocks[] = {
    {{0, 0}, {3, 3}},                                    // the middle
    {{-9, 0}, {2, 5}},     {{9, 0}, {2, 5}},             // bars before the side lanes
    {{-4.5f, 6}, {3, 2}},  {{4.5f, 6}, {3, 2}},          // the top pair
    {{-4.5f, -6}, {3, 2}}, {{4.5f, -6}, {3, 2}},         // the bottom pair
};
// Each tank starts in its seat's corner of the screen (Blue lower right, Green lower left, Red
// upper left, Pink upper right). The tanks above one another see each other 15 apart, inside
// the firing range, so the bots engage at once; across the arena they are 32 apart.
constexpr Vec2 Starts[] = {{16, -7.5f}, {-16, -7.5f}, {-16, 7.5f}, {16, 7.5f}};
constexpr float StartAngles[] = {90, -90, -90, 90};  // facing the middle

constexpr int GroundOrder = -100;
constexpr int WreckOrder = -60;
constexpr int ShadowOrder = -40;
constexpr int WallOrder = -20;
constexpr int HullOrder = 0;
constexpr int TurretOrder = 20;  // the seated character draws between hull and turret cap
constexpr int ShellOrder = 40;
constexpr int SmokeOrder = 50;
constexpr int BarOrder = 60;

void MakeWall(engine::Transform* parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite) {
    auto* go = SceneChild(name, parent, {at.x, at.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    auto* look = SceneChild(name + " Look", &go->transform());
    AddSizedSprite(look, sprite, size, {100, 100}, WallOrder);
}

GameObject* MakeShell(engine::Transform* parent) {
    auto* go = GameObject::Create("Shell", parent);
    go->SetLayer(engine::LayerMask::NameToLayer("Active"));
    auto* shell = go->AddComponent<Bullet>();
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(0.02f);  // light: a hit barely pushes a tank
    rb->SetFreezeRotation(true);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.25f, 0.5f});
    shell->body = &go->transform();
    shell->rigidBody2D = rb;
    shell->boxCollider2D = box;
    shell->bulletSpeed = 50;  // 10 units a second
    shell->bulletDamage = {10, 21};
    auto* look = SceneChild("Shell Look", &go->transform());
    AddSizedSprite(look, "game/tanks_shell", {0.3f, 0.6f}, {24, 48}, ShellOrder);
    shell->bulletGo = look;
    auto* blast = SceneChild("Blast", &go->transform());
    AddSizedSprite(blast, "game/tanks_blast", {1.6f, 1.6f}, {96, 96}, SmokeOrder);
    blast->SetActive(false);
    shell->explosionGo = blast;
    shell->explosionTime = 0.6f;
    return go;
}

GameObject* MakeWreck(engine::Transform* parent) {
    auto* go = GameObject::Create("Wreck", parent);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2.2f, 2.2f});
    box->SetTrigger(true);  // the hull stays the obstacle for shells and tanks; this carves the mesh
    go->AddComponent<engine::NavModifier>()->SetArea(engine::NavAreas::NotWalkable);
    AddSizedSprite(go, "game/tanks_wreck", {2.6f, 2.6f}, {104, 104}, WreckOrder);
    return go;
}

Tank* MakeTank(Players colour, Vec2 at, float angle, engine::NavSurface* surface) {
    const std::string name(General::Enums::PlayersName(colour));
    const engine::Color tint = General::Enums::Global::ColorOf(colour);
    auto* go = GameObject::Create("Tank " + name);
    go->SetTag("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    go->transform().SetRotationZ(angle);
    auto* tank = go->AddComponent<Tank>();
    tank->player = colour;
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(4);          // 7.5 units/s² at full throttle
    rb->SetAngularDrag(5);
    tank->rigidBody2D = rb;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(HullSize);
    tank->boxCollider2D = box;
    auto* engineSound = go->AddComponent<engine::AudioSource>();
    engineSound->playOnAwake = false;
    tank->audioSource = engineSound;
    tank->drive.maxSpeed = 6;  // the arena is 40 across: a fast lap, not a blur
    tank->aimSpeed = 120;
    tank->miss = 2;

    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "game/tanks_shadow", {1.8f, 2.2f}, {72, 88}, ShadowOrder);
    tank->shadows.emplace_back(&shadow->transform());
    auto* hull = SceneChild("Hull", &go->transform());
    tank->renderers.emplace_back(AddSizedSprite(hull, "game/tanks_hull", {1.8f, 2.2f}, {72, 88}, HullOrder, tint));

    auto* turret = SceneChild("Turret", &go->transform());
    tank->turret = &turret->transform();
    auto* turretLook = SceneChild("Turret Look", &turret->transform(), {0, 0.35f, 0});
    tank->renderers.emplace_back(AddSizedSprite(turretLook, "game/tanks_turret", {0.9f, 1.9f}, {36, 76}, TurretOrder, tint));
    // Outside the hull however the turret turns, so a shell never meets its own tank.
    auto* muzzle = SceneChild("Muzzle", &turret->transform(), {0, 1.7f, 0});
    tank->bulletPoint = &muzzle->transform();

    auto* bar = SceneChild("Health Bar", &go->transform());
    tank->healthBarT = &bar->transform();
    auto* barBack = SceneChild("Back", &bar->transform(), {0, 1.5f, 0});
    AddSizedSprite(barBack, "game/tanks_bar_back", {1.6f, 0.22f}, {64, 10}, BarOrder);
    auto* barFill = SceneChild("Fill", &bar->transform(), {0, 1.5f, 0});
    auto* fill = AddSizedSprite(barFill, "game/tanks_bar", {1.5f, 0.14f}, {60, 6}, BarOrder + 1, tint);
    fill->material.fillMethod = engine::FillMethod::Horizontal;
    tank->healthBarR = fill;

    auto* smoke = SceneChild("Smoke", &go->transform(), {0, 0.2f, 0});
    AddSizedSprite(smoke, "game/tanks_smoke", {1.6f, 1.6f}, {96, 96}, SmokeOrder);
    smoke->SetActive(false);
    tank->smoke.emplace_back(smoke);

    auto* botGo = SceneChild("TankAI " + name, &go->transform());
    auto* bot = botGo->AddComponent<TankAI>();
    bot->player = colour;
    bot->tank = tank;
    bot->agent = AddNavAgent(botGo, surface, tank->drive.maxSpeed, 0.5f);
    return tank;
}

} // namespace

void BuildTanks(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, 0, 1});
    AddSizedSprite(ground, "game/tanks_ground", ArenaSize, {160, 88}, GroundOrder);

    auto* walls = GameObject::Create("Walls");
    const float halfW = ArenaSize.x / 2, halfH = ArenaSize.y / 2, t = WallThickness;
    MakeWall(&walls->transform(), "Wall Top", {0, halfH - t / 2}, {ArenaSize.x, t}, "game/tanks_wall");
    MakeWall(&walls->transform(), "Wall Bottom", {0, -halfH + t / 2}, {ArenaSize.x, t}, "game/tanks_wall");
    MakeWall(&walls->transform(), "Wall Left", {-halfW + t / 2, 0}, {t, ArenaSize.y - 2 * t}, "game/tanks_wall");
    MakeWall(&walls->transform(), "Wall Right", {halfW - t / 2, 0}, {t, ArenaSize.y - 2 * t}, "game/tanks_wall");
    int index = 0;
    for (const Block& b : Blocks) MakeWall(&walls->transform(), "Block " + std::to_string(index++), b.at, b.size, "game/tanks_block");

    auto* navGo = GameObject::Create("Arena Surface");
    auto* surface = navGo->AddComponent<engine::NavSurface>();
    surface->bounds = {-halfW, -halfH, ArenaSize.x, ArenaSize.y};
    surface->cellSize = 0.2f;
    surface->agentRadius = 0.9f;  // half a hull's width and a little room
    surface->colliderLayers = engine::LayerMask::GetMask({"Default"});

    auto* levelGo = GameObject::Create("Tanks");
    auto* level = levelGo->AddComponent<Tanks>();
    level->id = "Tanks";
    level->musicData = {General::Common::MusicType::Tanks, 0.6f};
    level->resultDescending = true;  // in play first, then the most kills and damage
    level->resultText = {"Tanks", "result"};
    level->surface = surface;
    level->bullet = [](engine::Transform* p) { return MakeShell(p); };
    level->bulletParent = &GameObject::Create("Shells")->transform();
    level->obstacle = [](engine::Transform* p) { return MakeWreck(p); };
    level->obstacleParent = &GameObject::Create("Wrecks")->transform();

    for (int i = 0; i < 4; ++i) {
        Tank* tank = MakeTank(AllPlayers[i], Starts[i], StartAngles[i], surface);
        level->pawns.emplace_back(tank);
        level->bots.emplace_back(tank->GetComponentInChildren<TankAI>());
    }

    auto* rigGo = GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 12;
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->radius = 4;
    rig->minMaxSize = {8, 12.5f};  // never closer than a third of the arena, at most all of it
    rig->useLimit = true;
    rig->limit = {-halfW - 1, halfW + 1, -halfH - 1, halfH + 1};
    rig->useReturnFromShake = true;
    rig->SetInstant(true);
}

static LevelRegistrar reg("Tanks", {{"Tanks", &BuildTanks}});

} // namespace Quorrel::Frolix::Games::Tanks
