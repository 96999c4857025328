// The Bombers scene: the floor, the pools' and the map's templates, one pawn and one bot per
// colour in the corners, and a fixed camera that only shakes.
#include "games/arena/bombers/BombersScene.h"

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "games/arena/bombers/Block.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/Bombers.h"
#include "games/arena/bombers/Bonus.h"
#include "games/arena/bombers/Ice.h"

namespace Quorrel::Frolix::Games::Bomber {

namespace {

using General::Enums::AllPlayers;

// The id of the level, its scene and its text table.
constexpr const char* Id = "Bombers";

// 13 x 11 cells of one unit, 15 x 13 with the ring: it fills the screen's height and leaves
// room at the sides for the seats' joysticks.
constexpr int Width = 13;
constexpr int Height = 11;
constexpr float CameraSize = 7;
// A pawn's circle passes a one-cell corridor with room to spare; a bomb nearly fills its cell.
constexpr float PawnRadius = 0.35f;
constexpr float BombRadius = 0.4f;

engine::SpriteRenderer* Sprite(engine::GameObject* go, const std::string& name, const char* layer, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSpriteName(name);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

engine::GameObject* MakeBlock(engine::Transform* parent) {
    return MakeBombersBlock(parent, "game/bombers_block", "game/bombers_block_down");
}

engine::GameObject* MakeBrick(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Brick", parent);
    go->SetTag("Obstacle");
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, 1});
    auto* brick = go->AddComponent<Brick>();
    brick->collider2d = box;
    brick->mainRenderer = Sprite(go, "game/bombers_brick_a", "Default", 0);
    brick->sprites = {"game/bombers_brick_a", "game/bombers_brick_b"};
    brick->backColor = engine::Color{0.55f, 0.3f, 0.18f, 1};
    return go;
}

engine::GameObject* MakeBomb(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Bomb", parent);
    go->SetTag("Ball");
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    // Kinematic: pawns cannot shove it; full contacts: a sliding bomb still meets walls.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetUseFullKinematicContacts(true);
    rb->SetGravityScale(0);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(BombRadius);
    auto* bomb = go->AddComponent<Bomb>();
    bomb->rigidBody2D = rb;
    bomb->collider2d = circle;
    auto* main = engine::GameObject::Create("Main", &go->transform());
    auto* look = Sprite(main, "game/bombers_bomb", "Ground", 10);
    bomb->mainBody = &main->transform();
    bomb->renderers = {look};
    // Swells in the last second of the fuse; rises and falls along a throw.
    bomb->scaleCurve = engine::Curve({{0, 1}, {0.66f, 1}, {1, 1.25f}});
    bomb->flyScaleCurve = engine::Curve({{0, 1}, {0.5f, 1.8f}, {1, 1}});
    auto* trailGo = engine::GameObject::Create("Trail", &go->transform());
    auto* trail = trailGo->AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0;
    trail->emitting = false;
    trail->sortingLayerName = "Ground";
    trail->sortingOrder = 9;
    trail->SetColors({1, 1, 1, 0.5f}, {1, 1, 1, 0});
    bomb->trailRenderer = trail;
    return go;
}

// A pickup spins a quarter turn a second and pulses between 0.8 and 0.9 of its cell: it reads as
// alive next to the still bricks and never hides its neighbours.
engine::GameObject* MakeBonus(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Bonus", parent);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.3f);
    circle->SetTrigger(true);
    auto* bonus = go->AddComponent<Bonus>();
    bonus->collider2d = circle;
    auto* main = engine::GameObject::Create("Main", &go->transform());
    bonus->main = &main->transform();
    bonus->renderers = {Sprite(main, "game/bombers_bonus_power", "Ground", 8)};
    bonus->sprites = {"game/bombers_bonus_power",  "game/bombers_bonus_bomb",    "game/bombers_bonus_ice",
                      "game/bombers_bonus_push",   "game/bombers_bonus_triple",  "game/bombers_bonus_speedup",
                      "game/bombers_bonus_speeddown"};
    auto* shadow = engine::GameObject::Create("Shadow", &go->transform());
    Sprite(shadow, "game/bombers_shadow", "Ground", 6);
    shadow->transform().SetLocalScale({0.8f, 0.8f, 1});
    bonus->shadow = &shadow->transform();
    bonus->shadowOffset = {0.06f, -0.06f, 0};
    bonus->rotateSpeed = 90;
    bonus->scaleCurve = engine::Curve({{0, 0.8f}, {0.5f, 0.9f}, {1, 0.8f}});
    bonus->scaleCurve.preWrapMode = bonus->scaleCurve.postWrapMode = engine::WrapMode::Loop;
    bonus->upScaleTime = 0.25f;
    return go;
}

// The ice block keeps the wall's shape and layer scheme, in translucent ice colours; it draws over
// the avatars (lifted by up to 300 per colour) so a frozen pawn shows through it, under the blast.
engine::GameObject* MakeIce(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Ice", parent);
    go->SetTag("Obstacle");
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, 1});
    auto* ice = go->AddComponent<Ice>();
    ice->collider2d = box;
    ice->mainRenderer = Sprite(go, "game/bombers_ice", "Default", 450);
    ice->downSprite = "game/bombers_ice_down";
    ice->holdDuration = 4.75f;
    ice->fadeDuration = 0.25f;
    return go;
}

