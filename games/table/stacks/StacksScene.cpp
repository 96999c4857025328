// The Stacks scene: the camera with the floor below its view, the block template, and the
// backdrop of a building's walls, the scaffold's beams and clouds, on the 1920 x 1080 screen.
//
// Depth by how far each layer climbs with the camera: clouds (farthest, drawn first), walls,
// beams, then the tower.
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/stacks/Stacks.h"

namespace Quorrel::Frolix::Games::Stacks {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// 14 units high: a storey is 77 pixels at 1080 lines, and the base block (8 units) takes a
// third of the 24.9 units of width, so the block slides in from well outside the tower.
constexpr float kViewHalfHeight = 7;
constexpr Color kSky = Color::FromRGBA8(151, 211, 245);

constexpr int kWallOrder = -150;
constexpr int kWindowOrder = -149;
constexpr int kBalkOrder = -100;
constexpr int kBlockOrder = 10;
constexpr int kOutlineOrder = 11;

// Scaffold uprights stand inside the view's edges, clear of the tower's widest block.
constexpr float kUprightX = 10.6f;

engine::SpriteRenderer* Sprite(const char* name, Transform* parent, const char* spriteName, int order) {
    auto* go = GameObject::Create(name, parent);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName(spriteName);
    sprite->sortingOrder = order;
    return sprite;
}

Block* MakeBlock(Transform* parent) {
    auto* go = GameObject::Create("Block", parent);
    auto* block = go->AddComponent<Block>();
    block->form = &go->transform();
    block->meshFilter = go->AddComponent<engine::MeshFilter>();
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->sortingOrder = kBlockOrder;
    block->meshRenderer = mesh;
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->loop = true;
    line->sortingOrder = kOutlineOrder;
    block->lineRenderer = line;
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    block->rigidBody = body;
    block->polygonCollider = go->AddComponent<engine::PolygonCollider2D>();
    return block;
}

GameObject* MakeWall(Transform* parent) {
    return &Sprite("Wall", parent, "game/stacks_wall", kWallOrder)->gameObject();
}

Stacks::Template Window(const char* spriteName) {
    return [spriteName](Transform* parent) {
        return &Sprite("Window", parent, spriteName, kWindowOrder)->gameObject();
    };
}

GameObject* MakeVBalk(Transform* parent) {
    auto* go = GameObject::Create("VBalk", parent);
    for (float x : {-kUprightX, kUprightX})
        Sprite("Upright", &go->transform(), "game/stacks_vbalk", kBalkOrder)->transform().SetLocalPosition({x, 0, 0});
    return go;
}

GameObject* MakeHBalk(Transform* parent) {
    return &Sprite("HBalk", parent, "game/stacks_hbalk", kBalkOrder)->gameObject();
}

} // namespace

void BuildStacks(engine::Scene&) {
    // Falling pieces drop; another scene may have switched gravity off.
    engine::Physics2D::SetGravity({0, -9.81f});

    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(kViewHalfHeight, kSky);

    // The floor climbs with the camera, so a piece leaves play as soon as it falls out of view.
    auto* floor = GameObject::Create("Floor", &cam->transform());
    floor->SetTag(Block::FloorTag);
    floor->transform().SetLocalPosition({0, -(kViewHalfHeight + 3), 10});
    auto* floorBox = floor->AddComponent<engine::BoxCollider2D>();
    floorBox->SetSize({200, 2});
    floorBox->SetTrigger(true);

    auto* backdrop = GameObject::Create("Backdrop");
    auto* clouds = GameObject::Create("Clouds", &backdrop->transform());
    auto* walls = GameObject::Create("Walls", &backdrop->transform());
    auto* balks = GameObject::Create("Balks", &backdrop->transform());
    auto* blocks = GameObject::Create("Blocks");

    auto* levelGo = GameObject::Create("Stacks");
    auto* level = levelGo->AddComponent<Stacks>();
    level->id = "Stacks";
    level->musicData = {General::Common::MusicType::Table, 0.6f};
    level->resultDescending = true;  // most points first
    level->resultText = {"Stacks", "result"};
    level->cameraG = cam;
    level->cameraT = &cam->transform();

    level->block = &MakeBlock;
    level->blockCount = 20;
    level->blockParent = &blocks->transform();
    level->blockStep = 1;
    level->widthOutline = 0.08f;
    level->colorOutline = Color(1, 1, 1, 0.85f);
    level->blockSize = {8, 1};
    level->blockColor = Color::FromRGBA8(128, 128, 128);
    // The first blocks take under three seconds from their entry to the tower (6 units a second
    // over 16.4 units); they quicken over the first 50 storeys to 12 units a second. Four bots
    // play about 60 s at Easy, 100 s at Medium and 150 s at Hard (most of those end by the skip).
    level->blockSpeed = 12;
    level->blockSpeedCurve = engine::Curve({{0, 0.5f, 0.7f, 0.7f}, {0.5f, 0.85f, 0.4f, 0.4f}, {1, 1, 0.2f, 0.2f}});
    level->blockSpeedRange = {0, 50};
    level->blockAllowDistance = 0.1f;

    // The building: one storey of the facade (16 x 6.8 units, a hair more than its step so
    // storeys meet without a seam) with two rows of four windows.
    level->wall = &MakeWall;
    level->wallCount = 4;
    level->wallStep = 6.78f;
    level->windows = {Window("game/stacks_window_a"), Window("game/stacks_window_b"), Window("game/stacks_window_c")};
    level->windowPositions = {{-5.7f, 1.6f}, {-1.9f, 1.6f}, {1.9f, 1.6f}, {5.7f, 1.6f},
                              {-5.7f, -1.6f}, {-1.9f, -1.6f}, {1.9f, -1.6f}, {5.7f, -1.6f}};
    level->wallParent = &walls->transform();
    // The scaffold: uprights 10.8 units long every 10.78, a cross beam every 15.
    level->vBalk = &MakeVBalk;
    level->vBalkCount = 3;
    level->vBalkStep = 10.78f;
    level->hBalk = &MakeHBalk;
    level->hBalkCount = 3;
    level->hBalkStep = 15;
    level->balkParent = &balks->transform();

    level->cloudSprites = {"game/stacks_cloud_a", "game/stacks_cloud_b", "game/stacks_cloud_c"};
    level->cloudCount = 10;
    level->cloudParent = &clouds->transform();
    level->cloudScale = {0.8f, 1.5f};
    level->cloudSpeed = {0.3f, 0.9f};
    level->cloudStep = {1.5f, 3.5f};
    level->cloudOffset = 4;  // a cloud's half width at its largest
}

static LevelRegistrar reg("Stacks", {{"Stacks", &BuildStacks}});

} // namespace Quorrel::Frolix::Games::Stacks
