// The BattleCity scene: a dark floor under the map loaded at set-up, a frame of walls around it
// that nothing leaves, the pools' templates, four tanks in the corners with their bots, the
// bots' navigation surface over the map and a fixed camera.
#include "games/arena/battlecity/BattleCityScene.h"

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/arena/battlecity/BattleCity.h"

namespace Quorrel::Frolix::Games::BattleCity {

namespace {

using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using engine::GameObject;
using engine::Vec2;

constexpr const char* Id = "BattleCity";

// The map spans 26 x 26 cells of 0.5 from -6.5 to 6.5; the camera shows it whole with the
// seats' joysticks at the sides.
constexpr float HalfMap = 6.5f;
constexpr float CameraSize = 7;
// A 0.9 hull passes a one-unit gap.
constexpr float Hull = 0.9f;
constexpr float BulletRadius = 0.1f;
constexpr float BonusSize = 0.8f;

// Higher orders draw on top. A pickup at 4 lies under the tanks, whose order is 5 plus the number
// of their colour.
constexpr int FloorOrder = -20;
constexpr int BonusOrder = 4;
constexpr int TankOrder = 5;
constexpr int ShieldOrder = 7;
constexpr int BulletOrder = 8;
constexpr int ExplosionOrder = 10;

// Designer values of the four bodies: type, hits, speed, bullets in flight, bullet speed.
constexpr TankBody Bodies[] = {
    {TankType::Basic, 1, 2.5f, 1, 7},
    {TankType::Fast, 1, 3.5f, 1, 9},
    {TankType::Power, 1, 3, 2, 9},
    {TankType::Armor, 3, 2.5f, 2, 9},
};
// In the same order as Bodies: MakeTank reads both arrays with one index, so a body added or moved
// in one must be changed in the other.
constexpr const char* BodySprites[] = {"game/battlecity_tank_basic", "game/battlecity_tank_fast",
                                       "game/battlecity_tank_power", "game/battlecity_tank_armor"};

// A static inside a function is created on first use, so the table is ready whenever it is asked
// for. An empty optional means that MapTable returns the designer's rows.
std::optional<std::vector<MapWeight>>& TestTable() {
    static std::optional<std::vector<MapWeight>> table;
    return table;
}

GameObject* MakeBullet(engine::Transform* parent) {
    auto* go = GameObject::Create("Bullet", parent);
    go->SetTag("Ball");
    auto* rb = General::Common::KinematicBody(go);
    rb->SetUseFullKinematicContacts(true);
    // At speed 9 a step of 0.02 s moves the bullet 0.18, nearly its own width of 0.2, so checking
    // only the end positions could miss a grazed edge.
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(BulletRadius);
    circle->SetTrigger(true);
    auto* bullet = go->AddComponent<Bullet>();
    bullet->rigidBody2D = rb;
    bullet->trouble = 0.05f;
    AddSizedSprite(SceneChild("Look", &go->transform()), "game/battlecity_bullet", {0.2f, 0.3f}, {20, 30}, BulletOrder);
    return go;
}

// Both explosion pools use this maker. The type picks the name and the size, 1.6 for a tank and
// 0.7 for a bullet, and is kept on the effect.
GameObject* MakeExplosion(engine::Transform* parent, ExplosionEffect::Type type) {
    const bool big = type == ExplosionEffect::Type::Tank;
    auto* go = GameObject::Create(big ? "Tank Explosion" : "Bullet Explosion", parent);
    auto* effect = go->AddComponent<ExplosionEffect>();
    effect->type = type;
    effect->hideTime = 1;
    const float size = big ? 1.6f : 0.7f;
    AddSizedSprite(SceneChild("Look", &go->transform()), "game/battlecity_explosion", {size, size}, {64, 64}, ExplosionOrder);
    return go;
}

GameObject* MakeBonus(engine::Transform* parent) {
    auto* go = GameObject::Create("Bonus", parent);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({BonusSize, BonusSize});
    box->SetTrigger(true);
    auto* bonus = go->AddComponent<Bonus>();
    bonus->boxCollider2D = box;
    bonus->spriteRenderer = AddSizedSprite(SceneChild("Look", &go->transform()), "game/battlecity_bonus_powerup",
                                           {BonusSize, BonusSize}, {64, 64}, BonusOrder);
    // Holds a picture for each type in the level's bonusWeights. A type added there needs a row
    // here as well.
    bonus->typeSprites = {{BonusType::PowerUp, "game/battlecity_bonus_powerup"},
                          {BonusType::Shield, "game/battlecity_bonus_shield"},
                          {BonusType::Ice, "game/battlecity_bonus_ice"},
                          {BonusType::Ship, "game/battlecity_bonus_ship"}};
    bonus->lifeTime = 12;
    bonus->hideTime = 3;  // the last three seconds blink fast
    return go;
}

// The wall gets a collider and no rigid body, so it stays fixed whatever runs into it.
void MakeWall(const char* name, Vec2 centre, Vec2 size) {
    auto* go = GameObject::Create(name);
    go->SetTag("Obstacle");
    go->transform().SetPosition({centre, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

// The corner each colour starts in, next to its joystick, and the way it faces.
struct Start {
    Vec2 at;
    float angle;
};
// The corners lie 1 inside the map's edge, which leaves 0.55 between a hull of radius 0.45 and the
// frame. The bottom seats face up at 0 and the top ones down at 180, so the tanks start facing
// into the map. The default takes the remaining colour.
Start StartOf(Players colour) {
    switch (colour) {
    case Players::Blue: return {{5.5f, -5.5f}, 0};
    case Players::Green: return {{-5.5f, -5.5f}, 0};
    case Players::Red: return {{-5.5f, 5.5f}, 180};
    default: return {{5.5f, 5.5f}, 180};
    }
}

Tank* MakeTank(Players colour, engine::NavSurface* surface) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = GameObject::Create("Tank " + name);
    go->SetTag("Player");
    const Start start = StartOf(colour);
    go->transform().SetPosition({start.at, 0});
    go->transform().SetEulerAngles({0, 0, start.angle});
    auto* tank = go->AddComponent<Tank>();
    tank->player = colour;
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    // Keeps collisions from spinning the tank, so that its heading changes through code alone.
    rb->SetFreezeRotation(true);
    // Gives the physics body the angle already set on the transform, so the two agree from the
    // start.
    rb->SetRotation(start.angle);
    tank->rigidBody2D = rb;
    // A round hull slides off the corners it grazes, so a tank a little off its lane still turns into a gap.
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(Hull / 2);
    // Half a unit ahead of the centre, just past the hull's radius of 0.45. As a child of the tank
    // it turns with it.
    tank->target = &SceneChild("Muzzle", &go->transform(), {0, 0.5f, 0})->transform();
    const engine::Color tint = General::Enums::Global::ColorOf(colour);
    // The four looks are all created now and stored with their values, so a change of body needs
    // no new objects.
    for (int i = 0; i < 4; ++i) {
        auto* look = SceneChild(BodySprites[i], &go->transform());
        AddSizedSprite(look, BodySprites[i], {1, 1}, {64, 64}, TankOrder + int(colour), tint);
        tank->bodies.push_back({Bodies[i], look});
    }
    auto* shield = SceneChild("Shield", &go->transform());
    tank->shieldSpriteRenderer = AddSizedSprite(shield, "game/battlecity_shield1", {1.2f, 1.2f}, {64, 64}, ShieldOrder);
    tank->shieldSprites = {"game/battlecity_shield1", "game/battlecity_shield2"};
    tank->shieldGo = shield;
    tank->shieldTime = 30;
    tank->icedTime = 5;
    auto* motorGo = SceneChild("Motor", &go->transform());
    auto* motor = motorGo->AddComponent<engine::AudioSource>();
    // The loop neither starts by itself nor can be heard at volume 0; motorVolume is handed to the
    // tank separately.
    motor->playOnAwake = false;
    motor->SetLoop(true);
    motor->SetVolume(0);
    tank->motorAudioSource = motor;
    tank->motorVolume = 0.35f;

    // Tanks of human seats get a bot too. SetUpBot later activates it according to the seat.
    auto* botGo = SceneChild("TankAI " + name, &go->transform());
    auto* bot = botGo->AddComponent<TankAI>();
    bot->player = colour;
    bot->tank = tank;
    auto* agent = botGo->AddComponent<engine::NavAgent>();
    agent->surface = surface;
    agent->stoppingDistance = 0;
    bot->agent = agent;
    // BuildBattleCity reads this reference to fill the level's list of bots, so it must be set
    // before the tank is returned.
    tank->tankAI = bot;
    return tank;
}

} // namespace

const std::vector<MapWeight>& MapTable() {
    static const std::vector<MapWeight> designer = {
        {"maps/BattleCity1", 1}, {"maps/BattleCity2", 1}, {"maps/BattleCity3", 1}, {"maps/BattleCity4", 1}};
    return TestTable() ? *TestTable() : designer;
}

// The level copies the table while the scene is built, so a test has to set its own before that.
// An empty optional brings the designer's rows back.
void SetMapTableForTests(std::optional<std::vector<MapWeight>> table) { TestTable() = std::move(table); }

void BuildBattleCity(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, 0, 1});
    AddSizedSprite(floor, "game/battlecity_floor", {2 * HalfMap, 2 * HalfMap}, {64, 64}, FloorOrder);
    // The frame outside the map's cells: whatever is shot away, nothing leaves.
    MakeWall("Frame Top", {0, HalfMap + 0.5f}, {2 * HalfMap + 2, 1});
    // Centred 0.5 beyond the edge and 1 thick, a wall has its inner face exactly at 6.5. The
    // length of 15 makes the walls overlap at the corners and leaves no gap there.
    MakeWall("Frame Bottom", {0, -HalfMap - 0.5f}, {2 * HalfMap + 2, 1});
    MakeWall("Frame Left", {-HalfMap - 0.5f, 0}, {1, 2 * HalfMap + 2});
    MakeWall("Frame Right", {HalfMap + 0.5f, 0}, {1, 2 * HalfMap + 2});

