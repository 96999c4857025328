// The Cosmos board's scene: a curving row of platforms in space, four of them broken,
// leading to the ship; four asteroids with a bridge each to the first platform and four
// cosmonauts on each; behind them drifting planets, stars and smoke that follow the camera.
#include <cmath>
#include <string>

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/cosmos/Cosmo.h"
#include "puzzles/cosmos/CosmosScene.h"

namespace Quorrel::Frolix::Puzzles::Cosmos {

namespace {

using engine::Color;
using engine::Vec2;

// Multiplying by this turns radians into degrees; AsteroidOf divides by it to go the other way.
constexpr float Degrees = 180.f / 3.14159265f;
// These numbers get the PlatformBroken component. The non-zero entries of platformOpenSequence
// must come from this list, or they name a platform that cannot open.
constexpr int BrokenPlatforms[] = {4, 8, 12, 16};

// The row bends gently, so that a walk over a few platforms still crosses them.
Vec2 PlaceOf(int number) {
    // Platform 1 stands at (-12, 0) and the rest follow 1.5 apart in x, with the ship 0.6 further
    // on. Platform 5 is at x = -6 and close to the crest, y = 1.2.
    const float x = -12.f + 1.5f * float(number - 1) + (number == ShipNumber ? 0.6f : 0.f);
    return {x, 1.2f * std::sin(0.4f * float(number - 1))};
}

// The asteroids stand round the first platform on its far side, near enough that the camera on
// a cosmonaut there shows the platforms its first move can reach.
Vec2 AsteroidOf(int colour) {
    // Colour values 0 to 3 give 120, 160, 200 and 240 degrees, a fan on the left of the first
    // platform. Value 0 lies 1.95 to its left and 3.38 above it.
    const float a = (120.f + 40.f * float(colour)) / Degrees;
    return PlaceOf(1) + Vec2{3.9f * std::cos(a), 3.9f * std::sin(a)};
}

// The place is in world units even under a parent, while the scale is local and multiplies with
// the parent's. Callers therefore pass full positions, not offsets.
engine::GameObject* Object(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 scale) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition({at.x, at.y, 0});
    go->transform().SetLocalScale({scale.x, scale.y, 1});
    return go;
}

engine::SpriteRenderer* Sprite(engine::GameObject* go, const char* sprite, Color colour, int order) {
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->SetSpriteName(sprite);
    s->color = colour;
    s->sortingOrder = order;
    return s;
}

bool IsBroken(int number) {
    for (int n : BrokenPlatforms)
        if (n == number) return true;
    return false;
}

Platform* MakePlatform(engine::Transform* root, int number) {
    const Vec2 at = PlaceOf(number);
    auto* go = Object("Platform " + std::to_string(number), root, at, {1, 1});
    // Cosmoser::OnTriggerEnter2D ignores objects without this tag, so hops depend on it.
    go->SetTag(Platform::TapTag);
    Platform* platform = nullptr;
    if (number == ShipNumber) {
        auto* ship = go->AddComponent<Ship>();
        auto* hull = Object("Hull", &go->transform(), at + Vec2{0, 0.9f}, {1, 1});
        ship->bodyRenderer = Sprite(hull, "cosmosboard/ship", Color::White(), -8);
        // Parked, the hull shows only inside its bay; in flight it is drawn everywhere.
        ship->bodyRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        // The bay hangs on the root and not on the ship, so the mask stays behind when the ship
        // flies; hull and door are its children and go along.
        auto* bay = Object("Bay", root, at + Vec2{0, 0.6f}, {1, 1});
        bay->AddComponent<engine::SpriteMask>()->size = {2.4f, 3.8f};
        auto* door = Object("Door", &go->transform(), at + Vec2{0, 0.2f}, {0.55f, 0.55f});
        Sprite(door, "cosmosboard/door", Color::White(), -7);
        ship->doorBody = &door->transform();
        // Height and depth repeat the door's own scale, so closing only narrows its width to
        // nothing.
        ship->closeDoorScale = {0, 0.55f, 1};
        ship->closeDoorDuration = 0.5f;
        platform = ship;
    } else if (IsBroken(number)) {
        auto* broken = go->AddComponent<PlatformBroken>();
        // Drawn at -12, the hole lies under the plates at -11 and shows only where they have slid
        // away.
        Sprite(Object("Hole", &go->transform(), at, {0.95f, 0.95f}), "cosmosboard/hole", Color::White(), -12);
        // Two plates meeting in the middle, each sliding out along its own up direction.
        for (const float side : {-1.f, 1.f}) {
            auto* part = engine::GameObject::Create("Part", &go->transform());
            part->transform().SetLocalPosition({0, 0, 0});
            // The half turn reverses the part's up direction, which sends the two plates opposite
            // ways in PlatformBroken::SetParts.
            part->transform().SetLocalEulerAngles({0, 0, side < 0 ? 0.f : 180.f});
            auto* plate = Object("Plate", &part->transform(), at, {1, 1});
            // Overrides the position given above with one in the part's own frame. The plates rest
            // at -0.25 and +0.25 around the middle and stand at -1.25 and +1.25 when fully open.
            plate->transform().SetLocalPosition({0, -0.25f, 0});
            Sprite(plate, "cosmosboard/plate", Color::White(), -11);
            broken->parts.emplace_back(&part->transform());
        }
        platform = broken;
    } else {
        platform = go->AddComponent<Platform>();
        Sprite(go, "cosmosboard/platform", Color::White(), -11);
    }
    // Shared fields are filled in once here, whichever of the three kinds was made.
    platform->number = number;
    platform->body = &go->transform();
    platform->direction = -90;
    // The ship gets no light, as its StartLight and StopLight do nothing.
    if (number != ShipNumber) {
        auto* light = Object("Light", &go->transform(), at, {1.15f, 1.15f});
        // Alpha 0 keeps the glow invisible until StartLight fades it in.
        auto* glow = Sprite(light, "shape/circle", Color{1, 1, 1, 0}, -10);
        platform->lightRenderer = glow;
    }
    auto* tap = go->AddComponent<engine::CircleCollider2D>();
    tap->SetRadius(0.55f);
    // A trigger reports the overlap without pushing walkers aside. At radius 0.55 the circles are
    // 1.1 wide, less than the 1.5 between platforms, so neighbours do not overlap.
    tap->SetTrigger(true);
    return platform;
}

// The layers are kept apart by sorting order: stars at -300, planets from -200 to -100, smoke at
// -60, and the board's own pieces from -21 upwards.
void MakeBackdrop(Cosmo& board, engine::Transform* root) {
    auto* planetsGo = engine::GameObject::Create("Planets", root);
    auto* planets = planetsGo->AddComponent<Planets>();
    planets->planetsParent = &planetsGo->transform();
    planets->backgroundSize = {64, 36};
    struct Look {
        const char* sprite;
        Color from, to;
        Vec2 size, speed;
    };
    // Each look yields one planet, so these nine fill a 3 by 3 grid; a tenth would make it 4 by 4
    // with empty cells. The planet's size picks the point between the two colours, larger ones
    // lying nearer the second.
    const Look looks[] = {
        {"cosmosboard/planet", Color::FromRGBA8(230, 120, 80), Color::FromRGBA8(250, 190, 120), {0.5f, 1}, {0.1f, 0.3f}},
        {"cosmosboard/planet", Color::FromRGBA8(80, 140, 230), Color::FromRGBA8(140, 210, 250), {0.3f, 0.7f}, {0.15f, 0.35f}},
        {"cosmosboard/ringed", Color::FromRGBA8(210, 180, 120), Color::FromRGBA8(240, 220, 170), {0.6f, 1}, {0.05f, 0.2f}},
        {"cosmosboard/planet", Color::FromRGBA8(120, 200, 140), Color::FromRGBA8(180, 240, 190), {0.2f, 0.5f}, {0.2f, 0.4f}},
        {"cosmosboard/planet", Color::FromRGBA8(170, 110, 200), Color::FromRGBA8(220, 170, 240), {0.3f, 0.6f}, {0.1f, 0.3f}},
        {"cosmosboard/ringed", Color::FromRGBA8(120, 180, 200), Color::FromRGBA8(190, 230, 240), {0.3f, 0.6f}, {0.1f, 0.25f}},
        {"cosmosboard/planet", Color::FromRGBA8(200, 200, 210), Color::FromRGBA8(240, 240, 250), {0.1f, 0.3f}, {0.2f, 0.5f}},
        {"cosmosboard/planet", Color::FromRGBA8(230, 90, 110), Color::FromRGBA8(250, 160, 170), {0.2f, 0.4f}, {0.15f, 0.4f}},
        {"cosmosboard/planet", Color::FromRGBA8(240, 210, 90), Color::FromRGBA8(250, 240, 170), {0.15f, 0.35f}, {0.2f, 0.45f}},
    };
    for (const auto& look : looks)
        planets->planetData.push_back({look.sprite, engine::Gradient::TwoColors(look.from, look.to), look.size, look.speed});
    // Only the records exist so far; the planet objects are made later by Planets::Initialize.
    board.planets = planets;
    board.planetsMultiplier = 0.35f;

    // Stars on a fixed scatter, the same on every load.
    auto* stars = engine::GameObject::Create("Stars", root);
    for (int i = 0; i < 90; ++i) {
        const float x = std::fmod(float(i) * 7.31f, 60.f) - 30.f;
        // The two remainders keep stars within 30 units sideways and 17 up or down, and the i % 7
        // term breaks up the slanted lines a plain multiple would draw. Star 10 lands at (-16.9,
        // -2.4).
        const float y = std::fmod(float(i) * 4.17f + float(i % 7) * 2.3f, 34.f) - 17.f;
        const float s = 0.6f + 0.5f * float(i % 3);
        auto* star = Object("Star", &stars->transform(), {x, y}, {s, s});
        // Opacity repeats every four stars and scale every three, so the pairing repeats only
        // after twelve.
        Sprite(star, "cosmosboard/star", Color{1, 1, 1, 0.35f + 0.2f * float(i % 4)}, -300);
    }
    board.starsBody = &stars->transform();
    board.starsMultiplier = 0.15f;

    auto* smoke = engine::GameObject::Create("Smoke", root);
    for (int i = 0; i < 6; ++i) {
        // Clouds alternate between a low and a high row: the first is at (-24, -7), the second at
        // (-14.5, 7).
        const Vec2 at{-24.f + 9.5f * float(i), (i % 2 ? 6.f : -7.f) + float(i % 3)};
        Sprite(Object("Cloud", &smoke->transform(), at, {1.f + 0.2f * float(i % 3), 1}), "cosmosboard/smoke",
               Color::White(), -60);
    }
    board.smokeBody = &smoke->transform();
    board.smokeMultiplier = 0.6f;
    board.maxBackOffset = 5;
}

} // namespace

