// The Island scene: a sandy island in the sea with a track of 36 points snaking from the beach
// to the treasure, and four walkers on the start area.
#include <cmath>
#include <string>

#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/island/Island.h"

namespace Quorrel::Frolix::Puzzles::Island {

namespace {

// One exception to the plain track. The target matters for Continue points alone; the other kinds
// keep -1.
struct Special {
    int number;
    PointType type;
    int continueNumber = -1;
};

// The authored track: forward and back jumps, stops and repeats, about a dozen rounds for four
// seats; every jump lands on a plain point.
constexpr int TrackLength = 36;
// The order of entries does not matter, since the builder searches the table by number. A number
// listed twice would take the later entry. The Finish has to sit on TrackLength, because the
// track's check wants its last number to be a Finish.
constexpr Special Specials[] = {
    {5, PointType::Continue, 14},  {11, PointType::Continue, 19}, {20, PointType::Continue, 29},
    {17, PointType::Continue, 8},  {26, PointType::Continue, 15}, {33, PointType::Continue, 24},
    {9, PointType::Stop},          {22, PointType::Stop},         {31, PointType::Stop},
    {7, PointType::Repeat},        {16, PointType::Repeat},       {27, PointType::Repeat},
    {TrackLength, PointType::Finish},
};

// Six rows of six, the rows running left and right in turn, 1.8 apart.
engine::Vec2 PlaceOf(int number) {
    constexpr float Step = 1.8f;
    // Numbers start at 1, hence the subtraction. Point 6 is row 0, column 5 and lies at (4.5,
    // -4.5); point 7 is row 1, column 0, mirrored to x 5, and lies at (4.5, -2.7), right above it.
    // The mirroring keeps neighbours one step apart at the row ends.
    const int row = (number - 1) / 6, col = (number - 1) % 6;
    const int x = row % 2 == 0 ? col : 5 - col;
    return {-4.5f + Step * float(x), -4.5f + Step * float(row)};
}

// The forward flag matters for Continue alone: green for a jump ahead, orange for one back.
engine::Color ColourOf(PointType type, bool forward) {
    switch (type) {
    case PointType::Finish: return engine::Color::FromRGBA8(255, 205, 60);
    case PointType::Continue: return forward ? engine::Color::FromRGBA8(90, 190, 100) : engine::Color::FromRGBA8(230, 110, 70);
    case PointType::Stop: return engine::Color::FromRGBA8(200, 60, 60);
    case PointType::Repeat: return engine::Color::FromRGBA8(70, 140, 230);
    default: return engine::Color::FromRGBA8(250, 240, 215);
    }
}

engine::SpriteRenderer* Sprite(engine::Transform* parent, const std::string& name, const char* sprite, engine::Vec2 at,
                               engine::Vec2 scale, engine::Color colour, int order) {
    auto* go = engine::GameObject::Create(name, parent);
    // The place goes through SetPosition while the size is a local scale, so a child's size is
    // multiplied by its parent's.
    go->transform().SetPosition({at.x, at.y, 0});
    go->transform().SetLocalScale({scale.x, scale.y, 1});
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->SetSpriteName(sprite);
    s->color = colour;
    s->sortingOrder = order;
    return s;
}

} // namespace

void BuildIsland(engine::Scene&) {
    // The board is seen from above, so nothing may fall.
    engine::Physics2D::SetGravity({0, 0});
    const auto camera = Map::CreateCameraRig(6, engine::Color::FromRGBA8(40, 130, 200), 4, 9);

    auto* boardGo = engine::GameObject::Create("Island");
    auto* board = boardGo->AddComponent<Island>();
    board->musicData = {General::Common::MusicType::Pirate, 0.5f};
    board->orthoGameBounds = camera.bounds;
    board->cameraRadius = 4;
    auto* root = &boardGo->transform();

    // The island and its beach start area (lower left).
    Sprite(root, "Shallows", "shape/circle", {0, 0}, {17.5f, 16}, engine::Color::FromRGBA8(90, 180, 220), -40);
    Sprite(root, "Sand", "shape/circle", {0, 0}, {16, 14.5f}, engine::Color::FromRGBA8(240, 214, 150), -30);
    Sprite(root, "Beach", "shape/rounded", {-6.6f, -4.5f}, {2.4f, 2.4f}, engine::Color::FromRGBA8(250, 228, 170), -20);
    for (int i = 0; i < 5; ++i) {
        // Steps of 1.25 radians are close to a fifth of a circle, so the five palms spread almost
        // evenly around an ellipse.
        const float a = 0.9f + 1.25f * float(i);
        Sprite(root, "Palm" + std::to_string(i), "shape/star", {6.8f * std::cos(a), 6.1f * std::sin(a)}, {1.1f, 1.1f},
               engine::Color::FromRGBA8(60, 150, 70), -15);
    }

    for (int number = 1; number <= TrackLength; ++number) {
        const engine::Vec2 at = PlaceOf(number);
        auto* go = engine::GameObject::Create("Point" + std::to_string(number), root);
        go->transform().SetPosition({at.x, at.y, 0});
        go->transform().SetLocalScale({1.3f, 1.3f, 1});
        auto* point = go->AddComponent<Point>();
        // Numbers run from 1 without gaps, as the track's check demands, and the points are added
        // to the board in the same order.
        point->number = number;
        point->body = &go->transform();
        // A number missing from the table keeps the Point defaults: Simple, with -1 as its target.
        for (const auto& s : Specials)
            if (s.number == number) {
                point->type = s.type;
                point->continueNumber = s.continueNumber;
            }
        // With the default target of -1 this is false, which ColourOf ignores for the other kinds.
        const bool forward = point->continueNumber > number;
        auto* disc = go->AddComponent<engine::SpriteRenderer>();
        disc->SetSpriteName(point->type == PointType::Finish ? "shape/star" : "shape/circle");
        disc->color = ColourOf(point->type, forward);
        disc->sortingOrder = -10;
        if (point->type == PointType::Continue) {
            // An arrow on the point shows where it sends the walker.
            const engine::Vec2 to = PlaceOf(point->continueNumber);
            // Converts the direction to degrees for SetRotationZ. From point 5 at (2.7, -4.5) to
            // point 14 at (-2.7, -0.9) the difference is (-5.4, 3.6), about 146 degrees, up and to
            // the left.
            const float angle = std::atan2(to.y - at.y, to.x - at.x) * 180.f / 3.14159265f;
            auto* arrow = Sprite(&go->transform(), "Arrow", "shape/arrow", at, {0.35f, 0.35f},
                                 engine::Color{1, 1, 1, 0.9f}, -9);
            arrow->transform().SetRotationZ(angle);
        }
        board->points.emplace_back(point);
    }

    for (General::Enums::Players colour : General::Enums::AllPlayers) {
        auto* walker = BoardWalker::Create(root, colour);
        walker->stayPose = true;
        const int c = int(colour);
        // Places the walkers two by two on the beach: index 0 stands at (-7.1, -5) and index 3 at
        // (-6.2, -4.1). They wait here until their first leg, as position 0 has no point.
        walker->Body()->SetPosition({-7.1f + 0.9f * float(c % 2), -5 + 0.9f * float(c / 2), 0});
        board->islanders.emplace_back(walker);
    }

    auto* surface = boardGo->AddComponent<engine::NavSurface>();
    // The area and the collect flag are set before BuildNow so that the build uses them.
    surface->bounds = {-9, -8, 18, 16};
    surface->collectObjects = false;
    surface->BuildNow();
}

// A static object, so the scene is registered during static initialisation without a call from
// elsewhere.
static Games::LevelRegistrar reg("Island", {{"Island", &BuildIsland}}, true);

} // namespace Quorrel::Frolix::Puzzles::Island
