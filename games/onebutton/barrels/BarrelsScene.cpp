// The Barrels scene: a walled stretch of water with a "Finish" strip inside each wall that takes
// the balls back, four barrels and bots (one per seat colour), the shark and the camera rig
// that keeps the barrels afloat in view.
#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/SwimmerScene.h"
#include "games/onebutton/CannonScene.h"
#include "games/onebutton/barrels/Barrels.h"
#include "games/onebutton/barrels/BarrelsScene.h"

namespace Quorrel::Frolix::Games::Barrels {

namespace {

using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;

using engine::GameObject;
using engine::Vec2;
using General::Enums::AllPlayers;

// The water, world units, centred on the origin: room for four barrels to slide about.
constexpr float WaterWidth = 24;
constexpr float WaterHeight = 14;
// A strip from just inside each wall to well beyond it takes every ball back to its pool, also
// one fired from a barrel pressed against the wall, whose muzzle reaches past it.
constexpr float FinishInside = 0.6f;
constexpr float FinishDepth = FinishInside + 3;
constexpr float WallThickness = 2;
constexpr float BarrelRadius = 0.75f;
constexpr float WallBounce = 0.8f;

// Sorting orders: water, sunk barrels, shark, barrels afloat (the avatar above them), balls.
constexpr int WaterOrder = -100;
constexpr int SharkOrder = -20;
constexpr int BarrelOrder = -9;
constexpr int BallOrder = 40;

// A round ball of class T answering the requests of a kind.
template <class T>
GameObject* MakeRoundBall(engine::Transform* parent, const char* name, const char* sprite, float size, BonusKind type) {
    T* ball = OneButton::MakeRoundBall<T>(parent, name, sprite, size, BallOrder);
    ball->type = type;
    return &ball->gameObject();
}

GameObject* MakeChainBall(engine::Transform* parent) {
    auto* go = GameObject::Create("ChainCannonBall", parent);
    go->SetTag("Ball");
    auto* ball = go->AddComponent<ChainCannonBall>();
    ball->type = BonusKind::Chain;
    ball->rigidBody2D = KinematicBody(go);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    box->SetTrigger(true);
    ball->collider2d = box;
    ball->box = box;
    auto* chain = SceneChild("Chain", &go->transform());
    ball->chainSpriteRenderer = AddSizedSprite(chain, "game/barrels_chain", {1, 0.3f}, {100, 30}, BallOrder - 1);
    for (int side = 0; side < 2; ++side) {
        auto* end = SceneChild(side ? "Right" : "Left", &go->transform());
        auto* look = SceneChild("Look", &end->transform());
        AddSizedSprite(look, "game/barrels_ball", {0.4f, 0.4f}, {64, 64}, BallOrder);
        (side ? ball->rightBall : ball->leftBall) = &end->transform();
    }
    ball->rotateSpeed = 240;  // a visible spin: two thirds of a turn a second
    return go;
}

template <class Effect>
GameObject* MakeEffect(engine::Transform* parent, const char* name, const char* sprite, Vec2 size) {
    return OneButton::MakePuff<Effect>(parent, name, sprite, size, BallOrder - 2);
}

GameObject* MakeBonus(engine::Transform* parent) {
    OneButton::PickupLook look;
    look.radius = 0.5f;
    look.size = 0.9f;
    look.order = BarrelOrder;
    look.sprites = {"game/barrels_bonus_triple", "game/barrels_bonus_aim", "game/barrels_bonus_chain"};
    look.shadowSprite = "game/barrels_shadow";
    look.shadowOrder = BarrelOrder - 1;
    look.shadowOffset = {0.12f, -0.15f, 0};
    return OneButton::MakePickup<Bonus>(parent, look);
}

Barrel* MakeBarrel(Players colour, Vec2 at, float deck) {
    const std::string name(General::Enums::PlayersName(colour));
    const engine::Color seat = General::Enums::Global::ColorOf(colour);
    auto* go = GameObject::Create("Barrel " + name);
    go->SetTag("Player");
    go->transform().SetPosition({at, 0});
    auto* barrel = go->AddComponent<Barrel>();
    barrel->player = colour;
    barrel->startRotation = deck;
    // Mass 50 and drag 3: a recoil of 500 slides the barrel about 3 units, settling in 1.5 s.
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(50);
    rb->SetDrag(3);
    rb->SetFreezeRotation(true);
    barrel->rigidBody2D = rb;
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(BarrelRadius);
    barrel->collider2d = c;

    auto* waterLine = SceneChild("Water Line", &go->transform());
    AddSizedSprite(waterLine, "game/barrels_waterline", {1.9f, 1.9f}, {64, 64}, BarrelOrder - 1);
    barrel->waterLineBody = &waterLine->transform();
    // Base and rings: each ring lost shrinks the base one step.
    const char* sectionNames[] = {"Base", "Ring 1", "Ring 2", "Ring 3"};
    const float baseScales[] = {1, 0.9f, 0.8f, 0.7f};
    for (int i = 0; i < 4; ++i) {
        auto* s = SceneChild(sectionNames[i], &go->transform());
        auto* look = SceneChild("Look", &s->transform());
        Barrel::Section section;
        section.body = &s->transform();
        section.renderer = i == 0 ? AddSizedSprite(look, "game/barrels_base", {1.5f, 1.5f}, {64, 64}, BarrelOrder)
                                  : AddSizedSprite(look, "game/barrels_ring", {1.5f, 1.5f}, {64, 64}, BarrelOrder + i, seat);
        section.destroyable = i > 0;
        section.scale = baseScales[i];
        if (i > 0)
            section.destroy =
                MakeEffect<DestroyEffect>(nullptr, "DestroyEffect", "game/barrels_splinters", {1.4f, 1.4f})
                    ->GetComponent<DestroyEffect>();
        if (section.destroy) section.destroy->gameObject().SetActive(false);
        barrel->sections.push_back(section);
    }
    barrel->sectionSlideCurve = engine::Curve::Linear(0, 0, 1, 0.12f);
    auto* underTop = SceneChild("Under Top", &go->transform());
    AddSizedSprite(underTop, "game/barrels_undertop", {1.25f, 1.25f}, {64, 64}, BarrelOrder + 4);
    barrel->underTopBody = &underTop->transform();
    barrel->underTopSlideCurve = engine::Curve::Linear(0, 0, 1, 0.05f);
    auto* top = SceneChild("Top", &go->transform());
    barrel->topBody = &top->transform();
    barrel->topSlideCurve = engine::Curve::Linear(0, 0, 1, 0.1f);
    auto* deckLook = SceneChild("Look", &top->transform());
    AddSizedSprite(deckLook, "game/barrels_deck", {1.1f, 1.1f}, {64, 64}, BarrelOrder + 5);
    auto* cannon = SceneChild("Cannon", &top->transform());
    barrel->cannonBody = &cannon->transform();
    barrel->cannonSlideCurve = engine::Curve::Linear(0, 0, 1, 0.15f);
    auto* barrelPart = SceneChild("Barrel", &cannon->transform(), {0, 0.45f, 0});
    auto* partLook = SceneChild("Look", &barrelPart->transform());
    AddSizedSprite(partLook, "game/barrels_cannon", {0.36f, 0.9f}, {32, 80}, BarrelOrder + 6);
    // Pointing at the screen centre the cannon shows foreshortened.
    barrel->cannonParts.push_back({&barrelPart->transform(), engine::Curve::Linear(0, 0.45f, 1, 0.35f),
                                   engine::Curve::Linear(0, 1, 1, 0.75f)});
    auto* muzzle = SceneChild("Aim Point", &top->transform(), {0, 1.05f, 0});
    barrel->aimPoint = &muzzle->transform();
    auto* seatPoint = SceneChild("Spawn Point", &go->transform(), {0, -0.05f, 0});
    seatPoint->transform().SetLocalScale({0.75f, 0.75f, 1});
    barrel->spawnPoint = &seatPoint->transform();
    auto* splash = SceneChild("Splash", &go->transform());
    auto* splashLook = SceneChild("Look", &splash->transform());
    AddSizedSprite(splashLook, "game/barrels_splash", {1.2f, 0.8f}, {64, 48}, BarrelOrder - 1);
    splash->SetActive(false);
    barrel->waterWaveBody = &splash->transform();
    return barrel;
}

Shark* MakeShark() {
    auto* go = GameObject::Create("Shark");
    go->transform().SetPosition({0, -5.5f, 0});
    go->transform().SetRotationZ(-90);
    auto* shark = go->AddComponent<Shark>();
    // Four bones 0.6 apart: a body of 2.4, longer than the 1.9 wide turning circle of 1.5 units
    // per second at 90 degrees per second, so no target inside that circle is ever chosen.
    Arena::AddSharkLook(*shark, "game/barrels_shark", SharkOrder);
    shark->moveSpeed = 1.5f;
    shark->turnSpeed = 90;
    // The swimming area: the water less a margin, centred on the origin (the 85 % shrink of
    // the roaming points scales about it).
    shark->minArea = {-WaterWidth / 2 + 2, -WaterHeight / 2 + 1.5f};
    shark->maxArea = {WaterWidth / 2 - 2, WaterHeight / 2 - 1.5f};
    auto* mouth = SceneChild("Mouth", &go->transform(), {0, 0.45f, 0});
    auto* trigger = mouth->AddComponent<SharkTrigger>();
    trigger->shark = shark;
    auto* c = mouth->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.4f);
    c->SetTrigger(true);
    return shark;
}

void MakeWater() {
    auto* water = GameObject::Create("Water");
    water->transform().SetPosition({0, 0, 1});
    AddSizedSprite(water, "game/barrels_water", {WaterWidth + 8, WaterHeight + 8}, {128, 128}, WaterOrder);
    const float hw = WaterWidth / 2, hh = WaterHeight / 2;
    struct Side {
        Vec2 centre, size, inner;
    };
    const Side sides[] = {
        {{-hw - WallThickness / 2, 0}, {WallThickness, WaterHeight + 2 * WallThickness}, {-hw + FinishInside - FinishDepth / 2, 0}},
        {{hw + WallThickness / 2, 0}, {WallThickness, WaterHeight + 2 * WallThickness}, {hw - FinishInside + FinishDepth / 2, 0}},
        {{0, -hh - WallThickness / 2}, {WaterWidth + 2 * WallThickness, WallThickness}, {0, -hh + FinishInside - FinishDepth / 2}},
        {{0, hh + WallThickness / 2}, {WaterWidth + 2 * WallThickness, WallThickness}, {0, hh - FinishInside + FinishDepth / 2}},
    };
    for (const auto& side : sides) {
        auto* wall = GameObject::Create("Wall");
        wall->SetTag("Obstacle");
        wall->transform().SetPosition({side.centre, 0});
        auto* solid = wall->AddComponent<engine::BoxCollider2D>();
        solid->SetSize(side.size);
        // Barrels bounce off the edge and glide along it, so a slide does not end pressed into it.
        solid->SetMaterial({0, WallBounce});
        auto* finish = GameObject::Create("Finish");
        finish->SetTag("Finish");
        finish->transform().SetPosition({side.inner, 0});
        const bool vertical = side.size.x < side.size.y;
        auto* strip = finish->AddComponent<engine::BoxCollider2D>();
        strip->SetSize(vertical ? Vec2{FinishDepth, WaterHeight + 2 * FinishDepth} : Vec2{WaterWidth + 2 * FinishDepth, FinishDepth});
        strip->SetTrigger(true);
    }
}

} // namespace

