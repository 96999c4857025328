// The Pantoon scene: water all over, one platform of four coloured tiles in each quarter, the
// lamp in the middle, one walker on each platform and its bot, and a still camera.
#include "games/survival/pantoon/PantoonScene.h"

#include <string>

#include "core/Global.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/survival/WalkerScene.h"
#include "games/survival/pantoon/PantoonTuning.h"
#include "games/survival/pantoon/Pantoons.h"

namespace Quorrel::Frolix::Games::Pantoon {

namespace {

using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

// Drawing order, back to front.
constexpr int TileBaseOrder = -110, TileTopOrder = -100, LampOrder = -90, LampGlassOrder = -89, WalkerShadowOrder = -20;
constexpr engine::Color WaterColor = engine::Color{0.18f, 0.5f, 0.72f, 1};
constexpr engine::Color LampOff{0.32f, 0.34f, 0.38f, 1};

// The quarter of a seat colour: Blue top left, Green top right, Red bottom left, Pink bottom right.
engine::Vec2 QuarterOf(int seat) {
    return {seat % 2 == 0 ? -PlatformCenter.x : PlatformCenter.x, seat < 2 ? PlatformCenter.y : -PlatformCenter.y};
}

// Where tile c lies on its platform, the same on every platform.
engine::Vec2 TileAt(int c) {
    const float h = TileSize / 2;
    return {c % 2 == 0 ? -h : h, c < 2 ? h : -h};
}

Platform* MakePlatform(Players colour, engine::Vec2 at) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = engine::GameObject::Create("Platform " + name);
    go->transform().SetPosition({at, 0});
    auto* platform = go->AddComponent<Platform>();
    platform->player = colour;
    platform->body = &go->transform();
    platform->mover = &SceneChild("Mover", &go->transform())->transform();
    platform->offsets = {MoverOffset, MoverOffset, MoverOffset, MoverOffset};
    platform->underWaterMoverScale = UnderWaterMoverScale;
    const int walkable = engine::LayerMask::NameToLayer("Walkable");
    for (int c = 0; c < 4; ++c) {
        const engine::Vec2 p = TileAt(c);
        auto* tileGo = SceneChild("Tile " + std::to_string(c), &go->transform(), {p, 0});
        auto* base = SceneChild("Base", &tileGo->transform(), {0, -0.08f, 0});
        AddSizedSprite(base, "pantoon/tile_side", {TileSize - 0.04f, TileSize - 0.04f}, {128, 128}, TileBaseOrder);
        auto* top = SceneChild("Top", &tileGo->transform());
        auto* topLook = SceneChild("Look", &top->transform());
        auto* renderer = AddSizedSprite(topLook, "pantoon/tile", {TileSize - 0.08f, TileSize - 0.08f}, {128, 128},
                                        TileTopOrder, General::Enums::Global::colors[std::size_t(c)]);
        auto* ground = SceneChild("Ground", &tileGo->transform());
        ground->SetLayer(walkable);
        auto* box = ground->AddComponent<engine::BoxCollider2D>();
        box->SetSize({TileSize, TileSize});
        box->SetTrigger(true);  // walked over, never bumped into
        Platform::Tile tile;
        tile.colorIndex = c;
        tile.body = &tileGo->transform();
        tile.topBody = &top->transform();
        tile.topRenderer = renderer;
        tile.collider2D = box;
        tile.actives = {base, top, topLook};
        platform->tiles.push_back(tile);
    }
    return platform;
}

Lamp* MakeLamp() {
    auto* go = engine::GameObject::Create("Lamp");
    auto* lamp = go->AddComponent<Lamp>();
    AddSizedSprite(SceneChild("Stand", &go->transform()), "pantoon/lamp_stand", {LampSize, LampSize}, {128, 128}, LampOrder);
    auto* glass = SceneChild("Glass", &go->transform());
    lamp->lampRenderer = AddSizedSprite(glass, "pantoon/lamp", {LampSize * 0.7f, LampSize * 0.7f}, {128, 128},
                                        LampGlassOrder, LampOff);
    lamp->lampColor = LampOff;
    return lamp;
}

Pantooner* MakeWalker(Players colour, engine::Vec2 at, PantoonerAI*& bot) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* walker = Survival::AddWalker<Pantooner>("Pantooner " + name, colour, at, WalkerRadius, WalkerSpeed);
    Survival::AddWalkerShadow(walker, "pantoon/shadow", {0.9f, 0.55f}, {96, 64}, WalkerShadowOrder, {0.05f, -0.35f});
    // The bot rides on its walker: its own place is the walker's.
    bot = SceneChild("PantoonerAI " + name, &walker->transform())->AddComponent<PantoonerAI>();
    bot->player = colour;
    bot->pantooner = walker;
    bot->rotateSpeed = BotRotateSpeed;
    bot->stopDistance = BotStopDistance;
    return walker;
}

} // namespace

void BuildPantoon(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* level = Survival::AddSurvivalLevel<Pantoons>("Pantoon");  // the most points rank first
    level->roundLocalizedString = {"Pantoon", "round"};
    level->colorsLocalizedString = {"Pantoon", "colors"};
    level->dieCount = 0;  // a fall shows no effect: the character sinks itself

    auto* rig = General::Common::StillCameraRig({0, 0}, ViewHalfHeight);
    if (auto* cam = rig->cam.Get()) cam->backgroundColor = WaterColor;

    level->lamp = MakeLamp();
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 at = QuarterOf(i);
        level->platforms.emplace_back(MakePlatform(AllPlayers[i], at));
        PantoonerAI* bot = nullptr;
        // Each starts on the tile of its own colour.
        level->pawns.emplace_back(MakeWalker(AllPlayers[i], at + TileAt(i), bot));
        level->bots.emplace_back(bot);
    }
}

static LevelRegistrar reg("Pantoon", {{"Pantoon", &BuildPantoon}});

} // namespace Quorrel::Frolix::Games::Pantoon
