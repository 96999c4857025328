// The Ludo board's scene: the cross of tiles from the board's text, four yards with their boats
// and pieces, a tower at each outer corner, the selector, the capture puff and the camera rig.
#include "puzzles/ludo/LudoScene.h"

#include <array>
#include <string>

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/ludo/Ludo.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

namespace {

using engine::Color;
using engine::Vec2;
using General::Enums::Global;

// Floats, because the towers sit between and outside the whole cells.
struct Cell {
    float c = 0, r = 0;
};
// The top arm's cells on the 9 x 9 grid (column, row; row 0 on top); the others turn clockwise.
constexpr std::array<Cell, 7> ArmRing{{{3, 2}, {3, 1}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}}};
// Its length must stay BoardColumn + 1, since BuildLudo derives a column tile's place from it.
constexpr std::array<Cell, 3> ArmColumn{{{4, 1}, {4, 2}, {4, 3}}};  // the finish last
constexpr Cell Yard{7, 1};
constexpr Cell Tower{8.75f, -0.75f};

// One clockwise quarter about the centre cell (4, 4). Cell {3, 2} of the top arm becomes {6, 3} on
// the right, then {5, 6} below and {2, 5} on the left. The braces build a new Cell before the
// assignment, so `cell.c` is still the old value when it is read.
Cell Turn(Cell cell, int quarters) {
    for (int i = 0; i < quarters; ++i) cell = {8 - cell.r, cell.c};
    return cell;
}
// Puts cell (4, 4) at the origin and flips the rows, which grow downwards while y grows upwards:
// {3, 0} lands at (-1.2, 4.8).
Vec2 World(Cell cell) { return {(cell.c - 4) * TilePitch, (4 - cell.r) * TilePitch}; }
float ArmDirection(int arm) { return -90.f * float(arm); }

// 0 keeps the colour and 1 gives white; a channel of 0.2 at 0.55 becomes 0.64. The alpha of `c` is
// dropped and the result is opaque.
Color Tint(Color c, float towardsWhite) {
    return {c.r + (1 - c.r) * towardsWhite, c.g + (1 - c.g) * towardsWhite, c.b + (1 - c.b) * towardsWhite, 1};
}

engine::SpriteRenderer* Sprite(engine::GameObject* go, const char* name, Color color, int order) {
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->SetSpriteName(name);
    s->color = color;
    s->sortingOrder = order;
    return s;
}

// `at` is a board position even for a child, which is why an outline gets the same point as its
// tile. The scale is local and so multiplies with the parent's.
engine::GameObject* Object(const std::string& name, engine::Transform* parent, Vec2 at, float scale) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition({at.x, at.y, 0});
    go->transform().SetLocalScale({scale, scale, 1});
    return go;
}

// The switch picks the component and the look for the node's kind, and the part after it is common
// to all kinds. The links to the rules, the pieces and the column are not set here; BuildLudo adds
// them once every tile exists.
Tile* MakeTile(const LudoRules::Node& node, engine::Transform* parent, Vec2 at, float direction) {
    auto* go = Object("Tile " + std::to_string(node.number), parent, at, 1.05f);
    go->SetTag(Tile::TapTag);
    Tile* tile = nullptr;
    const Color seat = Global::ColorOf(node.player);
    Color fill = Color::FromRGBA8(246, 239, 220);
    const char* look = "ludo/tile";
    switch (node.kind) {
    case LudoRules::Kind::Bonus: {
        auto* bonus = go->AddComponent<TileBonus>();
        bonus->playerBonus = node.playerBonus;
        bonus->player = node.player;
        fill = node.playerBonus ? Tint(seat, 0.15f) : Color::FromRGBA8(236, 240, 244);
        look = node.playerBonus ? "ludo/start" : "ludo/safe";
        tile = bonus;
        break;
    }
    case LudoRules::Kind::Finish: {
        auto* finish = go->AddComponent<TileFinish>();
        // Four places, one for each piece of a seat, so finished pieces do not cover each other.
        finish->positions = {{-0.3f, 0.3f}, {0.3f, 0.3f}, {-0.3f, -0.3f}, {0.3f, -0.3f}};
        fill = seat;
        look = "ludo/finish";
        tile = finish;
        break;
    }
    case LudoRules::Kind::Special: {
        auto* special = go->AddComponent<TileSpecial>();
        special->player = node.player;
        fill = Tint(seat, 0.55f);
        tile = special;
        break;
    }
    case LudoRules::Kind::Plain:
        tile = go->AddComponent<Tile>();
        // Numbers from 28 up are column tiles with a real owner. A plain ring tile holds just the
        // default `player` and must not take that seat's colour.
        if (node.number >= int(BoardRing.size())) fill = Tint(seat, 0.45f);
        break;
    }
    tile->number = node.number;
    tile->body = &go->transform();
    tile->direction = direction;
    tile->spriteRenderer = Sprite(go, look, fill, -20);
    // Sorted one step above the tile, and both transparent and inactive at first, so showing it
    // takes an active object as well as some alpha.
    auto* outline = Object("Light", &go->transform(), at, 1.2f);
    auto* light = Sprite(outline, "shape/ring", Color::FromRGBA8(255, 236, 120), -19);
    light->color.a = 0;
    outline->SetActive(false);
    tile->outlineSpriteRenderer = light;
    auto* tap = go->AddComponent<engine::CircleCollider2D>();
    tap->SetRadius(0.5f);
    tap->SetTrigger(true);
    return tile;
}

