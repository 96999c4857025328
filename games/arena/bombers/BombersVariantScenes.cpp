// The scenes of the five map variants: the Bombers scene around the variant's level, with its
// belts, buttons, magnets, planets, the shark in the water and the listed-cells overlay.
#include <string>
#include <type_traits>
#include <vector>

#include "core/camera/OrthoGameBounds.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/math/Gradient.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/Swimmer.h"
#include "games/arena/SwimmerScene.h"
#include "games/arena/bombers/Belt.h"
#include "games/arena/bombers/BombersScene.h"
#include "games/arena/bombers/BombersVariants.h"
#include "games/arena/bombers/Magnet.h"
#include "games/arena/bombers/Planets.h"

namespace Quorrel::Frolix::Games::Bomber {

namespace {

using engine::GameObject;
using engine::Vec2;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;

// Belts draw over the floor and under everything that stands on them.
constexpr int BeltOrder = -60;
// The water's shark swims under the floor: it shows around the arena.
constexpr int SharkOrder = -150;

const BombersLook WaterLook{"game/bombers_floor", engine::Color::FromRGBA8(38, 96, 140)};
const BombersLook LavaLook{"game/bombers_lava_floor", engine::Color::FromRGBA8(120, 36, 18)};
const BombersLook SpaceLook{"game/bombers_space_floor", engine::Color::FromRGBA8(14, 16, 34)};

// A belt over `cells` in a row or a column, carrying along `direction`. Its art runs along its
// local x: a column is turned a quarter, so a column running down shows it mirrored. A plain belt
// is tiled one picture per cell; a reversible one is one picture as long as the belt.
template <class B>
B* MakeBelt(const Bombers& level, const std::vector<Cell>& cells, engine::Vec2i direction, float speed,
            const std::string& sprite) {
    const float s = level.BlockSize();
    const Vec2 a = level.CalculateNearestGridPosition(cells.front());
    const Vec2 b = level.CalculateNearestGridPosition(cells.back());
    const bool column = cells.front().x == cells.back().x && cells.size() > 1;
    const float length = float(cells.size()) * s;
    auto* go = GameObject::Create("Belt");
    go->transform().SetPosition({(a + b) / 2, 0});
    auto* belt = go->AddComponent<B>();
    belt->direction = direction;
    belt->speed = speed;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(column ? Vec2{s, length} : Vec2{length, s});
    box->SetTrigger(true);
    belt->boxCollider = box;
    const float turn = column ? 90.f : (direction.x < 0 ? 180.f : 0.f);
    const auto art = [&](GameObject* holder, Vec2 size) {
        holder->transform().SetLocalEulerAngles({0, 0, turn});
        auto* r = AddSizedSprite(holder, sprite, size, size * 100, BeltOrder);
        r->sortingLayerName = "Ground";
        return r;
    };
    if constexpr (std::is_same_v<B, BeltPanic>) {
        belt->spriteRenderer = art(SceneChild("Art", &go->transform()), {length, s});
    } else {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Vec2 at = level.CalculateNearestGridPosition(cells[i]) - (a + b) / 2;
            art(SceneChild("Tile", &go->transform(), {at, 0}), {s, s});
        }
    }
    return belt;
}

std::vector<Cell> Row(int y, int from, int to) {
    std::vector<Cell> out;
    for (int x = from; x <= to; ++x) out.push_back({x, y});
    return out;
}
std::vector<Cell> Column(int x, int from, int to) {
    std::vector<Cell> out;
    for (int y = from; y <= to; ++y) out.push_back({x, y});
    return out;
}

// The shark of the water around the arena: it roams the whole view and never hunts.
void MakeShark() {
    auto* go = GameObject::Create("Shark");
    go->transform().SetPosition({-10, -4, 0});
    auto* shark = go->AddComponent<Arena::Swimmer>();
    shark->selfDriven = true;
    // The sea's shark of the one-button games, at its usual pace.
    Arena::AddSharkLook(*shark, "game/barrels_shark", SharkOrder, "Ground");
    shark->moveSpeed = 1.5f;
    shark->turnSpeed = 90;
    // Beyond the view's width at the widest screens, so its roaming points (85 % of the area)
    // fall beside the arena about a third of the time; the floor hides it in the middle.
    shark->minArea = {-13, -7};
    shark->maxArea = {13, 7};
}

ListedCells* MakeListedCells() { return GameObject::Create("Listed Cells")->AddComponent<ListedCells>(); }

Framework::OrthoGameBounds* GameCamera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject().GetComponent<Framework::OrthoGameBounds>() : nullptr;
}