void BuildBarrels(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // top-down water

    auto* levelGo = GameObject::Create("Barrels");
    auto* level = levelGo->AddComponent<Barrels>();
    level->id = "Barrels";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // afloat first, then the later sinking
    level->winnerString = {"Barrels", "winner"};
    level->resultText = {"Barrels", "result"};
    level->poolParent = &GameObject::Create("Pool")->transform();
    level->shotEffectPrefab = [](engine::Transform* p) {
        return MakeEffect<ShotEffect>(p, "ShotEffect", "game/barrels_muzzle", {0.9f, 0.9f});
    };
    level->cannonBallPrefab = [](engine::Transform* p) {
        return MakeRoundBall<CannonBall>(p, "CannonBall", "game/barrels_ball", 0.4f, BonusKind::None);
    };
    level->aimCannonBallPrefab = [](engine::Transform* p) {
        return MakeRoundBall<AimCannonBall>(p, "AimCannonBall", "game/barrels_ball_aim", 0.45f, BonusKind::Aim);
    };
    level->chainCannonBallPrefab = [](engine::Transform* p) { return MakeChainBall(p); };
    level->bonusPrefab = [](engine::Transform* p) { return MakeBonus(p); };
    level->shotEffectCount = 1;
    level->cannonBallCount = 3;
    level->aimCannonBallCount = 1;
    level->chainCannonBallCount = 1;
    level->bonusCount = 1;
    // A pickup attempt every 4 to 8 s, 2 to 4 units from a barrel, 1.5 units clear of the walls.
    level->bonusSpawnTimer = {4, 8};
    level->bonusSpawnDistance = {2, 3};
    level->bonusBounds2D = {{-WaterWidth / 2 + 1.5f, -WaterHeight / 2 + 1.5f}, {WaterWidth / 2 - 1.5f, WaterHeight / 2 - 1.5f}};

    MakeWater();

    // Barrels near the corners, decks turned toward the middle.
    const Vec2 places[] = {{-7, 3.5f}, {7, 3.5f}, {-7, -3.5f}, {7, -3.5f}};
    const float decks[] = {-60, 60, -120, 120};
    // Bot rows, Easy to Hard: rival cones, waits, pickup reach, random shots and snapshots.
    const std::vector<DifficultData> rows = {
        {Difficult::Easy, {3, 8}, {1.5f, 3}, {8, 20}, 3, {3, 6}, {1, 2}},
        {Difficult::Medium, {2, 5}, {0.8f, 1.6f}, {3, 8}, 4, {3, 6}, {0.5f, 1}},
        {Difficult::Hard, {1, 3}, {0.3f, 0.8f}, {1, 3}, 5, {3, 6}, {0.2f, 0.4f}},
    };
    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        Barrel* barrel = MakeBarrel(colour, places[i], decks[i]);
        level->pawns.emplace_back(barrel);
        auto* botGo = GameObject::Create("BarrelAI " + std::string(General::Enums::PlayersName(colour)));
        auto* bot = botGo->AddComponent<BarrelAI>();
        bot->player = colour;
        bot->barrel = barrel;
        bot->difficultData = rows;
        level->bots.emplace_back(bot);
    }
    level->shark = MakeShark();

    auto* rigGo = GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 7.5f;
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->radius = 3;
    rig->minMaxSize = {5, 7.5f};
    rig->useLimit = true;  // never past the water's edge
    rig->limit = {-WaterWidth / 2, WaterWidth / 2, -WaterHeight / 2, WaterHeight / 2};
}

static LevelRegistrar reg("Barrels", {{"Barrels", &BuildBarrels}});

} // namespace Quorrel::Frolix::Games::Barrels