BombExplosionEffect::Line MakeLine(engine::GameObject* effect, const char* name) {
    auto* go = engine::GameObject::Create(name, &effect->transform());
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = 1;  // the streak fades over the effect's hide time
    trail->minVertexDistance = 0.01f;
    trail->startWidth = 0.8f;
    trail->endWidth = 0.8f;
    trail->sortingLayerName = "Default";
    trail->sortingOrder = 500;
    trail->SetColors(engine::Color{1, 0.93f, 0.55f, 1}, engine::Color{1, 0.45f, 0.1f, 0.9f});
    return {go, &go->transform()};
}

engine::GameObject* MakeExplosion(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Explosion", parent);
    auto* effect = go->AddComponent<BombExplosionEffect>();
    effect->horizontalLine = MakeLine(go, "Horizontal");
    effect->verticalLine = MakeLine(go, "Vertical");
    effect->startAdd = 0.5f;
    effect->endAdd = 0.5f;
    effect->explosionShakeFactor = 1;
    return go;
}

template <class T>
engine::GameObject* MakeEffect(engine::Transform* parent, const char* name, const char* sprite) {
    auto* go = engine::GameObject::Create(name, parent);
    Sprite(go, sprite, "Default", 400);
    go->AddComponent<T>()->hideTime = 1;
    return go;
}

Cell StartCell(int index) {
    // The corner of the seat's place at the screen, so each pawn starts next to its joystick.
    switch (index) {
    case 0: return {Width - 1, 0};           // Blue: lower right
    case 1: return {0, 0};                   // Green: lower left
    case 2: return {0, Height - 1};          // Red: upper left
    default: return {Width - 1, Height - 1}; // Pink: upper right
    }
}

} // namespace

engine::GameObject* MakeBombersBlock(engine::Transform* parent, const std::string& sprite, const std::string& downSprite) {
    auto* go = engine::GameObject::Create("Block", parent);
    go->SetTag("Obstacle");
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* block = go->AddComponent<Block>();
    block->mainRenderer = Sprite(go, sprite, "Default", 0);
    block->downSprite = downSprite;
    block->collider2d = go->GetComponent<engine::BoxCollider2D>();
    return go;
}