// Draws a tower from above as stacked circles: the base at order -30, three sections at -29 to -27
// with scales 1.1, 1.05 and 1.0, then the under-top and the top. The parts are parented to
// `parent`, beside the barrel object, so the barrel reaches them through its own pointers and not
// as children.
void MakeBarrel(engine::Transform* parent, Vec2 at) {
    auto* go = Object("Tower", parent, at, 1);
    auto* barrel = go->AddComponent<Barrel>();
    barrel->sectionSlideCurve = engine::Curve::Linear(0, 0, 1, 0.22f);
    barrel->topSlideCurve = engine::Curve::Linear(0, 0.05f, 1, 0.3f);
    barrel->underTopSlideCurve = engine::Curve::Linear(0, 0.02f, 1, 0.15f);
    Sprite(go, "shape/circle", Color::FromRGBA8(120, 84, 52), -30);
    for (int i = 0; i < 3; ++i) {
        auto* s = Object("Section", parent, at, 1.1f - 0.05f * float(i));
        auto* r = Sprite(s, "shape/circle", i % 2 ? Color::FromRGBA8(176, 122, 70) : Color::FromRGBA8(150, 100, 58), -29 + i);
        barrel->sections.push_back({true, 1, &s->transform(), r});
    }
    auto* under = Object("UnderTop", parent, at, 0.95f);
    Sprite(under, "shape/circle", Color::FromRGBA8(96, 66, 40), -25);
    auto* top = Object("Top", parent, at, 0.8f);
    Sprite(top, "shape/circle", Color::FromRGBA8(214, 168, 102), -24);
    barrel->underTopBody = &under->transform();
    barrel->topBody = &top->transform();
}

} // namespace