void BuildCosmosBoard(engine::Scene&) {
    // The board is laid out in the plane of the screen, so gravity would drag the physics bodies
    // down it.
    engine::Physics2D::SetGravity({0, 0});
    const auto camera = Map::CreateCameraRig(6, Color::FromRGBA8(14, 16, 40), 4, 9);

    auto* boardGo = engine::GameObject::Create("CosmosBoard");
    auto* board = boardGo->AddComponent<Cosmo>();
    board->musicData = {General::Common::MusicType::Cosmo, 0.5f};
    board->orthoGameBounds = camera.bounds;
    board->boardCamera = camera.camera;
    board->cameraRadius = 5;
    auto* root = &boardGo->transform();

    // A trap change about every fourth card.
    board->stepsCounts = {{1, 2}, {2, 3}, {3, 2}, {4, 1}, {5, 3}, {6, 2}};
    // Easy takes these in order, a 0 leaving no trap open for that turn. Medium and Hard drop the
    // zeros and draw, so 4, 8 and 12, listed twice, come up more often than 16.
    board->platformOpenSequence = {4, 0, 8, 12, 0, 16, 8, 4, 0, 12};

    MakeBackdrop(*board, root);

    // Added in ascending order, so platform n sits at index n - 1.
    for (int number = 1; number <= ShipNumber; ++number) board->platforms.emplace_back(MakePlatform(root, number));

    const Vec2 first = PlaceOf(1);
    for (General::Enums::Players colour : General::Enums::AllPlayers) {
        const int c = int(colour);
        const Vec2 at = AsteroidOf(c);
        auto* asteroid = Object(std::string("Asteroid ") + std::string(General::Enums::PlayersName(colour)), root, at,
                                {1.7f, 1.7f});
        Sprite(asteroid, "cosmosboard/asteroid", Color::White(), -20);
        auto* ring = Object("Ring", &asteroid->transform(), at, {1.35f, 1.35f});
        Sprite(ring, "shape/ring", General::Enums::Global::ColorOf(colour), -19);
        const Vec2 d = first - at;
        // The bridge is centred halfway between asteroid and platform. Every asteroid is 3.9 away,
        // so all four get the same x scale of about 6.09.
        auto* bridge = Object("Bridge", root, at + d * 0.5f, {d.Length() / 0.64f, 1.4f});
        // Turns the bridge's x axis towards the first platform: for the asteroid at 120 degrees
        // the angle is -60.
        bridge->transform().SetRotationZ(std::atan2(d.y, d.x) * Degrees);
        Sprite(bridge, "cosmosboard/bridge", Color::White(), -21);
        board->asteroids.push_back({colour, &asteroid->transform(), &bridge->transform()});
        constexpr Vec2 Spots[] = {{-0.4f, 0.4f}, {0.4f, 0.4f}, {-0.4f, -0.4f}, {0.4f, -0.4f}};
        // The spots are 0.8 apart, so tap circles of radius 0.4 just touch. The cosmonauts hang on
        // the root, which keeps the asteroid's 1.7 scale off them.
        for (const Vec2 spot : Spots) board->cosmosers.emplace_back(Cosmoser::Create(root, colour, at + spot, -90));
    }

    board->selector = Selector::Create(root);

    auto* surface = boardGo->AddComponent<engine::NavSurface>();
    // The mesh reaches past the ship: a walker that left it would be steered from its edge.
    constexpr float Left = -17;
    // The third value is a width, hence the subtraction of Left. The area reaches 2 units past the
    // ship and covers y from -6 to 6; the outermost cosmonaut spots, near x = -16.1, still lie
    // inside.
    surface->bounds = {Left, -6, PlaceOf(ShipNumber).x + 2 - Left, 12};
    surface->cellSize = 0.25f;
    surface->collectObjects = false;
    // Built last, after bounds and cell size are set, because the build works from them.
    surface->BuildNow();
}

namespace {
// Constructed during static initialisation, so the board is registered by name without any call
// from elsewhere.
Games::LevelRegistrar reg("CosmosBoard", {{"CosmosBoard", &BuildCosmosBoard}}, true);
}

} // namespace Quorrel::Frolix::Puzzles::Cosmos
