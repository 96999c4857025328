// The Football scene: a square pitch with cut corners, a goal in each side in its seat's colour
// (Blue left, Green right, Red top, Pink bottom), the ball on the centre spot, a footballer and
// its bot before each goal, the pitch's navigation mesh and a fixed camera.
#include "games/steering/football/FootballScene.h"

#include <cmath>
#include <string>

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"
#include "games/steering/football/Football.h"
#include "games/steering/football/FootballTuning.h"
#include "games/survival/WalkerScene.h"

namespace Quorrel::Frolix::Games::Football {

namespace {

using engine::GameObject;
using engine::Vec2;
using General::Common::AddNavAgent;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using namespace Tuning;

// Shared by the level's object name, its id, its result text and the registration at the end, so
// these cannot drift apart.
constexpr const char* LevelId = "Football";
// Drawing order, back to front.
constexpr int PitchOrder = -300, LineOrder = -290, NetOrder = -280, WallOrder = -200, ShadowOrder = -150,
              BallOrder = -100, ScoreOrder = 300;

// The way out of the pitch through a colour's goal.
Vec2 Outward(Players colour) {
    // Unit vectors: times a distance they give a place that far from the centre towards a goal,
    // and negated they face back into the pitch. The builders below work out one goal in these
    // terms and get all four sides from it.
    switch (colour) {
    case Players::Blue: return {-1, 0};
    case Players::Green: return {1, 0};
    case Players::Red: return {0, 1};
    case Players::Pink: return {0, -1};
    }
    // Reached only by a value that is none of the four seat colours; anything placed with it would
    // land on the centre spot.
    return {};
}

// A box of `size` (along, across the outward axis) centred `at`, with its picture.
void AddWall(GameObject& parent, Vec2 at, Vec2 size, const char* sprite, float angle = 0) {
    // Position and angle sit on the object that holds both the collider and the picture, so a
    // turned wall looks exactly as it collides.
    auto* go = SceneChild("Wall", &parent.transform(), {at.x, at.y, 0});
    go->transform().SetRotationZ(angle);
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    // The same material as the ball's own in MakeBall; a change to BallBounce alters both sides of
    // the contact.
    box->SetMaterial({0.f, BallBounce});
    AddSizedSprite(SceneChild("Look", &go->transform()), sprite, size, {32, 32}, WallOrder);
}

// The side walls of the pitch beside each goal, the goals' back and side walls, and the cuts
// across the corners.
void MakeWalls() {
    auto* walls = GameObject::Create("Walls");
    // With the tuning values h is 10, t 0.6, g 3 and d 1.6, which makes run 7. The numbers below
    // use these.
    const float h = PitchHalf, t = WallThickness, g = GoalWidth / 2, d = GoalDepth;
    const float run = h - g;  // from a goal post to the corner
    for (Players colour : AllPlayers) {
        // side is out turned a quarter to the left: for Red, out {0, 1} gives side {-1, 0}. Going
        // both ways along it with s = -1 and 1 covers the two halves of a side.
        const Vec2 out = Outward(colour), side{-out.y, out.x};
        const bool horizontal = out.y != 0;
        // The boxes are not rotated, so their extents are swapped instead: a 7.6 by 0.6 wall is
        // {7.6, 0.6} at the top and bottom, and {0.6, 7.6} at the left and right.
        const auto size = [&](float along, float across) { return horizontal ? Vec2{along, across} : Vec2{across, along}; };
        for (float s : {-1.f, 1.f}) {
            // The inner face lies on the pitch edge at 10. Along the side the centre is at 3 + 7.6
            // / 2 = 6.8, so the wall runs from the post at 3 to 10.6, one thickness past the
            // corner, where it overlaps the neighbouring side's wall and leaves no gap.
            const Vec2 at = out * (h + t / 2) + side * (s * (g + (run + t) / 2));
            AddWall(*walls, at, size(run + t, t), "football/wall");
            // The goal's side wall covers 3 to 3.6 beside the mouth and 10 to 11.6 outwards, which
            // keeps the full goal width open between the two.
            const Vec2 post = out * (h + d / 2) + side * (s * (g + t / 2));
            AddWall(*walls, post, size(t, d), "football/wall");
        }
        // The back wall starts where the goal ends, at 11.6, and is two thicknesses wider than the
        // goal, so it also covers the ends of both side walls.
        AddWall(*walls, out * (h + d + t / 2), size(GoalWidth + 2 * t, t), "football/wall");
    }
    // A square turned by 45 degrees and centred on the corner has its tips on the pitch edges.
    // Half its diagonal is c * sqrt(2) = 4.5, so each cut takes exactly CornerCut off both sides
    // and ends at 5.5, which leaves 2.5 of straight wall before the goal post at 3.
    const float c = CornerCut / std::sqrt(2.f);
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) AddWall(*walls, {sx * h, sy * h}, {2 * c, 2 * c}, "football/wall", 45);
}

// Builds one goal with everything Gate switches or writes to, and adds it to the level. The mouth
// and the corner wall are made for every colour, so the choice between an open and a closed goal
// is left to SetGate and SetCorner.
void MakeGate(Football& level, Players colour) {
    const std::string name(General::Enums::PlayersName(colour));
    const engine::Color tint = General::Enums::Global::ColorOf(colour);
    const Vec2 out = Outward(colour), side{-out.y, out.x};
    const bool horizontal = out.y != 0;
    const float h = PitchHalf, d = GoalDepth, w = GoalWidth;
    auto* root = GameObject::Create("Gate " + name);
    root->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    auto* gate = root->AddComponent<Gate>();
    gate->player = colour;
    gate->onLamp = "football/lamp_on";
    gate->offLamp = "football/lamp_off";

    // The mouth: the net and the trigger a little behind the goal line, so a ball that only
    // touches the line is not in.
    const Vec2 mouthAt = out * (h + d / 2 + 0.4f);
    // The trigger is 0.8 deep and spans 10.8 to 11.6, the back half of the goal. A ball of radius
    // 0.5 coming straight in reaches it once its centre is at 10.3, just past the goal line at 10.
    auto* mouth = SceneChild("Mouth", &root->transform(), {mouthAt.x, mouthAt.y, 0});
    const Vec2 netAt = out * (h + d / 2);
    const Vec2 mouthSize = horizontal ? Vec2{w, d - 0.8f} : Vec2{d - 0.8f, w};
    auto* trigger = mouth->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize(mouthSize);
    trigger->SetTrigger(true);
    const Vec2 netOffset = netAt - mouthAt;
    // The net is drawn over the whole depth from 10 to 11.6, so it is shifted back by the 0.4 the
    // mouth was moved out. As a child of the mouth it goes away together with the trigger when
    // SetGate switches the mouth off.
    auto* net = SceneChild("Net", &mouth->transform(), {netOffset.x, netOffset.y, 0});
    AddSizedSprite(net, "football/net", horizontal ? Vec2{w, d} : Vec2{d, w}, {64, 64}, NetOrder, tint);
    gate->gate = mouth;

    for (float s : {-1.f, 1.f}) {
        // One lamp on each post, half a unit outside the mouth, drawn above the walls and the
        // ball.
        const Vec2 at = out * (h + 0.1f) + side * (s * (w / 2 + 0.5f));
        auto* lamp = SceneChild("Lamp", &root->transform(), {at.x, at.y, 0});
        auto* sprite = AddSizedSprite(lamp, "football/lamp_off", {0.6f, 0.6f}, {32, 32}, ScoreOrder - 1);
        gate->lamps.emplace_back(sprite);
    }
    // Beside the goal, outside the pitch.
    const Vec2 scoreAt = out * (h + 1.2f) + side * (w / 2 + 1.8f);
    auto* score = SceneChild("Score", &root->transform(), {scoreAt.x, scoreAt.y, 0});
    auto* text = score->AddComponent<engine::TextMeshRenderer>();
    text->fontSize = 1.8f;
    text->bold = true;
    text->color = tint;
    text->sortingOrder = ScoreOrder;
    gate->score = text;

    // The corner wall across the goal line closes the goal of a colour nobody plays.
    const Vec2 cornerAt = out * (h + WallThickness / 2);
    // Not a child of the gate, so it is switched on its own. At 10 to 10.6 and exactly as wide as
    // the goal, it fills the gap flush with the side walls.
    auto* corner = GameObject::Create("Corner " + name);
    corner->transform().SetPosition({cornerAt.x, cornerAt.y, 0});
    corner->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    const Vec2 cornerSize = horizontal ? Vec2{w, WallThickness} : Vec2{WallThickness, w};
    auto* box = corner->AddComponent<engine::BoxCollider2D>();
    box->SetSize(cornerSize);
    box->SetMaterial({0.f, BallBounce});
    AddSizedSprite(SceneChild("Look", &corner->transform()), "football/wall", cornerSize, {32, 32}, WallOrder);
    gate->corner = corner;
    level.gates.emplace_back(gate);
}

// The ball's body never turns, so the shadow, a child of it, keeps its offset to the lower right.
// The picture has its own child object, which Ball gets as its body.
Ball* MakeBall() {
    auto* go = GameObject::Create("Ball");
    go->SetTag("Ball");
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(BallMass);
    rb->SetDrag(Ball::PlayDrag);
    rb->SetFreezeRotation(true);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(BallRadius);
    circle->SetMaterial({0.f, BallBounce});
    auto* shadow = SceneChild("Shadow", &go->transform(), {0.08f, -0.12f, 0});
    AddSizedSprite(shadow, "football/shadow", {2 * BallRadius, 2 * BallRadius}, {48, 48}, ShadowOrder);
    auto* look = SceneChild("Look", &go->transform());
    AddSizedSprite(look, "football/ball", {2 * BallRadius, 2 * BallRadius}, {64, 64}, BallOrder);
    auto* ball = go->AddComponent<Ball>();
    ball->rigidBody2D = rb;
    ball->body = &look->transform();
    // Has to match the collider's radius and the drawn size, which all come from BallRadius.
    ball->ballRadius = BallRadius;
    return ball;
}

// The quarter of the pitch before a colour's goal.
engine::Rect ZoneOf(Players colour) {
    // Each zone is 5 deep and 20 long, given by its lower left corner and its size: Blue's is x
    // from -10 to -5 and y from -10 to 10. Neighbouring zones overlap in the corners, so two bots
    // may both go for a ball there. The start place, 7 from the centre, lies inside the zone.
    const float h = PitchHalf, q = PitchHalf / 2;
    switch (colour) {
    case Players::Blue: return {-h, -h, q, 2 * h};
    case Players::Green: return {h - q, -h, q, 2 * h};
    case Players::Red: return {-h, h - q, 2 * h, q};
    case Players::Pink: return {-h, -h, 2 * h, q};
    }
    return {};
}

// Makes a seat's footballer and its bot as two separate objects, with the footballer first,
// because the bot needs its reference and its speed.
void MakeSeat(Football& level, Players colour, engine::NavSurface* surface) {
    const std::string name(General::Enums::PlayersName(colour));
    const Vec2 start = Outward(colour) * StartDistance;
    auto* footballer =
        Survival::AddWalker<Footballer>("Footballer " + name, colour, start, FootballerRadius, 4);
    auto& go = footballer->gameObject();
    // Facing the centre spot.
    go.transform().SetRotationZ(Survival::Walker::FacingAngle(-Outward(colour)));
    auto* look = GameObject::Create("Body", &go.transform());
    look->transform().SetLocalScale({LookScale, LookScale, 1});
    footballer->body = &look->transform();
    // Needs no place of its own here: Footballer::PlaceShadow sets it in world space from the
    // offset.
    auto* shadow = GameObject::Create("Shadow", &go.transform());
    AddSizedSprite(shadow, "football/shadow", {1.0f, 0.6f}, {48, 48}, ShadowOrder);
    footballer->shadow = &shadow->transform();
    footballer->offset = ShadowOffset;
    level.pawns.emplace_back(footballer);

    auto* botGo = GameObject::Create("FootballerAI " + name);
    auto* bot = botGo->AddComponent<FootballerAI>();
    bot->player = colour;
    bot->footballer = footballer;
    bot->selfZone = ZoneOf(colour);
    // The agent sits on the bot's object, not on the footballer, so it plans a path without moving
    // the body.
    bot->agent = AddNavAgent(botGo, surface, footballer->speed, StoppingDistance);
    level.bots.emplace_back(bot);
}

} // namespace

