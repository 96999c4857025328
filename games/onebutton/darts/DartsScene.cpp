// The Darts scene: a turning trunk near the top centre, four throwers along the bottom each
// aiming through the trunk's centre, a bot node on each throw line, and a wall round the field
// that fails a dart that misses everything.
#include <cmath>
#include <string>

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
#include "games/onebutton/darts/Darts.h"
#include "games/onebutton/darts/DartsScene.h"

namespace Quorrel::Frolix::Games::Darts {

namespace {

using engine::GameObject;
using engine::Vec2;
using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;

constexpr float ViewHalfHeight = 8;
constexpr float ViewHalfWidth = ViewHalfHeight * 16 / 9;
const Vec2 TrunkAt{0, 2.2f};  // clear of the pause button above it
constexpr float TrunkRadius = 3;
constexpr float ThrowersY = -5.2f;
constexpr float WallThickness = 2;
// The dart before its 0.6 scale, its tip at the top: a thin shaft, so a full trunk still has room.
constexpr float DartLength = 1.0f;
constexpr float DartWidth = 0.12f;
// The bot's node stands this far up the throw line from the loaded dart's tip.
constexpr float BotAhead = 0.8f;

constexpr int BackOrder = -100;
constexpr int TrunkOrder = -10;
constexpr int DartOrder = 10;

// Degrees from the up direction to the direction from `from` toward `to`, counter-clockwise.
float Facing(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    return std::atan2(d.y, d.x) * 180.f / float(M_PI) - 90;
}

GameObject* MakeDart(engine::Transform* parent, Players colour) {
    auto* go = GameObject::Create("Dart", parent);
    go->SetTag("Dart");  // on "Default": the bots' rays see it
    auto* dart = go->AddComponent<Dart>();
    dart->player = colour;
    dart->body = &go->transform();
    // Mass 1.2: the launch's one physics step of 1500 gives 25 units a second, straight on.
    // Held still at the thrower until the launch makes it dynamic.
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetGravityScale(0);
    rb->SetDrag(0);
    rb->SetAngularDrag(0);
    rb->SetMass(1.2f);
    rb->SetFreezeRotation(true);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    dart->rigidBody = rb;
    auto* shape = go->AddComponent<engine::PolygonCollider2D>();
    const float hw = DartWidth / 2, hl = DartLength / 2;
    shape->SetPath(0, {{0, hl}, {hw, hl - 0.3f}, {hw, -hl}, {-hw, -hl}, {-hw, hl - 0.3f}});
    dart->polygonCollider = shape;
    dart->sprite = AddSizedSprite(SceneChild("Look", &go->transform()), "game/darts_dart", {DartWidth * 2, DartLength}, {32, 100}, DartOrder,
                                  General::Enums::Global::ColorOf(colour));
    return go;
}

void MakeThrower(Darts& level, Players colour, float x) {
    const std::string name(General::Enums::PlayersName(colour));
    const Vec2 at{x, ThrowersY};
    const float facing = Facing(at, TrunkAt);

    auto* go = GameObject::Create("Darter " + name);
    go->SetTag("Player");
    go->transform().SetPosition({at, 0});
    auto* darter = go->AddComponent<Darter>();
    darter->player = colour;
    auto* stand = SceneChild("Stand", &go->transform(), {0, -0.6f, 0});
    AddSizedSprite(stand, "game/darts_stand", {1.8f, 0.7f}, {64, 24}, TrunkOrder, General::Enums::Global::ColorOf(colour));
    auto* seat = SceneChild("Body", &go->transform(), {0, -0.2f, 0});
    seat->transform().SetLocalScale({0.8f, 0.8f, 1});
    darter->bodyParent = &seat->transform();
    // The loaded dart waits in front of the character, pointing through the trunk's centre.
    auto* hand = SceneChild("Dart Parent", &go->transform(), {0, 0.9f, 0});
    hand->transform().SetRotationZ(facing);
    darter->dartParent = &hand->transform();
    darter->dart = [colour](engine::Transform* p) { return MakeDart(p, colour); };
    level.pawns.emplace_back(darter);

    // The bot looks along the throw line from just past the loaded dart's tip.
    auto* botGo = GameObject::Create("DarterAI " + name, &hand->transform());
    botGo->transform().SetLocalPosition({0, DartLength * 0.6f / 2 + BotAhead, 0});
    auto* bot = botGo->AddComponent<DarterAI>();
    bot->player = colour;
    bot->darter = darter;
    level.bots.emplace_back(bot);
}

void MakeWalls() {
    const float hw = ViewHalfWidth, hh = ViewHalfHeight;
    const struct {
        Vec2 centre, size;
    } sides[] = {
        {{-hw - WallThickness / 2, 0}, {WallThickness, 2 * hh + 2 * WallThickness}},
        {{hw + WallThickness / 2, 0}, {WallThickness, 2 * hh + 2 * WallThickness}},
        {{0, -hh - WallThickness / 2}, {2 * hw + 2 * WallThickness, WallThickness}},
        {{0, hh + WallThickness / 2}, {2 * hw + 2 * WallThickness, WallThickness}},
    };
    for (const auto& side : sides) {
        auto* wall = GameObject::Create("Wall");
        wall->SetTag("Obstacle");
        wall->transform().SetPosition({side.centre, 0});
        wall->AddComponent<engine::BoxCollider2D>()->SetSize(side.size);
    }
}

} // namespace

void BuildDarts(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // the darts fly straight

    auto* levelGo = GameObject::Create("Darts");
    auto* level = levelGo->AddComponent<Darts>();
    level->id = "Darts";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // the most darts stuck first
    level->resultText = {"Darts", "result"};
    // Up to 180 degrees a second either way, a new target every 1 to 3 s, eased in over about
    // a third of a second.
    level->trunk = {-3, 3, 1, 3, 0.05f};

    auto* back = GameObject::Create("Backdrop");
    back->transform().SetPosition({0, 0, 1});
    AddSizedSprite(back, "game/darts_backdrop", {2 * ViewHalfWidth + 2, 2 * ViewHalfHeight + 2}, {128, 128}, BackOrder);

    auto* trunkGo = GameObject::Create("Trunk");
    trunkGo->SetTag("Finish");
    trunkGo->transform().SetPosition({TrunkAt, 0});
    KinematicBody(trunkGo);
    trunkGo->AddComponent<engine::CircleCollider2D>()->SetRadius(TrunkRadius);
    AddSizedSprite(SceneChild("Look", &trunkGo->transform()), "game/darts_trunk", {2 * TrunkRadius, 2 * TrunkRadius}, {128, 128}, TrunkOrder);
    level->trunkBody = &trunkGo->transform();

    MakeWalls();
    // Along the bottom, left to right: Green and Red, Pink and Blue, near their seats' sides.
    const std::pair<Players, float> throwers[] = {
        {Players::Green, -7.5f}, {Players::Red, -2.5f}, {Players::Pink, 2.5f}, {Players::Blue, 7.5f}};
    for (const auto& [colour, x] : throwers) MakeThrower(*level, colour, x);

    General::Common::StillCameraRig({0, 0}, ViewHalfHeight);
}

static LevelRegistrar reg("Darts", {{"Darts", &BuildDarts}});

} // namespace Quorrel::Frolix::Games::Darts
