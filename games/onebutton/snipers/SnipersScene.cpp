// The Snipers scene: open water with four islands toward the seats' corners, a cannon and a bot
// of each seat colour on them, the shark's route between the islands, and a fixed camera.
#include <string>

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "games/arena/SwimmerScene.h"
#include "games/onebutton/snipers/Snipers.h"
#include "games/onebutton/snipers/SnipersScene.h"
#include "ui/UIFactory.h"

namespace Quorrel::Frolix::Games::Snipers {

namespace {

using engine::GameObject;
using engine::Vec2;
using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;
using General::Enums::AllPlayers;

// Islands 18 across and 10 up and down from each other, toward the seats' corners.
constexpr float IslandX = 9;
constexpr float IslandY = 5;
constexpr float IslandRadius = 2.8f;  // inside the 3 units of the shortest shot: a quick tap lands in the water
constexpr float ViewHalfHeight = 10;  // the islands clear of the seats' score areas
// Each swing arc holds the bearings of the three other islands, with this much to spare.
constexpr float ArcMargin = 15;

// Sorting orders: water, shark, islands, cannon parts; the balls sort on their own layers.
constexpr int WaterOrder = -100;
constexpr int SharkOrder = -60;
constexpr int IslandOrder = -40;
constexpr int CannonOrder = -10;
constexpr int EffectOrder = 60;

struct Place {
    Players colour;
    Vec2 at;
    Vec2 arc;  // swing bounds, degrees; 0 points up, counter-clockwise positive
};

// Blue lower right, Green lower left, Red upper left, Pink upper right, as the seats.
const Place Places[] = {
    {Players::Blue, {IslandX, -IslandY}, {0 - ArcMargin, 90 + ArcMargin}},
    {Players::Green, {-IslandX, -IslandY}, {-90 - ArcMargin, 0 + ArcMargin}},
    {Players::Red, {-IslandX, IslandY}, {-180 - ArcMargin, -90 + ArcMargin}},
    {Players::Pink, {IslandX, IslandY}, {90 - ArcMargin, 180 + ArcMargin}},
};

GameObject* MakeBall(engine::Transform* parent) {
    auto* go = GameObject::Create("Ball", parent);
    go->SetTag("Ball");
    auto* ball = go->AddComponent<Ball>();
    ball->body = &go->transform();
    // No collider: the landing point query must find only the ground below.
    ball->rigidBody2D = KinematicBody(go);
    auto* shadow = SceneChild("Shadow", &go->transform(), {0.15f, -0.2f, 0});
    auto* shadowSprite = AddSizedSprite(shadow, "game/snipers_ball_shadow", {0.8f, 0.8f}, {64, 64}, 0);
    auto* look = SceneChild("Look", &go->transform());
    ball->mainRenderer = AddSizedSprite(look, "game/snipers_ball", {0.8f, 0.8f}, {64, 64}, 0);
    ball->sortedRenderers = {ball->mainRenderer.Get(), shadowSprite};
    auto* sink = SceneChild("Under Water", &go->transform());
    ball->underWaterBody = &sink->transform();
    ball->underWaterRenderer = AddSizedSprite(SceneChild("Look", &sink->transform()), "game/snipers_ball_sink", {0.8f, 0.8f}, {64, 64}, IslandOrder - 1);
    ball->underWaterRenderer->SetEnabled(false);
    auto* splash = SceneChild("Splash", &go->transform());
    AddSizedSprite(splash, "game/snipers_splash", {1.4f, 1.4f}, {64, 64}, IslandOrder - 1);
    ball->splashGo = splash;
    auto* blast = SceneChild("Explosion", &go->transform());
    AddSizedSprite(blast, "game/snipers_explosion", {2.4f, 2.4f}, {64, 64}, EffectOrder);
    ball->explosionGo = blast;
    // Up to the top at mid-flight and down again.
    ball->heightCurve = engine::Curve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
    return go;
}

template <class Effect>
GameObject* MakeEffect(engine::Transform* parent, const char* name, const char* sprite, Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* effect = go->AddComponent<Effect>();
    auto* holder = SceneChild("Pop", &go->transform());
    effect->look = &holder->transform();
    AddSizedSprite(SceneChild("Look", &holder->transform()), sprite, size, {64, 64}, EffectOrder);
    return go;
}

// The seat's power bar, in place of the score number.
GameObject* MakePowerBar(engine::Transform* parent) {
    using F = UI::UIFactory;
    auto* rect = F::Rect("Power Bar", parent, F::Center, {0, 0}, {260, 44});
    auto* bar = rect->gameObject().AddComponent<UI::ScaleBar>();
    // A display only: it takes no touch from the seat's button.
    F::Image(rect, "ui/snipers_bar_back")->raycastTarget = false;
    auto* sliderRect = F::Stretch("Slider", rect, 6);
    auto* slider = sliderRect->gameObject().AddComponent<engine::ui::Slider>();
    slider->SetInteractable(false);
    auto* fill = F::Stretch("Fill", sliderRect);
    slider->fillRect = fill;
    bar->scaleBarImage = F::Image(fill, "ui/snipers_bar_fill");
    bar->scaleBarImage->raycastTarget = false;
    bar->scaleBarSlider = slider;
    return &rect->gameObject();
}

Cannon* MakeCannon(const Place& place) {
    const std::string name(General::Enums::PlayersName(place.colour));
    const engine::Color seat = General::Enums::Global::ColorOf(place.colour);

    auto* islandGo = GameObject::Create("Island " + name);
    islandGo->SetTag("Road");
    islandGo->transform().SetPosition({place.at, 0});
    AddSizedSprite(SceneChild("Look", &islandGo->transform()), "game/snipers_island", {2 * IslandRadius + 0.4f, 2 * IslandRadius + 0.4f}, {128, 128},
                   IslandOrder);
    auto* ground = islandGo->AddComponent<engine::CircleCollider2D>();
    ground->SetRadius(IslandRadius);
    auto* island = islandGo->AddComponent<Island>();

    auto* go = GameObject::Create("Cannon " + name);
    go->SetTag("Player");
    go->transform().SetPosition({place.at, 0});
    auto* cannon = go->AddComponent<Cannon>();
    cannon->player = place.colour;
    island->cannon = cannon;
    cannon->rotationValueMinMax = place.arc;
    // Fastest right after a shot, down to the slowest in about seven seconds of waiting.
    cannon->rotationSpeedMinMax = {25, 60};
    cannon->reloadingTime = 1;
    cannon->ballSpeed = 10;
    // A quick tap falls in the water; the bots' half range (1 s of hold) reaches the far corner.
    cannon->ballDistanceMinMax = {3, 40};
    cannon->ballScaleMinMax = {0.6f, 2.4f};

    auto* ring = SceneChild("Seat Ring", &go->transform());
    AddSizedSprite(ring, "game/snipers_ring", {2.1f, 2.1f}, {64, 64}, CannonOrder - 2, seat);
    auto* swing = SceneChild("Place", &go->transform());
    cannon->placeBody = &swing->transform();
    auto* barrel = SceneChild("Barrel", &swing->transform(), {0, 0.55f, 0});
    auto* barrelSprite = AddSizedSprite(SceneChild("Look", &barrel->transform()), "game/snipers_barrel", {0.55f, 1.3f}, {32, 80}, CannonOrder + 1);
    // The barrel stretches while the shot charges.
    cannon->changeData.push_back({Cannon::ChangeType::LocalScaleY, &barrel->transform(), barrelSprite,
                                  engine::Curve::Linear(0, 1, 1, 1.3f)});
    auto* barrelShadow = SceneChild("Barrel Shadow", &barrel->transform());
    AddSizedSprite(SceneChild("Look", &barrelShadow->transform()), "game/snipers_barrel_shadow", {0.55f, 1.3f}, {32, 80}, CannonOrder - 1);
    cannon->shadows.push_back({&barrelShadow->transform(), {0.12f, -0.16f, 0}});
    auto* base = SceneChild("Base", &swing->transform());
    AddSizedSprite(base, "game/snipers_base", {1.4f, 1.4f}, {64, 64}, CannonOrder);
    auto* fuse = SceneChild("Fuse", &swing->transform(), {0, -0.75f, 0});
    AddSizedSprite(fuse, "game/snipers_fuse", {0.4f, 0.4f}, {32, 32}, CannonOrder + 2);
    cannon->lighterGo = fuse;
    auto* muzzle = SceneChild("Aim Point", &swing->transform(), {0, 1.3f, 0});
    cannon->spawnAimPoint = &muzzle->transform();
    auto* seatPoint = SceneChild("Spawn Point", &swing->transform());
    seatPoint->transform().SetLocalScale({0.7f, 0.7f, 1});
    cannon->spawnPoint = &seatPoint->transform();
    // The health bar on the island's side toward the middle, clear of the seat's score area,
    // upright whatever the swing.
    const float side = place.at.y > 0 ? -1.f : 1.f;
    auto* healthBack = SceneChild("Health", &go->transform(), {0, side * (IslandRadius + 0.1f), 0});
    AddSizedSprite(healthBack, "game/snipers_health_back", {2, 0.3f}, {100, 16}, CannonOrder + 3);
    auto* healthFill = SceneChild("Fill", &healthBack->transform());
    cannon->healthBar = AddSizedSprite(healthFill, "game/snipers_health_fill", {1.9f, 0.2f}, {100, 12}, CannonOrder + 4, seat);
    go->SetActive(false);
    return cannon;
}

Shark* MakeShark() {
    auto* go = GameObject::Create("Shark");
    auto* shark = go->AddComponent<Shark>();
    Arena::AddSharkLook(*shark, "game/snipers_shark", SharkOrder);
    shark->moveSpeed = 1.6f;
    shark->turnSpeed = 80;
    shark->useCanChangeTurn = true;
    // Six points round the middle, clear of the islands; each point faces the next.
    const Vec2 route[] = {{0, 3.2f}, {5, 0.5f}, {3, -3.5f}, {-3, -3.5f}, {-5, 0.5f}, {-2.5f, 3.5f}};
    constexpr int n = int(std::size(route));
    for (int i = 0; i < n; ++i) {
        auto* point = GameObject::Create("Shark Point " + std::to_string(i));
        point->transform().SetPosition({route[i], 0});
        const Vec2 d = route[(i + 1) % n] - route[i];
        point->transform().SetRotationZ(BearingTo({}, d));
        shark->path.emplace_back(&point->transform());
    }
    return shark;
}

} // namespace

void BuildSnipers(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = GameObject::Create("Snipers");
    auto* level = levelGo->AddComponent<Snipers>();
    level->id = "Snipers";
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;  // the cannon standing first, then the later destroyed
    level->winnerString = {"Snipers", "winner"};
    level->resultText = {"Snipers", "result"};
    level->poolParent = &GameObject::Create("Pool")->transform();
    level->ballPrefab = [](engine::Transform* p) { return MakeBall(p); };
    level->shotEffectPrefab = [](engine::Transform* p) {
        return MakeEffect<ShotEffect>(p, "ShotEffect", "game/snipers_muzzle", {1, 1});
    };
    level->dieEffectPrefab = [](engine::Transform* p) {
        return MakeEffect<DieEffect>(p, "DieEffect", "game/snipers_wreck", {3, 3});
    };
    level->scaleBarPrefab = [](engine::Transform* p) { return MakePowerBar(p); };

    auto* water = GameObject::Create("Water");
    water->transform().SetPosition({0, 0, 1});
    AddSizedSprite(water, "game/snipers_water", {4 * ViewHalfHeight + 4, 2 * ViewHalfHeight + 4}, {128, 128}, WaterOrder);

    // Bot rows, Easy to Hard: waits, angle tolerances, hold errors.
    const std::vector<DifficultData> rows = {
        {Difficult::Easy, {1.5f, 3}, {4, 10}, {-0.3f, 0.3f}},
        {Difficult::Medium, {1, 2}, {2, 5}, {-0.15f, 0.15f}},
        {Difficult::Hard, {0.4f, 1}, {0.5f, 2}, {-0.05f, 0.05f}},
    };
    for (const Place& place : Places) {
        Cannon* cannon = MakeCannon(place);
        level->pawns.emplace_back(cannon);
        auto* botGo = GameObject::Create("CannonAI " + std::string(General::Enums::PlayersName(place.colour)));
        auto* bot = botGo->AddComponent<CannonAI>();
        bot->player = place.colour;
        bot->cannon = cannon;
        bot->difficultData = rows;
        level->bots.emplace_back(bot);
    }
    level->shark = MakeShark();

    General::Common::StillCameraRig({0, 0}, ViewHalfHeight);
}

static LevelRegistrar reg("Snipers", {{"Snipers", &BuildSnipers}});

} // namespace Quorrel::Frolix::Games::Snipers