    auto* levelGo = GameObject::Create(Id);
    auto* level = levelGo->AddComponent<BattleCity>();
    level->id = Id;
    level->musicData = {General::Common::MusicType::BattleCity, 0.6f};
    level->resultDescending = true;  // who lasted longer ranks higher
    level->winnerString = {Id, "winner"};
    level->resultText = {Id, "result"};
    level->mapsReferences = MapTable();
    // The weights add up to 7, so while all four rows are in play a power-up has three chances in
    // seven.
    level->bonusWeights = {{BonusType::PowerUp, 3}, {BonusType::Shield, 2}, {BonusType::Ice, 1}, {BonusType::Ship, 1}};
    level->bonusSpawnRange = {4, 8};
    level->poolBody = &GameObject::Create("Pools")->transform();
    // The prefabs are functions that build an object under a given parent. BuildPools passes them
    // on together with poolBody, so both must be set before it runs.
    level->bulletPrefab = [](engine::Transform* p) { return MakeBullet(p); };
    level->bulletExplosionPrefab = [](engine::Transform* p) { return MakeExplosion(p, ExplosionEffect::Type::Bullet); };
    level->tankExplosionPrefab = [](engine::Transform* p) { return MakeExplosion(p, ExplosionEffect::Type::Tank); };
    level->bonusPrefab = [](engine::Transform* p) { return MakeBonus(p); };

