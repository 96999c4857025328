// The NonStop scene: the water under the camera, the camera rig that follows the runners, the
// track generator with its seven tile pools, and four runners, each carrying its bot.
#include "games/survival/nonstop/NonStopScene.h"

#include <string>

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMeshRenderer.h"
#include "games/survival/nonstop/NonStop.h"
#include "games/survival/nonstop/NonStopTuning.h"

namespace Quorrel::Frolix::Games::NonStop {

namespace {

using General::Common::AddSizedSprite;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;
using Kind = NonStopGenerator::TypeTiles;

// Drawing order, back to front.
constexpr int WaterOrder = -200, TileOrder = -60, ArrowOrder = -40, ShadowOrder = -20;
constexpr engine::Vec2 TilePixels{32, 32};
// The water plane: larger than the widest view the rig zooms out to.
constexpr engine::Vec2 WaterSize{80, 50};

// On the default layer whatever the parent's: the runners' triggers meet it.
engine::GameObject* Child(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->SetLayer(0);
    return go;
}

// A box trigger of `size` on the object.
void Trigger(engine::GameObject* go, float size) {
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({size, size});
    box->SetTrigger(true);
}

// A tile: walkable under its whole picture, with the untagged trigger that counts a metre.
engine::GameObject* MakeTile(engine::Transform* parent, const char* name, const char* sprite, bool point,
                             float length = TileSize) {
    auto* go = engine::GameObject::Create(name, parent);
    go->SetLayer(engine::LayerMask::NameToLayer("Walkable"));
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({length, TileSize});
    box->SetTrigger(true);
    AddSizedSprite(Child("Look", &go->transform()), sprite, {length, TileSize}, TilePixels, TileOrder);
    if (point) Trigger(Child("Point", &go->transform()), PointTrigger);
    return go;
}

engine::GameObject* MakeGenesis(engine::Transform* parent) {
    // Longer than a tile: it spans from a chunk's start to its second tile.
    auto* go = MakeTile(parent, "Genesis", "nonstop/genesis", true, GenesisLength);
    auto* text = Child("Number", &go->transform())->AddComponent<engine::TextMeshRenderer>();
    text->fontSize = 0.5f;
    text->color = engine::Color{1, 1, 1, 0.9f};
    return go;
}

engine::GameObject* MakeFinish(engine::Transform* parent) {
    auto* go = MakeTile(parent, "Finish", "nonstop/finish", false);
    auto* line = Child("Finish Line", &go->transform());
    line->SetTag("Finish");
    Trigger(line, TileSize);
    return go;
}

engine::GameObject* MakeArrow(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Arrow", parent);
    go->SetLayer(engine::LayerMask::NameToLayer("Arrow"));
    // One tile wide: the runner enters it half a tile before the tile's centre.
    Trigger(go, TileSize);
    auto* look = AddSizedSprite(Child("Look", &go->transform()), "nonstop/arrow", {TileSize * 0.7f, TileSize * 0.7f},
                                TilePixels, ArrowOrder);
    look->color = engine::Color{1, 1, 1, 0};
    return go;
}

void Pool(NonStopGenerator::Tile& tile, NonStopGenerator::Template make, int count, const char* name) {
    tile.gos = {std::move(make)};
    tile.count = count;
    tile.parent = &engine::GameObject::Create(std::string("Pool ") + name)->transform();
}

NonStopGenerator* MakeGenerator() {
    auto* go = engine::GameObject::Create("NonStopGenerator");
    auto* g = go->AddComponent<NonStopGenerator>();
    g->parent = &engine::GameObject::Create("Levels")->transform();
    Pool(g->genesisTile, &MakeGenesis, GenesisCount, "Genesis");
    Pool(g->pathTile, [](engine::Transform* p) { return MakeTile(p, "Path", "nonstop/path_right", true); },
         PathCount, "Path");
    Pool(g->edgeTile, [](engine::Transform* p) { return MakeTile(p, "Edge", "nonstop/edge_off", true); },
         EdgeCount, "Edge");
    Pool(g->leapTile, [](engine::Transform* p) { return MakeTile(p, "Leap", "nonstop/leap_off", true); },
         LeapCount, "Leap");
    Pool(g->circleLeapTile, [](engine::Transform* p) { return MakeTile(p, "CircleLeap", "nonstop/circle", true); },
         CircleLeapCount, "CircleLeap");
    Pool(g->finishTile, &MakeFinish, FinishCount, "Finish");
    Pool(g->arrowInactive, &MakeArrow, ArrowCount, "Arrow");
    // Indexes as the build reads them; 3 is unused.
    g->sprites = {"nonstop/path_right", "nonstop/path_down", "nonstop/path_up",   "nonstop/path_right",
                  "nonstop/edge_off",   "nonstop/edge_on",   "nonstop/leap_off", "nonstop/leap_on",
                  "nonstop/leap_vertical"};
    // Transparent: a reused arrow stays unseen until a runner looks at it.
    g->clearColor = engine::Color{1, 1, 1, 0};
    return g;
}

} // namespace

void BuildNonStop(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});
    // The path's walkable colliders are found by point queries only; the runners' triggers meet
    // the metre points, the arrows and the finish lines.
    engine::Physics2D::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Default"),
                                            engine::LayerMask::NameToLayer("Walkable"));

    auto* levelGo = engine::GameObject::Create("NonStop");
    auto* level = levelGo->AddComponent<NonStop>();
    level->id = "NonStop";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // the most metres rank first
    level->winnerString = {"NonStop", "winner"};
    level->resultText = {"NonStop", "result"};
    level->generateMapDelay = GenerateMapDelay;

    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({4, 0, 0});
    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(ViewHalfHeight, engine::Color::FromRGBA8(40, 120, 190));
    cam->transform().SetParent(&rigGo->transform(), true);
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->radius = 3;
    rig->speed = 3;
    rig->minMaxSize = {ViewHalfHeight - 1, ViewHalfHeight + 3};
    rig->useLimit = false;
    level->cameraT = &rigGo->transform();

    auto* water = engine::GameObject::Create("Water");
    AddSizedSprite(Child("Look", &water->transform()), "nonstop/water", WaterSize, {32, 32}, WaterOrder);
    level->waterT = &water->transform();

    MakeGenerator();

    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        const std::string name(General::Enums::PlayersName(colour));
        auto* go = engine::GameObject::Create("Runner " + name);
        go->SetTag("Player");
        // Side by side on the first chunk's opening tile, one after another along the path.
        go->transform().SetPosition({-0.1f + 0.2f * float(3 - i), 0, 0});
        Trigger(go, RunnerCollider);
        auto* runner = go->AddComponent<Runner>();
        runner->player = colour;
        runner->speedRun = SpeedRun;
        runner->speedTurn = SpeedTurn;
        auto* shadow = engine::GameObject::Create("Shadow");
        AddSizedSprite(shadow, "nonstop/shadow", {0.8f, 0.5f}, {96, 64}, ShadowOrder);
        runner->shadow = &shadow->transform();
        runner->offset = {0.08f, -0.12f, 0};
        level->pawns.emplace_back(runner);

        auto* bot = go->AddComponent<RunnerAI>();
        bot->player = colour;
        bot->runner = runner;
        level->bots.emplace_back(bot);
    }
}

static LevelRegistrar reg("NonStop", {{"NonStop", &BuildNonStop}});

} // namespace Quorrel::Frolix::Games::NonStop
