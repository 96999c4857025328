// The Falling scene: the floor of platforms over dark water with its tiles and navigation
// surface, one runner and one bot per seat colour on the inner corner tiles, the burst template,
// and a fixed camera that shakes at each fall.
#include "games/survival/falling/FallingScene.h"

#include <string>

#include "core/TimedEffect.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavShape.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/survival/WalkerScene.h"
#include "games/survival/falling/Falling.h"
#include "games/survival/falling/FallingTuning.h"

namespace Quorrel::Frolix::Games::Falling {

namespace {

using General::Common::AddNavAgent;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

class DieEffect : public General::Common::TimedEffect {};

// Drawing order, back to front.
constexpr int FloorOrder = -100, WalkerShadowOrder = -20, DieOrder = 1100;

engine::GameObject* MakeTile(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Tile", parent);
    go->SetLayer(engine::LayerMask::NameToLayer("Road"));
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetTrigger(true);  // walked over, never bumped into
    go->AddComponent<engine::NavModifier>()->SetArea(engine::NavAreas::Walkable);
    return go;
}

engine::GameObject* MakeDie(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Die", parent);
    auto* effect = go->AddComponent<DieEffect>();
    effect->body = &go->transform();
    auto* look = SceneChild("Look", &go->transform());
    AddSizedSprite(look, "falling/splash", {2.0f, 2.0f}, {128, 128}, DieOrder);
    return go;
}

Runner* MakeRunner(Players colour, engine::Vec2 at, engine::NavSurface* surface) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* runner = Survival::AddWalker<Runner>("Runner " + name, colour, at, WalkerRadius, WalkerSpeed);
    Survival::AddWalkerShadow(runner, "falling/shadow", {1.0f, 0.6f}, {96, 64}, WalkerShadowOrder, {0.05f, -0.4f});

    // The bot rides on its runner: its line tests start where the runner stands.
    auto* botGo = SceneChild("RunnerAI " + name, &runner->transform());
    auto* bot = botGo->AddComponent<RunnerAI>();
    bot->player = colour;
    bot->runner = runner;
    bot->agent = AddNavAgent(botGo, surface, WalkerSpeed, BotStoppingDistance);
    bot->radius = BotRadius;
    return runner;
}

} // namespace

void BuildFalling(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = engine::GameObject::Create("Falling");
    auto* level = levelGo->AddComponent<Falling>();
    level->id = "Falling";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // the longest time ranks first
    level->winnerString = {"Falling", "winner"};
    level->resultText = {"Falling", "result"};
    level->platformSize = PlatformSize;
    level->topColor = TopColor;
    level->downColor = DownColor;

    auto* floorGo = engine::GameObject::Create("Platforms");
    auto* floor = floorGo->AddComponent<FloorRenderer>();
    floor->sortingOrder = FloorOrder;
    floor->startColor = TopColor;
    floor->unitSize = PlatformSize / level->topSize * 0.96f;  // a thin seam between platforms
    floor->nearDepth = level->topPosition;
    floor->farDepth = level->downPosition;
    level->platformsParticleSystem = floor;

    level->poolParent = &engine::GameObject::Create("Pool")->transform();
    level->floorBoxCollider2DPrefab = &MakeTile;
    level->diePrefab = &MakeDie;
    level->dieParent = level->poolParent;
    level->dieCount = 4;  // one per seat

    auto* navGo = engine::GameObject::Create("Floor Surface");
    auto* surface = navGo->AddComponent<engine::NavSurface>();
    const float half = PlatformSize * 9 / 2;
    surface->bounds = {-half, -half, 2 * half, 2 * half};
    surface->cellSize = NavCell;
    surface->tileSize = PlatformSize * 2;
    surface->agentRadius = NavAgentRadius;
    surface->groundFromBounds = false;  // only the tiles are floor
    surface->collectObjects = true;
    surface->colliderLayers = 0;        // the tiles count through their modifiers
    level->surface = surface;

    auto* rigGo = engine::GameObject::Create("Camera Rig");
    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(ViewHalfHeight, Water);
    cam->transform().SetParent(&rigGo->transform(), true);
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->useOnlyShake = true;  // the floor stays in view; the rig only shakes
    rig->useReturnFromShake = true;
    rig->useLimit = false;

    const float o = -4 * PlatformSize;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 at{o + float(StartTiles[i].x) * PlatformSize, o + float(StartTiles[i].y) * PlatformSize};
        Runner* runner = MakeRunner(AllPlayers[i], at, surface);
        level->pawns.emplace_back(runner);
        level->bots.emplace_back(runner->GetComponentInChildren<RunnerAI>());
    }
}

static LevelRegistrar reg("Falling", {{"Falling", &BuildFalling}});

} // namespace Quorrel::Frolix::Games::Falling
