// The Pipes scene: four boards of 8 by 8 pieces round a water tank in the middle of a 1920 x 1080
// screen, each seat's board in its corner of the in-game layer (Blue lower right, Green lower
// left, Red upper left, Pink upper right). The boards mirror one another, so every source sits by
// the tank and every bath at the seat's outer corner.
#include <array>
#include <string>

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/pipes/Bath.h"
#include "games/table/pipes/BathAI.h"
#include "games/table/pipes/Pipe.h"
#include "games/table/pipes/Pipes.h"

namespace Quorrel::Frolix::Games::Pipes {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using General::Enums::AllPlayers;
using General::Enums::Global;
using General::Enums::PlayersName;

constexpr const char* kStraightKey = "Pipes/PipeStraight";
constexpr const char* kCurvedKey = "Pipes/PipeCurved";

constexpr engine::Vec2i kSize{8, 8};
constexpr float kDistance = 2;
// A quarter turn in half a second: a tap answers at once and the turn still reads. Hard bots
// then fill their baths in about a minute, medium ones in one to three, and a person who has
// finished may skip the slower bots.
constexpr float kTurnSpeed = 2;
// Orthographic half-height at 1920 x 1080: two boards of 16 units over each other with a gap,
// and room above and below for the seats' flags.
constexpr float kCameraSize = 21;
constexpr float kCollider = 1.9f;  // a little under the step, so a tap between pieces hits none

// Board centres: half the tank's width plus half a board across, half the row gap plus half a board down.
constexpr float kBoardX = 10.5f;
constexpr float kBoardY = 8.75f;

struct SeatLayout {
    Players player;
    const char* marker;  // the seat's colour dot by its bath
    Vec2 offset;   // board centre
    Vec2 bath;     // bath centre, beyond the exit
    Vec2 point;    // the character, between the bath and the screen's middle row
};

// The exit row of Blue and Green is the bottom one, of Red and Pink the top one.
constexpr std::array<SeatLayout, 4> kSeats{{
    {Players::Blue, "game/pipes_seat_blue", {kBoardX, -kBoardY}, {22.5f, -15.75f}, {22.5f, -12.8f}},
    {Players::Green, "game/pipes_seat_green", {-kBoardX, -kBoardY}, {-22.5f, -15.75f}, {-22.5f, -12.8f}},
    {Players::Red, "game/pipes_seat_red", {-kBoardX, kBoardY}, {-22.5f, 15.75f}, {-22.5f, 12.0f}},
    {Players::Pink, "game/pipes_seat_pink", {kBoardX, kBoardY}, {22.5f, 15.75f}, {22.5f, 12.0f}},
}};

engine::SpriteRenderer* AddSprite(GameObject* go, const std::string& sprite, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSpriteName(sprite);
    r->sortingOrder = order;
    return r;
}

GameObject* Sprite(const std::string& name, Transform* parent, Vec3 position, const std::string& sprite, int order) {
    auto* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    AddSprite(go, sprite, order);
    return go;
}

// A piece: the tile that stays, the shadow and the pipe art that turn with the body.
template <class TPipe> GameObject* BuildPiece(Transform* parent, const std::string& name, const std::string& art) {
    auto* go = GameObject::Create(name, parent);
    go->SetActive(false);
    AddSprite(go, "game/pipes_tile", 1);
    auto* body = GameObject::Create("Body", &go->transform());
    auto* shadow = Sprite("Shadow", &body->transform(), {0, 0, 0}, art + "_shadow", 2);
    auto* pipeArt = AddSprite(body, art, 3);

    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({kCollider, kCollider});
    auto* pipe = go->AddComponent<TPipe>();
    pipe->body = &body->transform();
    pipe->spriteRenderers = {pipeArt};
    pipe->originSprite = art;
    pipe->waterSprite = art + "_water";
    pipe->box = box;
    pipe->speed = kTurnSpeed;
    pipe->shadow = &shadow->transform();
    pipe->offset = {-0.2f, 0.2f};
    return go;
}

void RegisterPieces() {
    engine::Templates::Register(kStraightKey, [](Transform* parent) { return BuildPiece<PipeStraight>(parent, "PipeStraight", "game/pipes_straight"); });
    engine::Templates::Register(kCurvedKey, [](Transform* parent) { return BuildPiece<PipeCurved>(parent, "PipeCurved", "game/pipes_curved"); });
}

} // namespace