    auto* navGo = GameObject::Create("Map Surface");
    auto* surface = navGo->AddComponent<engine::NavSurface>();
    surface->bounds = {-HalfMap, -HalfMap, 2 * HalfMap, 2 * HalfMap};
    // Over the map's 13 units this makes a grid of 260 by 260 cells. Halving the size would give
    // four times as many to build.
    surface->cellSize = 0.05f;
    // Slightly less than the hull's 0.45. In a one-unit gap it leaves a lane 0.2 wide, four cells,
    // where the full radius would leave half of that.
    surface->agentRadius = 0.4f;
    surface->groundFromBounds = true;
    surface->groundArea = engine::NavAreas::Walkable;
    surface->collectObjects = true;  // the map's layers: walls carve, water is "Jump"
    // An empty mask: no collider layer is collected, so the tanks standing on the map do not carve
    // holes in the surface.
    surface->colliderLayers = 0;
    level->surface = surface;

    // Tanks and bots are added in step, so the same index in both lists belongs to the same
    // colour.
    for (Players colour : AllPlayers) {
        Tank* tank = MakeTank(colour, surface);
        level->pawns.emplace_back(tank);
        level->bots.emplace_back(tank->tankAI.Get());
    }

    Framework::OrthoGameBounds::CreateMainCamera(CameraSize, engine::Color::FromRGBA8(20, 20, 24));
}

// Initialising this static registers the scene builder under its id, so no other code here has to
// call BuildBattleCity.
static LevelRegistrar reg(Id, {{Id, &BuildBattleCity}});

} // namespace Quorrel::Frolix::Games::BattleCity
