// The Cannons scene: a round walled arena in the middle of the water, the circle the cannons pop
// up on, the ring that catches the balls beyond it, one walker and one bot per seat colour, the
// cannon, ball and burst templates, the arena's navigation mesh and a still camera that shakes.
#include "games/survival/cannons/CannonsScene.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/TimedEffect.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/onebutton/CannonScene.h"
#include "games/survival/WalkerScene.h"
#include "games/survival/cannons/Cannons.h"
#include "games/survival/cannons/CannonsTuning.h"

namespace Quorrel::Frolix::Games::Cannons {

namespace {

using General::Common::AddNavAgent;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

// Adds nothing to TimedEffect; it only gives the burst a component type of its own.
class DieEffect : public General::Common::TimedEffect {};

// Drawing order, back to front.
constexpr int FloorOrder = -100, CannonShadowOrder = -30, WalkerShadowOrder = -20, BallShadowOrder = -10,
              CannonOrder = 900, BallOrder = 1000, DieOrder = 1100;
constexpr engine::Color WaterColor = engine::Color{0.23f, 0.52f, 0.73f, 1};
// The walkers start on a small square around the middle.
constexpr float StartSpread = 2.2f;
// One point every 7.5 degrees; at radius 7.5 the straight pieces cut less than 0.02 units inside
// the true circle.
constexpr int RingSegments = 48;

// The loop includes RingSegments itself, so it returns 49 points and the last falls on the first.
// An edge collider is an open chain, and without the repeated point the ring would have a gap.
std::vector<engine::Vec2> Ring(float r) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i <= RingSegments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / RingSegments;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

// The component sits on the root, with the look and the muzzle under Body. The shadow hangs from
// the root beside Body, so turning or scaling Body alone leaves it as it is.
engine::GameObject* MakeCannon(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Cannon", parent);
    // Must match the layer named in Cannons::BuildArena, or the pass-through pair does not cover
    // the cannon.
    go->SetLayer(engine::LayerMask::NameToLayer("Active"));
    auto* cannon = go->AddComponent<Cannon>();
    auto* body = SceneChild("Body", &go->transform());
    AddSizedSprite(SceneChild("Look", &body->transform()), "cannons/cannon", {1.1f, CannonLength}, {96, 128}, CannonOrder);
    // Half of CannonLength, 0.7 units, up from Body's origin. As a child of Body the muzzle turns
    // with it, so its up axis follows the barrel.
    auto* point = SceneChild("Point", &body->transform(), {0, CannonLength / 2, 0});
    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "cannons/shadow", {1.3f, 1.3f}, {96, 96}, CannonShadowOrder);
    cannon->body = &body->transform();
    cannon->point = &point->transform();
    cannon->size = CannonSize;
    cannon->shadow = &shadow->transform();
    cannon->offset = {0.1f, -0.15f};
    return go;
}

engine::GameObject* MakeBall(engine::Transform* parent) {
    auto* ball = OneButton::MakeRoundBall<CannonBall>(parent, "CannonBall", "cannons/ball", 2 * BallRadius, BallOrder);
    auto& go = ball->gameObject();
    // The same layer as the cannons, so that balls pass through cannons and through one another.
    go.SetLayer(engine::LayerMask::NameToLayer("Active"));
    ball->speed = BallSpeed;
    auto* shadow = SceneChild("Shadow", &go.transform());
    AddSizedSprite(shadow, "cannons/shadow", {2 * BallRadius, 2 * BallRadius}, {96, 96}, BallShadowOrder);
    ball->shadow = &shadow->transform();
    ball->offset = {0.12f, -0.2f};
    auto* trailGo = SceneChild("Trail", &go.transform());
    auto* trail = trailGo->AddComponent<engine::TrailRenderer>();
    // At a speed of 7, 0.3 seconds of trail is about 2.1 units long.
    trail->time = 0.3f;
    // Four fifths of the ball's width, 0.4 units, narrowing to nothing at the tail.
    trail->startWidth = 2 * BallRadius * 0.8f;
    trail->endWidth = 0;
    // One step behind the ball yet still in front of the cannons at 900.
    trail->sortingOrder = BallOrder - 1;
    trail->SetColors({1, 1, 1, 0.5f}, {1, 1, 1, 0});
    ball->trailRenderer = trail;
    return &go;
}

engine::GameObject* MakeDie(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Die", parent);
    auto* effect = go->AddComponent<DieEffect>();
    // The effect's body is the root, so whatever is done to that transform carries the Look child
    // along.
    effect->body = &go->transform();
    AddSizedSprite(SceneChild("Look", &go->transform()), "cannons/burst", {2.2f, 2.2f}, {128, 128}, DieOrder);
    return go;
}

void MakeArena() {
    auto* floor = engine::GameObject::Create("Arena");
    // The picture is 15.6 units across, reaching 0.3 past the wall on every side.
    AddSizedSprite(SceneChild("Look", &floor->transform()), "cannons/arena", {2 * ArenaRadius + 0.6f, 2 * ArenaRadius + 0.6f},
                   {512, 512}, FloorOrder);
    // An edge collider is a line without a filled inside, so the walkers can stand within the ring
    // and meet it only as a wall.
    floor->AddComponent<engine::EdgeCollider2D>()->SetPoints(Ring(ArenaRadius));
    // Beyond the cannons: every ball ends here.
    auto* finish = engine::GameObject::Create("Finish");
    finish->SetTag("Finish");
    // A shot through the middle starts at the muzzle, 7.8 units out, and crosses to the far side
    // at 11: 18.8 units, roughly 2.7 seconds at BallSpeed.
    finish->AddComponent<engine::EdgeCollider2D>()->SetPoints(Ring(FinishRadius));
}

engine::NavSurface* MakeSurface() {
    auto* go = engine::GameObject::Create("Arena Surface");
    auto* surface = go->AddComponent<engine::NavSurface>();
    // A corner followed by a size: from -8.5, 17 units each way, which leaves one unit around the
    // arena.
    surface->bounds = {-ArenaRadius - 1, -ArenaRadius - 1, 2 * ArenaRadius + 2, 2 * ArenaRadius + 2};
    surface->cellSize = NavCell;
    // Wider than the walker's 0.3, so planned paths keep off the wall. The mesh then reaches about
    // 7.05 from the middle, just enough to hold RoamRadius at 7.
    surface->agentRadius = NavAgentRadius;
    surface->groundFromBounds = false;  // only the round arena is ground
    surface->collectObjects = false;
    // With ground from bounds and object collection both off, this circle is the only source of
    // walkable area, and it must be added before BuildNow.
    surface->AddShape(engine::NavShape::Circle({0, 0}, ArenaRadius, engine::NavAreas::Walkable));
    surface->BuildNow();
    return surface;
}

// Makes the walker together with its bot, which comes back through the `bot` reference. The
// surface must already exist, as the agent is tied to it here.
Cannoner* MakeWalker(Players colour, engine::Vec2 at, engine::NavSurface* surface, CannonerAI*& bot) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* walker = Survival::AddWalker<Cannoner>("Cannoner " + name, colour, at, WalkerRadius, WalkerSpeed);
    // Cannoner skips a collider that is unset, so without this link a character that is out would
    // go on being touched by balls.
    walker->circleCollider2D = walker->gameObject().GetComponent<engine::CircleCollider2D>();
    Survival::AddWalkerShadow(walker, "cannons/shadow", {1.0f, 0.6f}, {96, 96}, WalkerShadowOrder, {0.05f, -0.4f});

