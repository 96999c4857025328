// The HighWay scene: the start ground, the camera rig the level moves, the lane templates of
// every type, the car, lily, tree and rock templates, and one crosser and bot per seat colour.
#include "games/survival/highway/HighWayScene.h"

#include <string>

#include "core/Global.h"
#include "core/TimedEffect.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "games/survival/WalkerScene.h"
#include "games/survival/highway/HighWay.h"
#include "games/survival/highway/HighWayTuning.h"

namespace Quorrel::Frolix::Games::HighWay {

namespace {

using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

// Drawing order, back to front.
constexpr int GroundOrder = -200, LaneOrder = -190, LiliOrder = -150, ShadowOrder = -120, ObstacleOrder = -60,
              CarOrder = -50, TrainOrder = -40, DieOrder = 1100;
constexpr engine::Vec2 LanePixels{48, 320};

// TimedEffect's hideTime is fixed in the constructor, so MakeDie only has to hand the effect its
// body.
class DieEffect : public General::Common::TimedEffect {
public:
    DieEffect() { hideTime = 1; }
};

// Cars and trains pass false and stay solid, while water lanes and lilies pass true and only
// report overlaps. The size is in world units and shared with the picture, so changing a tuning
// size moves both together.
void Box(engine::GameObject* go, engine::Vec2 size, bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(trigger);
}

// A lane's root with its ground picture and its component.
template <class TRoad>
TRoad* MakeLane(engine::Transform* parent, const char* name, RoadType type, const char* sprite) {
    // Sets only what every lane has in common: the tag, the points and the speeds are left to the
    // caller, because they differ by lane type. The type is stored on the component itself, so a
    // lane can be told apart without its template.
    auto* go = engine::GameObject::Create(name, parent);
    AddSizedSprite(SceneChild("Look", &go->transform()), sprite, {TileSize, LaneHeight}, LanePixels, LaneOrder);
    auto* road = go->AddComponent<TRoad>();
    road->type = type;
    road->body = &go->transform();
    return road;
}

// CarLane is called with Open, Center and Close only, so the default branch stands for Close here.
const char* RoadSprite(RoadType type) {
    switch (type) {
    case RoadType::Open: return "highway/road_open";
    case RoadType::Center: return "highway/road_center";
    default: return "highway/road_close";
    }
}

// Returns a factory rather than a lane. The type is captured by value, so the lambda stays valid
// in roadData after this call has returned.
HighWay::Template CarLane(RoadType type) {
    return [type](engine::Transform* parent) {
        auto* road = MakeLane<CarRoad>(parent, "CarRoad", type, RoadSprite(type));
        road->topPoint = {0, LanePoint};
        road->bottomPoint = {0, -LanePoint};
        return &road->gameObject();
    };
}

// The box stays on the unrotated root and only the picture is turned, so facing changes the look
// and nothing in the movement. The result's order, body then rigid body, has to follow the fields
// of TrainRoad::Train.
TrainRoad::Train MakeTrain(engine::Transform* lane, const char* name, float facing) {
    auto* go = SceneChild(name, lane);
    go->SetTag("Train");
    Box(go, {TrainWidth, TrainLength}, false);
    auto* look = SceneChild("Look", &go->transform());
    AddSizedSprite(look, "highway/train", {TrainWidth, TrainLength}, {48, 400}, TrainOrder);
    look->transform().SetRotationZ(facing);
    return {&go->transform(), KinematicBody(go)};
}

engine::GameObject* MakeTrainLane(engine::Transform* parent) {
    auto* road = MakeLane<TrainRoad>(parent, "TrainRoad", RoadType::Train, "highway/rail");
    // The points are 9.5 + 10 / 2 = 14.5 from the middle. A train centred there covers 9.5 to
    // 19.5, wholly outside the view's edge at 8.4, so it neither pops in nor vanishes in sight.
    road->topPoint = {0, TrainPoint};
    road->bottomPoint = {0, -TrainPoint};
    road->speed = TrainSpeed;
    // Both trains are made up front as children of the lane and are reused for every run.
    // TrainRoad::Initialize switches them off.
    road->toTopTrain = MakeTrain(&road->transform(), "Train Up", 0);
    road->toBottomTrain = MakeTrain(&road->transform(), "Train Down", 180);
    return &road->gameObject();
}

HighWay::Template WaterLane(RoadType type) {
    return [type](engine::Transform* parent) {
        auto* road = MakeLane<WaterRoad>(parent, "WaterRoad", type, "highway/water");
        road->gameObject().SetTag("Water");
        // The trigger covers the whole lane, also beneath the lilies, so touching water alone does
        // not tell whether a character stands on a lily.
        Box(&road->gameObject(), {TileSize, LaneHeight}, true);
        road->topPoint = {0, LanePoint};
        road->bottomPoint = {0, -LanePoint};
        road->distance = LiliDistance;
        road->speed = WaterSpeed;
        return &road->gameObject();
    };
}

engine::GameObject* MakeGrassLane(engine::Transform* parent) {
    // The rows below give eleven points from -7.5 to 7.5, one tile of 1.5 apart. Neighbouring
    // points are neighbouring rows, which FreeRoad::DrawSpread relies on to keep trees apart.
    auto* road = MakeLane<FreeRoad>(parent, "FreeRoad", RoadType::Free, "highway/grass");
    // Every row a character can stand on.
    for (int row = -5; row <= 5; ++row) road->spawnPoints.push_back({0, float(row) * TileSize});
    return &road->gameObject();
}

// Only the pointer is captured, so the sprite name must outlive the template. The string literals
// passed in BuildHighWay do.
HighWay::Template CarTemplate(const char* sprite) {
    return [sprite](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("Car", parent);
        go->SetTag("Car");
        Box(go, {CarWidth, CarLength}, false);
        auto* car = go->AddComponent<Car>();
        car->body = &go->transform();
        car->rigidBody = KinematicBody(go);
        auto* shadow = SceneChild("Shadow", &go->transform());
        AddSizedSprite(shadow, "highway/car_shadow", {CarWidth, CarLength}, {64, 112}, ShadowOrder);
        // Car::Activate moves this shadow for each direction, so the car needs the reference. The
        // picture under "Look" turns with the root and needs none.
        car->shadow = &shadow->transform();
        AddSizedSprite(SceneChild("Look", &go->transform()), sprite, {CarWidth, CarLength}, {64, 112}, CarOrder);
        return go;
    };
}

engine::GameObject* MakeLili(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Lili", parent);
    go->SetTag("Lili");
    // A lily is 1.4 long and the lane spaces them 3 apart, centre to centre, which leaves 1.6 of
    // open water between two of them.
    Box(go, {LiliSize, LiliSize}, true);
    auto* lili = go->AddComponent<Lili>();
    lili->body = &go->transform();
    lili->rigidBody = KinematicBody(go);
    AddSizedSprite(SceneChild("Look", &go->transform()), "highway/lili", {LiliSize, LiliSize}, {96, 96}, LiliOrder);
    return go;
}

HighWay::Template ObstacleTemplate(const char* sprite) {
    return [sprite](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("Obstacle", parent);
        go->SetTag("Obstacle");
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(ObstacleRadius);
        // The picture is 2 * 0.6 + 0.3 = 1.5 across, exactly one tile, while the circle is 1.2
        // across and leaves 0.15 free on each side.
        AddSizedSprite(SceneChild("Look", &go->transform()), sprite, {2 * ObstacleRadius + 0.3f, 2 * ObstacleRadius + 0.3f},
                       {96, 96}, ObstacleOrder);
        return go;
    };
}

engine::GameObject* MakeDie(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Die", parent);
    auto* effect = go->AddComponent<DieEffect>();
    effect->body = &go->transform();
    AddSizedSprite(SceneChild("Look", &go->transform()), "highway/burst", {2.2f, 2.2f}, {128, 128}, DieOrder);
    return go;
}

// Each kind of pooled object gets its own empty root, which keeps the lanes, cars, lilies,
// obstacles and effects apart in the hierarchy.
engine::Transform* Parent(const char* name) { return &engine::GameObject::Create(name)->transform(); }

} // namespace

void BuildHighWay(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = engine::GameObject::Create("HighWay");
    auto* level = levelGo->AddComponent<HighWay>();
    level->id = "HighWay";
    level->musicData = {General::Common::MusicType::Traffic, 0.6f};
    level->resultDescending = true;  // the most tiles rank first
    level->winnerString = {"HighWay", "winner"};
    level->resultText = {"HighWay", "result"};
    level->tileSize = TileSize;
    level->difficulty = Difficulty;
    level->roadWeights = RoadWeights;
    level->cameraRange = CameraRange;

    // All eight lane entries share this parent. Each entry names its type twice, once for the
    // table and once inside the template that writes it to the lane, so the two must be changed
    // together.
    auto* lanes = Parent("Lanes");
    // Roads of up to four lanes and rivers of up to four fill the widest view (about 21 lanes).
    level->roadData = {
        {RoadType::Free, &MakeGrassLane, lanes, 12},     {RoadType::Open, CarLane(RoadType::Open), lanes, 6},
        {RoadType::Center, CarLane(RoadType::Center), lanes, 8}, {RoadType::Close, CarLane(RoadType::Close), lanes, 6},
        {RoadType::Train, &MakeTrainLane, lanes, 6},     {RoadType::WaterOpen, WaterLane(RoadType::WaterOpen), lanes, 4},
        {RoadType::WaterCenter, WaterLane(RoadType::WaterCenter), lanes, 6},
        {RoadType::WaterClose, WaterLane(RoadType::WaterClose), lanes, 4},
    };
    // The four templates differ in their picture only: the truck has the same 0.9 by 1.4 box as
    // the cars, so it blocks a row no longer than they do.
    level->cars = {CarTemplate("highway/car_red"), CarTemplate("highway/car_yellow"), CarTemplate("highway/car_blue"),
                   CarTemplate("highway/truck")};
    level->carsParent = Parent("Cars");
    level->lilies = {&MakeLili};
    level->liliParent = Parent("Lilies");
    level->obstacles = {ObstacleTemplate("highway/tree"), ObstacleTemplate("highway/bush"),
                        ObstacleTemplate("highway/rock")};
    level->obstaclesParent = Parent("Obstacles");
    level->diePrefab = &MakeDie;
    level->dieParent = Parent("Dies");

    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({StartCameraX, 0, 0});
    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(ViewHalfHeight, engine::Color::FromRGBA8(96, 170, 80));
    cam->transform().SetParent(&rigGo->transform(), true);
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->updateType = Framework::CameraFollow::UpdateType::Off;  // the level moves it after the frame
    rig->useLimit = false;

    // The start ground, left of the first lane.
    auto* ground = engine::GameObject::Create("Start Ground");
    const float groundWidth = 40;
    // The centre is 0.75 - 20 = -19.25, so the ground runs from -39.25 to 0.75. The first lane,
    // centred on x = 1.5 and 1.5 wide, begins at 0.75 too, and the two meet without a gap or an
    // overlap.
    ground->transform().SetPosition({TileSize / 2 - groundWidth / 2, 0, 0});
    AddSizedSprite(SceneChild("Look", &ground->transform()), "highway/start", {groundWidth, LaneHeight}, {64, 64},
                   GroundOrder);

    // The count must match StartRows, which has four entries. Pawns and bots are appended in the
    // same pass, so the same index in both lists means the same seat colour.
    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        const std::string name(General::Enums::PlayersName(colour));
        auto* go = engine::GameObject::Create("Crosser " + name);
        go->SetTag("Player");
        go->transform().SetPosition({StartX, StartRows[std::size_t(i)], 0});
        go->transform().SetRotationZ(-90);  // facing forward
        auto* circle = go->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(CrosserRadius);
        // As a trigger the circle reports overlaps with the solid car and train boxes without
        // being pushed aside by them.
        circle->SetTrigger(true);
        auto* crosser = go->AddComponent<Crosser>();
        crosser->player = colour;
        crosser->circle = circle;
        crosser->tileSize = TileSize;
        crosser->avatarScale = AvatarScale;
        // The order works out at -110: above the cars' shadows at -120 and below obstacles, cars
        // and trains.
        Survival::AddWalkerShadow(crosser, "highway/shadow", {1.0f, 0.6f}, {96, 64}, ShadowOrder + 10, {0.05f, -0.35f});
        level->pawns.emplace_back(crosser);

        // Every seat gets a bot, whoever plays it. It lives on its own object and reaches its
        // character only through the crosser reference, so both must carry the same colour.
        auto* bot = engine::GameObject::Create("CrosserAI " + name)->AddComponent<CrosserAI>();
        bot->player = colour;
        bot->crosser = crosser;
        level->bots.emplace_back(bot);
    }
}

// Constructed during static initialisation, so the scene is known before main as long as this
// object file is linked in. Only the builder's address is handed over, and the tuning tables are
// not read before a scene is built.
static LevelRegistrar reg("HighWay", {{"HighWay", &BuildHighWay}});

} // namespace Quorrel::Frolix::Games::HighWay
