// The Squares scene: a 5 x 7 grid of boxes with their walls and wall tap areas, and the camera.
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/squares/Squares.h"
#include "games/table/squares/SquaresScene.h"

namespace Quorrel::Frolix::Games::Squares {

namespace {

constexpr float kViewHalfHeight = 5.4f;  // 10.8 units high, 100 pixels a unit at 1080 lines
// Boxes 1.1 units wide with 0.2 between them, where the walls go: the 5 x 7 board is 9.1 x 6.5
// units, clear of the seat flags in the corners.
constexpr float kDistance = 1.3f;
constexpr float kBoxPixels = 110;   // game/squares_box
constexpr float kWallPixels = 130;  // game/squares_wall, one box long

engine::SpriteRenderer* MakeLine(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Line", parent);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName("game/squares_wall");
    sprite->color = engine::Color::FromRGBA8(43, 45, 66);
    sprite->sortingOrder = 2;
    const float s = kDistance * 100 / kWallPixels;
    go->transform().SetLocalScale({s, s, 1});
    return sprite;
}

engine::SpriteRenderer* MakeSquare(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Square", parent);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName("game/squares_box");
    sprite->sortingOrder = 0;
    const float s = (kDistance - 0.2f) * 100 / kBoxPixels;
    go->transform().SetLocalScale({s, s, 1});
    return sprite;
}

// One shape for both wall directions: the diamond between the two box centres beside a wall and
// the two corners at its ends. The diamonds of all walls tile the board without overlapping.
engine::Collider2D* MakePoly(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Poly", parent);
    auto* poly = go->AddComponent<engine::PolygonCollider2D>();
    const float h = kDistance * 0.5f;
    poly->SetPoints({{-h, 0}, {0, -h}, {h, 0}, {0, h}});
    return poly;
}

} // namespace

void BuildSquares(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});

    Framework::OrthoGameBounds::CreateMainCamera(kViewHalfHeight, engine::Color::FromRGBA8(251, 246, 236));

    auto* board = engine::GameObject::Create("Board");
    auto* squares = engine::GameObject::Create("Squares", &board->transform());
    auto* lines = engine::GameObject::Create("Lines", &board->transform());
    auto* polys = engine::GameObject::Create("Polys", &board->transform());

    auto* levelGo = engine::GameObject::Create("Squares");
    auto* level = levelGo->AddComponent<Squares>();
    level->id = "Squares";
    level->musicData = {General::Common::MusicType::Table, 0.6f};
    level->resultDescending = true;  // most boxes first
    level->resultText = {"Squares", "result"};
    level->line = &MakeLine;
    level->lineParent = &lines->transform();
    level->square = &MakeSquare;
    level->squareParent = &squares->transform();
    level->poly = &MakePoly;
    level->polyParent = &polys->transform();
    level->wallDensityAtRoundStart = 0.6f;

    auto& k = level->constants;
    k.fade = engine::Color::FromRGBA8(221, 214, 201);
    // 82 walls, 21 of them at the start: 61 moves, so each of four seats gets about seven turns
    // and the longest run of boxes one seat takes stays near ten walls; four bots finish in
    // about 70 seconds.
    k.rows = 5;
    k.columns = 7;
    k.scale = 1;
    k.distance = kDistance;
    k.fieldYCenter = 0;
    k.tapDelay = 0.4f;  // the pause between two walls, so a box won can be seen before the next
    k.aiDelay = 0.4f;
    k.NO_OWNER = -1;
}

static LevelRegistrar reg("Squares", {{"Squares", &BuildSquares}});

} // namespace Quorrel::Frolix::Games::Squares