Bombers* BuildBombersScene(const std::function<Bombers*(engine::GameObject&)>& makeLevel, const BombersLook& look) {
    engine::Physics2D::SetGravity({0, 0});  // top-down: nothing falls

    auto* levelGo = engine::GameObject::Create(Id);
    Bombers* level = makeLevel(*levelGo);
    level->id = Id;
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // who lasted longer ranks higher
    level->winnerString = {Id, "winner"};
    level->resultText = {Id, "result"};
    level->levelWidth = Width;
    level->levelHeight = Height;
    level->blockSize = 1;
    // A quarter of the free cells stay open: the first bombs already have room to hide from.
    level->useRandom = true;
    level->randomPercent = 0.25f;
    level->useDouble = true;
    // Per seat: three bombs and blasts at once cover a bomb pickup or two; a chain breaks up to
    // four bricks of one pawn's bombs before the pool grows.
    level->bombCount = 3;
    level->bombExplosionCount = 3;
    level->brickDestroyCount = 4;
    level->dieCount = 1;
    // A third of the bricks give nothing; reach and bombs are the common finds, the attacks rare.
    level->bonusWeights = {{BonusType::None, 3},    {BonusType::Power, 2},     {BonusType::Bomb, 2},
                           {BonusType::Push, 1},    {BonusType::SpeedUp, 1},   {BonusType::SpeedDown, 0.5f},
                           {BonusType::Ice, 0.5f},  {BonusType::Triple, 0.5f}};

    auto* floor = engine::GameObject::Create("Floor");
    floor->transform().SetLocalScale({float(Width), float(Height), 1});
    Sprite(floor, look.floor, "Ground", -100);

    level->poolsParent = &engine::GameObject::Create("Pools")->transform();
    level->blocksParent = &engine::GameObject::Create("Blocks")->transform();
    level->bricksParent = &engine::GameObject::Create("Bricks")->transform();
    level->blockPrefab = &MakeBlock;
    level->brickPrefab = &MakeBrick;
    level->bombPrefab = &MakeBomb;
    level->bonusPrefab = &MakeBonus;
    level->icePrefab = &MakeIce;
    level->bonusCount = 5;
    level->iceCount = 1;
    level->bombExplosionPrefab = &MakeExplosion;
    level->brickDestroyPrefab = [](engine::Transform* p) {
        return MakeEffect<BrickDestroyEffect>(p, "Brick Debris", "game/bombers_debris");
    };
    level->diePrefab = [](engine::Transform* p) { return MakeEffect<DieEffect>(p, "Die", "game/bombers_puff"); };

    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        const std::string name(General::Enums::PlayersName(colour));
        auto* pawnGo = engine::GameObject::Create("Bomber " + name);
        pawnGo->SetTag("Player");
        const engine::Vec2 start = level->CalculateNearestGridPosition(StartCell(i));
        pawnGo->transform().SetPosition({start, 0});
        auto* rb = pawnGo->AddComponent<engine::Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetFreezeRotation(true);  // the pawn's facing is set, not spun by contacts
        auto* circle = pawnGo->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(PawnRadius);
        auto* pawn = pawnGo->AddComponent<Bomber>();
        pawn->player = colour;
        pawn->rigidBody2D = rb;
        pawn->collider2d = circle;
        pawn->speed = 4;
        // The avatar stands on the lower part of the cell, so its head stays over its own cell.
        pawn->lookOffset = {0, -0.32f, 0};
        auto* look = engine::GameObject::Create("Look", &pawnGo->transform());
        look->transform().SetLocalPosition(pawn->lookOffset);
        look->transform().SetLocalScale({0.8f, 0.8f, 1});
        pawn->look = &look->transform();
        auto* shadowGo = engine::GameObject::Create("Shadow " + name);
        Sprite(shadowGo, "game/bombers_shadow", "Ground", 5);
        shadowGo->SetActive(false);  // shown with its pawn, for the seats that play
        pawn->shadow = &shadowGo->transform();
        level->pawns.emplace_back(pawn);

        auto* bot = engine::GameObject::Create("BomberAI " + name)->AddComponent<BomberAI>();
        bot->player = colour;
        bot->bomber = pawn;
        level->bots.emplace_back(bot);
    }

    auto* camera = Framework::OrthoGameBounds::CreateMainCamera(CameraSize, look.background);
    auto* rig = camera->gameObject().AddComponent<Framework::CameraFollow>();
    rig->body = &camera->transform();
    rig->cam = camera;
    rig->useOnlyShake = true;
    rig->useReturnFromShake = true;
    rig->lockedPosition = camera->transform().localPosition();
    return level;
}

void BuildBombers(engine::Scene&) {
    BuildBombersScene([](engine::GameObject& go) { return go.AddComponent<Bombers>(); });
}

// The plain map, then the variants in the order of the level's scene list.
static LevelRegistrar reg(Id, {{Id, &BuildBombers},
                               {"BombersConveyor", &BuildBombersConveyor},
                               {"BombersLabyrinth", &BuildBombersLabyrinth},
                               {"BombersLava", &BuildBombersLava},
                               {"BombersMagnetic", &BuildBombersMagnetic},
                               {"BombersPanic", &BuildBombersPanic}});

} // namespace Quorrel::Frolix::Games::Bomber
