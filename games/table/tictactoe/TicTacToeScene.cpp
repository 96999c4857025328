// The TicTacToe scene: a 7 x 7 grid of cells in the middle of the screen, clear of the seat
// flags in the corners and of the pause button, and the camera.
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/tictactoe/TicTacToe.h"

namespace Quorrel::Frolix::Games::TicTacToe {

namespace {

// The view is 10.8 units high (100 pixels a unit on the 1920 x 1080 screen).
constexpr float kViewHalfHeight = 5.4f;
// Cells 1.05 units wide, 0.1 apart: the 7 x 7 board is 7.95 units square.
constexpr float kDistance = 1.15f;
constexpr float kCellSize = 1.05f;  // tictactoe/cell is 100 pixels
// Below the pause button in the top middle of the screen: the top row ends 1.75 units under
// the top edge, the bottom row 1.05 above the bottom edge.
constexpr float kFieldYCenter = -0.35f;

engine::SpriteRenderer* MakeSquad(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Squad", parent);
    go->transform().SetLocalScale({kCellSize, kCellSize, 1});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName("tictactoe/cell");
    sprite->color = engine::Color::FromRGBA8(243, 235, 221);
    sprite->sortingOrder = 0;
    // The tap area covers the gaps too (the collider scales with the cell), so a tap between
    // two cells still reaches one of them.
    go->AddComponent<engine::BoxCollider2D>()->SetSize({kDistance / kCellSize, kDistance / kCellSize});
    return sprite;
}

} // namespace

void BuildTicTacToe(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});

    Framework::OrthoGameBounds::CreateMainCamera(kViewHalfHeight, engine::Color::FromRGBA8(58, 70, 92));  // a slate that the four seat colours stand out on

    auto* board = engine::GameObject::Create("Board");
    auto* squads = engine::GameObject::Create("Squads", &board->transform());
    auto* symbols = engine::GameObject::Create("Symbols", &board->transform());

    auto* levelGo = engine::GameObject::Create("TicTacToe");
    auto* level = levelGo->AddComponent<TicTacToe>();
    level->id = "TicTacToe";
    level->musicData = {General::Common::MusicType::Table, 0.6f};
    level->resultDescending = true;
    level->resultText = {"TicTacToe", "result"};
    level->squad = &MakeSquad;
    level->squadParent = &squads->transform();
    level->symbolParent = &symbols->transform();

    auto& k = level->constants;
    k.scale = 1;
    k.sprites = {"tictactoe/cross", "tictactoe/ring", "tictactoe/triangle", "tictactoe/square"};
    // Pale tints, one per place in the turn order, under the seat-coloured pieces of a line.
    k.colors = {engine::Color::FromRGBA8(255, 236, 160), engine::Color::FromRGBA8(190, 240, 214),
                engine::Color::FromRGBA8(214, 200, 250), engine::Color::FromRGBA8(255, 208, 186)};
    // The pieces fill about four fifths of a cell; the ring reads smaller, so it is drawn larger.
    k.scales = {0.85f, 0.9f, 0.85f, 0.8f};
    k.punch = {0.3f, 0.3f, 0};
    // 49 cells, 12 or 13 turns a seat: a game of four bots lasts a little over a minute.
    k.rows = 7;
    k.columns = 7;
    k.distance = kDistance;
    k.fieldYCenter = kFieldYCenter;
    // Lets the fade of the last piece finish before the next seat's turn.
    k.tapDelay = 0.3f;
    // Long enough to follow a bot's choice: with the hand's 0.35 s a turn takes 1.35 s.
    k.aiDelay = 0.7f;
    k.NO_OWNER = -1;
}

static LevelRegistrar reg("TicTacToe", {{"TicTacToe", &BuildTicTacToe}});

} // namespace Quorrel::Frolix::Games::TicTacToe