    // The bot rides on its walker; its agent only plans.
    auto* botGo = SceneChild("CannonerAI " + name, &walker->transform());
    bot = botGo->AddComponent<CannonerAI>();
    bot->player = colour;
    bot->cannoner = walker;
    // The agent plans at the walker's own speed, and its stopping distance is the one UpdateAI
    // tests to end a goal.
    bot->agent = AddNavAgent(botGo, surface, WalkerSpeed, BotStoppingDistance);
    return walker;
}

} // namespace

void BuildCannons(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* level = Survival::AddSurvivalLevel<Cannons>("Cannons");  // the longest time ranks first
    // Replaces the much larger default, since SetUpBot hands this radius to the bots for both
    // roaming and dodging.
    level->radius = RoamRadius;
    level->distance = CannonDistance;
    // The rows cover tiers 0 to 4, every value TierOf can return, so RowOf finds a row for each
    // wave.
    level->diffData = Waves;

    auto* rig = General::Common::StillCameraRig({0, 0}, ViewHalfHeight);
    if (auto* cam = rig->cam.Get()) cam->backgroundColor = WaterColor;

    MakeArena();
    auto* surface = MakeSurface();

    auto* pool = &engine::GameObject::Create("Pool")->transform();
    // The templates are handed over as functions; the pools call them with the parent given beside
    // each.
    level->cannon = &MakeCannon;
    level->cannonParent = pool;
    // A wave places at most five cannons, which leaves three of the eight for those still busy
    // from the wave before.
    level->cannonCount = PoolSize;
    level->cannonBall = &MakeBall;
    level->cannonBallParent = pool;
    level->cannonBallCount = PoolSize;
    level->diePrefab = &MakeDie;
    level->dieParent = pool;
    level->dieCount = 4;  // one per seat

    // Each start lies about 3.1 units from the middle, well inside the wall.
    const engine::Vec2 starts[4] = {{-StartSpread, StartSpread}, {StartSpread, StartSpread}, {-StartSpread, -StartSpread},
                                    {StartSpread, -StartSpread}};
    for (int i = 0; i < 4; ++i) {
        CannonerAI* bot = nullptr;
        // The walker and the bot of a colour go in at the same index, in the order of AllPlayers.
        // Every seat gets a bot; SetUpBot activates it only where the seat is played by the
        // computer.
        level->pawns.emplace_back(MakeWalker(AllPlayers[i], starts[i], surface, bot));
        level->bots.emplace_back(bot);
    }
}

// Registers the builder under the level's name while the program's static objects are being
// initialised.
static LevelRegistrar reg("Cannons", {{"Cannons", &BuildCannons}});

} // namespace Quorrel::Frolix::Games::Cannons