Planets* MakePlanets() {
    auto* planets = GameObject::Create("Planets")->AddComponent<Planets>();
    planets->sortingLayer = "Ground";
    using engine::Color;
    using engine::Gradient;
    // Five worlds, small and slow at the back to large and quicker in front; a larger draw is
    // lighter, so the near ones read as lit. Sizes stay under the floor's order (size 0.9 at most).
    planets->planetData = {
        {"game/bombers_planet_a", Gradient::TwoColors(Color::FromRGBA8(90, 70, 120), Color::FromRGBA8(190, 150, 230)), {0.5f, 0.9f}, {0.15f, 0.3f}},
        {"game/bombers_planet_b", Gradient::TwoColors(Color::FromRGBA8(120, 80, 50), Color::FromRGBA8(240, 180, 110)), {0.6f, 0.9f}, {0.1f, 0.25f}},
        {"game/bombers_planet_c", Gradient::TwoColors(Color::FromRGBA8(50, 90, 120), Color::FromRGBA8(120, 200, 240)), {0.3f, 0.6f}, {0.2f, 0.4f}},
        {"game/bombers_planet_d", Gradient::TwoColors(Color::FromRGBA8(60, 110, 70), Color::FromRGBA8(150, 230, 160)), {0.2f, 0.5f}, {0.25f, 0.45f}},
        {"game/bombers_planet_e", Gradient::TwoColors(Color::FromRGBA8(110, 50, 60), Color::FromRGBA8(240, 120, 130)), {0.4f, 0.8f}, {0.1f, 0.3f}},
    };
    return planets;
}

GameObject* MakeMagnet(engine::Transform* parent) {
    auto* go = GameObject::Create("Magnet", parent);
    go->SetTag("Obstacle");
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* magnet = go->AddComponent<Magnet>();
    auto* body = SceneChild("Body", &go->transform());
    AddSizedSprite(body, "game/bombers_magnet", {0.9f, 0.9f}, {100, 100}, 5);
    magnet->body = &body->transform();
    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "game/bombers_magnet_shadow", {0.9f, 0.9f}, {100, 100}, 4);
    magnet->shadowBody = &shadow->transform();
    magnet->shadowOffset = {0.1f, -0.1f, 0};
    magnet->rotationDuration = 0.25f;
    return go;
}

GameObject* MakeDarkBlock(engine::Transform* parent) {
    return MakeBombersBlock(parent, "game/bombers_dark_block", "game/bombers_dark_block_down");
}

BeltButton* MakeButton(const Bombers& level, Cell cell, std::vector<engine::Ref<BeltPanic>> belts) {
    auto* go = GameObject::Create("Belt Button");
    go->transform().SetPosition({level.CalculateNearestGridPosition(cell), 0});
    auto* button = go->AddComponent<BeltButton>();
    button->onSprite = "game/bombers_button_on";
    button->offSprite = "game/bombers_button_off";
    button->spriteRenderer = AddSizedSprite(SceneChild("Look", &go->transform()), button->offSprite, {0.8f, 0.8f}, {100, 100}, BeltOrder + 1);
    button->spriteRenderer->sortingLayerName = "Ground";
    // A pawn presses it once its middle is well inside the cell.
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.3f);
    circle->SetTrigger(true);
    button->belts = std::move(belts);
    return button;
}

} // namespace

void BuildBombersConveyor(engine::Scene&) {
    auto* level = dynamic_cast<BombersConveyor*>(
        BuildBombersScene([](GameObject& go) { return go.AddComponent<BombersConveyor>(); }, WaterLook));
    // Rows 2 and 8 have no pillars: each is one belt wall to wall, running opposite ways at a
    // pace a walking pawn beats by far (1.5 of its 4 units per second).
    const int w = level->levelWidth;
    level->belts.emplace_back(MakeBelt<Belt>(*level, Row(2, 0, w - 1), {1, 0}, 1.5f, "game/bombers_belt"));
    level->belts.emplace_back(MakeBelt<Belt>(*level, Row(level->levelHeight - 3, 0, w - 1), {-1, 0}, 1.5f, "game/bombers_belt"));
    MakeShark();
}

void BuildBombersLabyrinth(engine::Scene&) {
    auto* level = dynamic_cast<BombersLabyrinth*>(
        BuildBombersScene([](GameObject& go) { return go.AddComponent<BombersLabyrinth>(); }, WaterLook));
    level->labyrinthBlockPrefab = [](engine::Transform* parent) {
        return MakeBombersBlock(parent, "game/bombers_labyrinth_block", "game/bombers_labyrinth_block_down");
    };
    // Half the candidate cells are tried; a group stays at most eight walls.
    level->randomBlocks = 0.5f;
    level->chainLimit = 9;
    MakeShark();
}

