// The Maze scene: the floor under the four quadrants, the finish over the open block at the
// centre, the fifteen wall pieces, one mazer and one bot per seat colour on its start cell, and a
// fixed camera over the whole field.
#include "games/steering/maze/MazeScene.h"

#include <string>

#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/steering/maze/Maze.h"
#include "games/steering/maze/MazeTuning.h"
#include "games/survival/WalkerScene.h"

namespace Quorrel::Frolix::Games::Maze {

namespace {

using General::Common::AddSizedSprite;
using General::Enums::AllPlayers;
using namespace Tuning;

constexpr const char* LevelId = "Maze";
// Drawing order, back to front.
constexpr int FloorOrder = -200, FinishOrder = -150, WallOrder = -100, ShadowOrder = -50;
constexpr float FieldHalfWidth = CellSize * float(Size.x - 2), FieldHalfHeight = CellSize * float(Size.y - 2);

// A piece's picture; the level gives each quadrant its wall shapes along the joined sides.
engine::GameObject* MakePiece(int piece, engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Wall " + std::to_string(piece), parent);
    // The picture is one cell at scale one, so the level's wall scale sizes piece and shape alike.
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName("maze/wall_" + std::to_string(piece));
    sprite->sortingOrder = WallOrder;
    return go;
}

// A seat's start cell, the outer corner of its quadrant.
engine::Vec2 StartPoint(Players player) {
    const int w = Size.x, h = Size.y;
    engine::Vec2i cell{w - 3, 1};
    switch (player) {
    case Players::Blue: cell = {w - 3, 1}; break;
    case Players::Green: cell = {1, 1}; break;
    case Players::Red: cell = {1, h - 3}; break;
    case Players::Pink: cell = {w - 3, h - 3}; break;
    }
    const auto root = Maze::RootPoint(player, CellSize, Size);
    return {root.x + CellSize * float(cell.x), root.y + CellSize * float(cell.y)};
}

} // namespace

void BuildMaze(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above: nothing falls

    auto* levelGo = engine::GameObject::Create(LevelId);
    auto* maze = levelGo->AddComponent<Maze>();
    maze->id = LevelId;
    maze->musicData = {General::Common::MusicType::Fast, 0.6f};
    maze->resultDescending = false;  // the smallest finish time ranks first
    maze->resultText = {LevelId, "result"};
    maze->size = Size;
    maze->cellSize = CellSize;
    maze->wallScale = 1;
    maze->wallThickness = WallThickness;
    maze->dieCount = 0;  // nobody goes out in a race
    for (int piece = 0; piece < Maze::PieceCount; ++piece)
        maze->walls[std::size_t(piece)] = [piece](engine::Transform* parent) { return MakePiece(piece, parent); };

    Framework::OrthoGameBounds::CreateMainCamera(ViewSize, engine::Color::FromRGBA8(196, 178, 128));

    auto* floor = engine::GameObject::Create("Floor");
    AddSizedSprite(floor, "maze/floor", {2 * FieldHalfWidth + CellSize, 2 * FieldHalfHeight + CellSize}, {64, 64},
                   FloorOrder);

    // The finish covers the open 3 x 3 block where the four quadrants' finishes meet.
    auto* finish = engine::GameObject::Create("Finish");
    finish->SetTag("Finish");
    auto* trigger = finish->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({3 * CellSize, 3 * CellSize});
    trigger->SetTrigger(true);
    auto* flag = engine::GameObject::Create("Look", &finish->transform());
    AddSizedSprite(flag, "maze/finish", {3 * CellSize - WallThickness, 3 * CellSize - WallThickness}, {96, 96},
                   FinishOrder);

    for (Players colour : AllPlayers) {
        const std::string name(General::Enums::PlayersName(colour));
        auto* mazer = Survival::AddWalker<Mazer>("Mazer " + name, colour, StartPoint(colour), MazerRadius, MazerSpeed);
        auto& go = mazer->gameObject();
        mazer->RigidBody2D()->SetDrag(MazerDrag);
        mazer->animationSpeed = AnimationSpeed;
        auto* look = engine::GameObject::Create("Body", &go.transform());
        look->transform().SetLocalScale({LookScale, LookScale, 1});
        mazer->body = &look->transform();
        Survival::AddWalkerShadow(mazer, "maze/shadow", {1.0f, 0.6f}, {96, 64}, ShadowOrder, ShadowOffset);
        maze->pawns.emplace_back(mazer);

        auto* bot = engine::GameObject::Create("MazerAI " + name)->AddComponent<MazerAI>();
        bot->player = colour;
        bot->mazer = mazer;
        maze->bots.emplace_back(bot);
    }
}

static LevelRegistrar reg(LevelId, {{LevelId, &BuildMaze}});

} // namespace Quorrel::Frolix::Games::Maze