// The order matters: the rules are read first, tiles are made from their nodes, and links between
// tiles come after that.
void BuildLudo(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});
    const auto camera = Map::CreateCameraRig(7, Color::FromRGBA8(86, 150, 196), 4.5f, 8);

    auto* boardGo = engine::GameObject::Create("Ludo");
    auto* board = boardGo->AddComponent<Ludo>();
    board->musicData = {General::Common::MusicType::Table, 0.5f};
    board->orthoGameBounds = camera.bounds;
    board->boardCamera = camera.camera;
    board->cameraRadius = 2.2f;
    auto* root = &boardGo->transform();

    std::string error;
    board->rules = LudoRules::FromRing(BoardRing, BoardColumn, &error);
    // With no nodes the two tile loops place nothing, while the yards, towers and selector are
    // still built.
    if (board->rules.tiles.empty()) engine::Log::Errorf("The Ludo track does not read: {}", error);

    auto* island = Object("Island", root, {0, 0}, 1);
    // The second scale replaces the 1 given to Object. Nine cells of 1.2 span 10.8, so 11.6 leaves
    // a rim around the track for a sprite one unit wide.
    Sprite(island, "shape/rounded", Color::FromRGBA8(120, 188, 104), -40)->transform().SetLocalScale({11.6f, 11.6f, 1});
    Sprite(Object("Centre", root, {0, 0}, 3.5f), "shape/rounded", Color::FromRGBA8(250, 246, 232), -35);

    // Tile objects in the rules' order, so a tile's index is its node's.
    board->tiles.resize(board->rules.tiles.size());
    for (int arm = 0; arm < 4; ++arm)
        for (std::size_t j = 0; j < ArmRing.size(); ++j) {
            // Arm 2 with j = 3 gives 17, the '2' in BoardRing, and its cell {4, 0} turns to {4,
            // 8}, the tip of the bottom arm.
            const std::size_t i = std::size_t(arm) * ArmRing.size() + j;
            if (i >= board->rules.tiles.size()) break;
            board->tiles[i] = MakeTile(board->rules.tiles[i], root, World(Turn(ArmRing[j], arm)), ArmDirection(arm));
        }
    // The owner picks the arm and the remainder the cell. Node 32 belongs to colour 1 and has j =
    // 4 % 3 = 1, so {4, 2} turns to {6, 4} on the right arm.
    for (std::size_t i = BoardRing.size(); i < board->rules.tiles.size(); ++i) {
        const auto& node = board->rules.tiles[i];
        const int arm = int(node.player);
        const std::size_t j = (i - BoardRing.size()) % ArmColumn.size();
        board->tiles[i] = MakeTile(node, root, World(Turn(ArmColumn[j], arm)), ArmDirection(arm));
    }
    // A separate pass, because a turning tile points forward to a column tile with a higher index:
    // tile 3 needs tile 28 to exist.
    for (std::size_t i = 0; i < board->tiles.size(); ++i) {
        if (auto* special = dynamic_cast<TileSpecial*>(board->tiles[i].Get()))
            special->specialNextTile = board->tiles[std::size_t(board->rules.tiles[i].specialNext)];
        // The tiles keep addresses of the board's own members, so the board must outlive them and
        // stay in place. Filling `ludors` later is fine, as the pointer is to the container and
        // not to its elements.
        board->tiles[i]->rules = &board->rules;
        board->tiles[i]->index = int(i);
        board->tiles[i]->pieces = &board->ludors;
    }

    // An arm's number is also its colour. The yard lies to the right of the arm as seen from the
    // centre, next to the start tile in that arm's sixth ring cell.
    for (int arm = 0; arm < 4; ++arm) {
        const auto colour = Players(arm);
        const Vec2 yard = World(Turn(Yard, arm));
        auto* boat = Object(std::string("Boat ") + std::string(General::Enums::PlayersName(colour)), root, yard, 2.9f);
        Color boatColour = Tint(Global::ColorOf(colour), 0.35f);
        Sprite(boat, "ludo/boat", boatColour, -30);
        board->boats.push_back({colour, &boat->transform()});
        constexpr std::array<Vec2, 4> spots{{{-0.6f, 0.6f}, {0.6f, 0.6f}, {-0.6f, -0.6f}, {0.6f, -0.6f}}};
        for (const Vec2 spot : spots) {
            Sprite(Object("Home", &boat->transform(), yard + spot, 0.3f), "shape/circle", Color{1, 1, 1, 0.6f}, -29);
            // Four pieces a seat in colour order, so colour 1 owns entries 4 to 7 of `ludors`.
            // Each piece begins on its home mark but hangs on the root, not on the boat.
            board->ludors.emplace_back(Ludor::Create(root, colour, yard + spot, ArmDirection(arm)));
        }
        MakeBarrel(root, World(Turn(Tower, arm)));
    }

    auto* selector = Selector::Create(root);
    board->selector = selector;

    auto* puff = Object("Capture", root, {0, 0}, 1.3f);
    // Order 500 keeps the puff above the board, whose sprites here all have negative orders.
    Sprite(puff, "shape/star", Color{1, 1, 1, 0.85f}, 500);
    board->dieEffect = puff->AddComponent<DieEffect>();

    auto* surface = boardGo->AddComponent<engine::NavSurface>();
    // Twelve units in cells of 0.2 make 60 a side, enough to take in the tower centres at 5.7. The
    // settings must be in place before BuildNow uses them.
    surface->bounds = {-6, -6, 12, 12};
    surface->cellSize = 0.2f;
    surface->collectObjects = false;
    surface->BuildNow();
}

namespace {
// The constructor of this object runs during static initialisation and hands over BuildLudo under
// its level name, so no other code has to call the builder directly.
Games::LevelRegistrar reg("Ludo", {{"Ludo", &BuildLudo}}, true);
}

} // namespace Quorrel::Frolix::Puzzles::Ludo