void BuildBombersLava(engine::Scene&) {
    auto* level =
        dynamic_cast<BombersLava*>(BuildBombersScene([](GameObject& go) { return go.AddComponent<BombersLava>(); }, LavaLook));
    // Twelve walls, symmetric about the centre both ways: four in the quarters, two on the middle
    // column, two on the middle row and a ring of four around the centre. None touches a start
    // corner or its two neighbours, so every corner keeps both ways out.
    level->blockPositions = {{3, 2}, {9, 2}, {3, 8}, {9, 8}, {6, 2}, {6, 8}, {2, 5}, {10, 5}, {5, 4}, {7, 4}, {5, 6}, {7, 6}};
    level->listedCells = MakeListedCells();
}

void BuildBombersMagnetic(engine::Scene&) {
    auto* level = dynamic_cast<BombersMagnetic*>(
        BuildBombersScene([](GameObject& go) { return go.AddComponent<BombersMagnetic>(); }, SpaceLook));
    level->darkBlockPrefab = &MakeDarkBlock;
    level->magnetPrefab = &MakeMagnet;
    level->magnetsParent = &GameObject::Create("Magnets")->transform();
    // Four magnets symmetric about the centre, each on a pillar-free row or column, so one of its
    // facings looks down a lane a bomb can slide along; walls in the four quarters and the centre.
    level->magnetPositions = {{6, 2}, {6, 8}, {2, 5}, {10, 5}};
    level->additionalBlockPositions = {{2, 2}, {10, 2}, {2, 8}, {10, 8}, {6, 5}};
    level->gameCamera = GameCamera();
    level->planets = MakePlanets();
    level->listedCells = MakeListedCells();
}

void BuildBombersPanic(engine::Scene&) {
    auto* level = dynamic_cast<BombersPanic*>(
        BuildBombersScene([](GameObject& go) { return go.AddComponent<BombersPanic>(); }, SpaceLook));
    level->darkBlockPrefab = &MakeDarkBlock;
    // Two belt loops, one each side, each round an island of three walls; the loops run opposite
    // ways. A button beside each loop reverses it; the one in the middle reverses both.
    level->additionalBlockPositions = {{3, 4}, {3, 5}, {3, 6}, {9, 4}, {9, 5}, {9, 6},
                                       {6, 3}, {6, 7}, {4, 1}, {8, 1}, {4, 9}, {8, 9}};
    const float speed = 1.5f;
    std::vector<engine::Ref<BeltPanic>> left, right;
    // Left loop, clockwise from below: up the left column, right along the top, down the right
    // column, left along the bottom; each cell on one belt only.
    left.emplace_back(MakeBelt<BeltPanic>(*level, Column(2, 3, 6), {0, 1}, speed, "game/bombers_belt_4"));
    left.emplace_back(MakeBelt<BeltPanic>(*level, Row(7, 2, 3), {1, 0}, speed, "game/bombers_belt_plain_2"));
    left.emplace_back(MakeBelt<BeltPanic>(*level, Column(4, 4, 7), {0, -1}, speed, "game/bombers_belt_4"));
    left.emplace_back(MakeBelt<BeltPanic>(*level, Row(3, 3, 4), {-1, 0}, speed, "game/bombers_belt_plain_2"));
    // Right loop, its mirror, so counter-clockwise.
    right.emplace_back(MakeBelt<BeltPanic>(*level, Column(10, 3, 6), {0, 1}, speed, "game/bombers_belt_4"));
    right.emplace_back(MakeBelt<BeltPanic>(*level, Row(7, 9, 10), {-1, 0}, speed, "game/bombers_belt_plain_2"));
    right.emplace_back(MakeBelt<BeltPanic>(*level, Column(8, 4, 7), {0, -1}, speed, "game/bombers_belt_4"));
    right.emplace_back(MakeBelt<BeltPanic>(*level, Row(3, 8, 9), {1, 0}, speed, "game/bombers_belt_plain_2"));
    for (const auto& set : {left, right})
        for (const auto& belt : set) level->belts.push_back(belt);
    std::vector<engine::Ref<BeltPanic>> both = left;
    both.insert(both.end(), right.begin(), right.end());
    MakeButton(*level, {1, 5}, left);
    MakeButton(*level, {11, 5}, right);
    MakeButton(*level, {6, 5}, both);
    // No brick on a button, nor where a loop turns a corner (a carried pawn there would stop).
    level->skipPositions = {{1, 5}, {11, 5}, {6, 5}, {2, 3}, {2, 7}, {4, 7}, {4, 3}, {10, 3}, {10, 7}, {8, 7}, {8, 3}};
    level->gameCamera = GameCamera();
    level->planets = MakePlanets();
    level->listedCells = MakeListedCells();
}

} // namespace Quorrel::Frolix::Games::Bomber