// Order matters in two places: the surface has to exist before MakeSeat hands it to the agents,
// and the level before MakeGate and MakeSeat add to its lists.
void BuildFootball(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* camera = Framework::OrthoGameBounds::CreateMainCamera(ViewSize, engine::Color::FromRGBA8(46, 110, 52));
    camera->transform().SetPosition({ViewCentre, -10});
    auto* pitch = GameObject::Create("Pitch");
    pitch->transform().SetPosition({0, 0, 1});
    AddSizedSprite(pitch, "football/pitch", {2 * PitchHalf, 2 * PitchHalf}, {200, 200}, PitchOrder);
    auto* lines = GameObject::Create("Lines");
    AddSizedSprite(lines, "football/lines", {2 * PitchHalf, 2 * PitchHalf}, {200, 200}, LineOrder);
    MakeWalls();

    auto* navGo = GameObject::Create("Pitch Surface");
    auto* surface = navGo->AddComponent<engine::NavSurface>();
    // The mesh covers only the 20 by 20 pitch, not the insides of the goals, which begin at 10. A
    // cell of 0.2 makes 100 by 100 cells; the radius is the footballers' own.
    surface->bounds = {-PitchHalf, -PitchHalf, 2 * PitchHalf, 2 * PitchHalf};
    surface->cellSize = 0.2f;
    surface->agentRadius = FootballerRadius;
    surface->colliderLayers = engine::LayerMask::GetMask({"Default"});

    auto* levelGo = GameObject::Create(LevelId);
    auto* level = levelGo->AddComponent<Football>();
    level->id = LevelId;
    level->musicData = {General::Common::MusicType::Football, 0.6f};
    level->resultDescending = true;  // the most goals first
    level->resultText = {LevelId, "result"};
    level->dieCount = 0;  // nobody goes out
    level->surface = surface;
    level->ball = MakeBall();
    // Adds one gate, one pawn and one bot per colour, all in the order of AllPlayers.
    for (Players colour : AllPlayers) {
        MakeGate(*level, colour);
        MakeSeat(*level, colour, surface);
    }
}

// Its constructor runs during static initialization and registers the scene's builder under the
// level's name.
static LevelRegistrar reg(LevelId, {{LevelId, &BuildFootball}});

} // namespace Quorrel::Frolix::Games::Football
