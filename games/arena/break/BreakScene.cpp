// The Break scene: water under a floor of hex tiles built at start, its navigation surface fed
// by the tiles, four pawns on tiles near the corners with their bots on them, and a fixed camera
// over the whole floor.
#include "core/Global.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/arena/break/Break.h"
#include "games/arena/break/BreakScene.h"

namespace Quorrel::Frolix::Games::Break {

namespace {

using General::Common::AddNavAgent;
using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using General::Enums::AllPlayers;
using General::Enums::Players;

// A pointy-topped tile: two side radii wide, two corner radii tall.
constexpr Vec2 HexSize{2 * BreakHex::Radius, 1.75f};
constexpr float PawnRadius = 0.3f;
// The floor's middle: even rows run from -15 to 11 side radii along x.
constexpr Vec2 FloorCentre{-2 * BreakHex::Radius, 0};

constexpr int WaterOrder = -100;
constexpr int TileOrder = -50;
constexpr int ShadowOrder = -30;

GameObject* MakeHex(engine::Transform* parent) {
    auto* go = GameObject::Create("Hex", parent);
    go->SetLayer(engine::LayerMask::NameToLayer("Walkable"));
    auto* tile = go->AddComponent<BreakTile>();
    auto* poly = go->AddComponent<engine::PolygonCollider2D>();
    poly->SetPath(0, HexOutline());
    poly->SetTrigger(true);  // pawns walk over; the floor test finds it
    tile->poly = poly;
    tile->time = {1.2f, 2.0f};
    auto* look = SceneChild("Look", &go->transform());
    look->SetLayer(go->layer());
    tile->spriteRenderer = AddSizedSprite(look, "game/break_hex", HexSize, {76, 88}, TileOrder);
    tile->spriteRenderer->color = {0.8f, 0.93f, 1, 1};
    tile->broken = {"game/break_hex_1", "game/break_hex_2", "game/break_hex_3"};
    tile->colors = {{0.72f, 0.86f, 0.97f, 1}, {0.6f, 0.74f, 0.9f, 1}, {0.45f, 0.58f, 0.78f, 1}};
    // No crumb burst: the engine's particles draw from the shared random numbers as the frames
    // are drawn, so a seeded match would not replay.
    return go;
}

Breaker* MakeBreaker(Players colour, Vec2 at, engine::NavSurface* surface) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = GameObject::Create("Breaker " + name);
    go->SetTag("Player");
    go->transform().SetPosition({at, 0});
    auto* pawn = go->AddComponent<Breaker>();
    pawn->player = colour;
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    pawn->rigidBody2D = rb;
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(PawnRadius);
    auto* shadow = GameObject::Create("Shadow " + name);
    AddSizedSprite(shadow, "game/break_shadow", {0.8f, 0.5f}, {64, 40}, ShadowOrder);
    pawn->shadow = &shadow->transform();
    pawn->offset = {0.08f, -0.3f};
    pawn->speed = 4;

    // The bot rides on its pawn: its line tests start where the pawn stands.
    auto* botGo = SceneChild("BreakerAI " + name, &go->transform());
    auto* bot = botGo->AddComponent<BreakerAI>();
    bot->player = colour;
    bot->breaker = pawn;
    bot->agent = AddNavAgent(botGo, surface, pawn->speed, 0.3f);
    bot->radius = 40;
    return pawn;
}

} // namespace

void BuildBreak(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* water = GameObject::Create("Water");
    water->transform().SetPosition({FloorCentre, 1});
    AddSizedSprite(water, "game/break_water", {40, 24}, {128, 128}, WaterOrder);

    auto* levelGo = GameObject::Create("Break");
    auto* level = levelGo->AddComponent<Break>();
    level->id = "Break";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // standing first, then the later fall
    level->winnerString = {"Break", "winner"};
    level->resultText = {"Break", "result"};
    level->hexPrent = &GameObject::Create("Floor")->transform();
    level->hexPrefab = [](engine::Transform* p) { return MakeHex(p); };

    auto* navGo = GameObject::Create("Floor Surface");
    auto* surface = navGo->AddComponent<engine::NavSurface>();
    surface->bounds = {FloorCentre.x - 12, -8, 24, 16};
    surface->cellSize = 0.2f;  // coarse cells keep a tile's update cheap
    surface->agentRadius = 0.2f;
    surface->groundFromBounds = false;  // only the tiles are floor
    surface->collectObjects = false;
    auto* cache = navGo->AddComponent<engine::NavSourceCache>();
    cache->surface = surface;
    level->surface = surface;
    level->cacheSources = cache;

    // On tiles near the corners, the same distance from the floor's middle.
    const BreakHex starts[] = {{-8, 3}, {3, 3}, {-5, -3}, {6, -3}};
    for (int i = 0; i < 4; ++i) {
        Breaker* pawn = MakeBreaker(AllPlayers[i], starts[i].ToPlanar(), surface);
        level->pawns.emplace_back(pawn);
        level->bots.emplace_back(pawn->GetComponentInChildren<BreakerAI>());
    }

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({FloorCentre, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 7.6f;
}

static LevelRegistrar reg("Break", {{"Break", &BuildBreak}});

} // namespace Quorrel::Frolix::Games::Break