void BuildPipes(engine::Scene&) {
    RegisterPieces();

    Framework::OrthoGameBounds::CreateMainCamera(kCameraSize, engine::Color::FromRGBA8(58, 74, 94));

    auto* levelGo = GameObject::Create("Pipes");
    auto* level = levelGo->AddComponent<Pipes>();
    level->id = "Pipes";
    level->musicData = {General::Common::MusicType::Table, 0.5f};
    level->size = kSize;
    level->distance = kDistance;

    auto* world = GameObject::Create("Field");
    Sprite("Tank", &world->transform(), {0, 0, 0}, "game/pipes_tank", 6);

    for (const SeatLayout& seat : kSeats) {
        const std::string colour(PlayersName(seat.player));
        const engine::Color tint = Global::ColorOf(seat.player);

        auto* board = Sprite("Board " + colour, &world->transform(), {seat.offset.x, seat.offset.y, 0}, "game/pipes_board", 0);
        board->GetComponent<engine::SpriteRenderer>()->color = tint;

        // Stubs at the source and the exit, one step outside the board.
        const bool reversed = seat.player == Players::Green || seat.player == Players::Red;
        const bool sourceOnTop = seat.player == Players::Blue || seat.player == Players::Green;
        const float sideX = kDistance * float(kSize.x) / 2 + kDistance / 2;
        const float rowY = kDistance * float(kSize.y) / 2 - kDistance / 2;
        const float sourceX = seat.offset.x + (reversed ? sideX : -sideX);
        const float exitX = seat.offset.x + (reversed ? -sideX : sideX);
        const float sourceY = seat.offset.y + (sourceOnTop ? rowY : -rowY);
        const float exitY = seat.offset.y + (sourceOnTop ? -rowY : rowY);
        Sprite("Inlet " + colour, &world->transform(), {sourceX, sourceY, 0}, "game/pipes_inlet", 3);
        Sprite("Outlet " + colour, &world->transform(), {exitX, exitY, 0}, "game/pipes_outlet", 3);

        auto* bathGo = GameObject::Create("Bath " + colour);
        bathGo->transform().SetPosition({seat.bath.x, seat.bath.y, 0});
        auto* bathArt = AddSprite(bathGo, "game/pipes_bath", 4);
        auto* water = Sprite("Water", &bathGo->transform(), {0, 0.15f, 0}, "game/pipes_bath_water", 5);
        auto* point = GameObject::Create("Point", &bathGo->transform());
        point->transform().SetPosition({seat.point.x, seat.point.y, 0});
        Sprite("Seat", &bathGo->transform(), {reversed ? 2.6f : -2.6f, 0, 0}, seat.marker, 6);
        auto* bath = bathGo->AddComponent<Bath>();
        bath->player = seat.player;
        bath->point = &point->transform();
        bath->spriteRenderer = bathArt;
        bath->finish = "game/pipes_bath_full";
        bath->water = &water->transform();
        level->baths.emplace_back(bath);

        auto* botGo = GameObject::Create("Bot " + colour, &levelGo->transform());
        auto* bot = botGo->AddComponent<BathAI>();
        bot->player = seat.player;
        level->bathsAis.emplace_back(bot);

        level->data.push_back({seat.player, {kStraightKey, kCurvedKey}, seat.offset});
    }
}

static LevelRegistrar reg("Pipes", {{"Pipes", &BuildPipes}});

} // namespace Quorrel::Frolix::Games::Pipes
