// The Boomerangs scene: a meadow seen from the front, four furrows the worms crawl along, a
// thrower per seat colour (placed by the level at its seat in the row at the bottom), two dials
// in the top corners and the looping tick of the last seconds.
#include <string>

#include "core/Global.h"
#include "core/audio/MusicType.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "games/onebutton/boomerangs/Boomerangs.h"
#include "games/onebutton/boomerangs/BoomerangsScene.h"

namespace Quorrel::Frolix::Games::Boomerangs {

namespace {

using General::Common::AddSizedSprite;
using General::Common::KinematicBody;
using General::Common::SceneChild;

using engine::Curve;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using General::Enums::AllPlayers;

// Every line lies between the seat row (y -6.5) and the turn of the flight (14 above the start
// point, at 8.5), and within the bots' 15-unit rays.
const std::vector<float> LinePositions = {-2.5f, 0, 2.5f, 5};
constexpr float GameTime = 60;
// Five segments: four looks below the head, four points a worm.
constexpr int Segments = 5;
constexpr float SegmentStep = 0.42f;  // height between two segments of the column
constexpr Vec2 SegmentSize{0.95f, 0.62f};
// The flight starts a unit above the seat row, at the thrower's raised hand.
constexpr float StartHeight = 1;
constexpr float BoomerangSize = 0.9f;
constexpr float ViewHalfHeight = 8.4f;
constexpr float ViewCentreY = 0.4f;
// The dials stand in the top corners, clear of the seats' score labels below them.
constexpr Vec2 DialPlace{12.4f, 6.3f};
constexpr float DialSize = 1.9f;

// Sorting orders: ground, furrows, worm shadows, worms (10 to 50 by slot), throwers, boomerang,
// effects, dials.
constexpr int GroundOrder = -100;
constexpr int FurrowOrder = -90;
constexpr int ShadowOrder = 1;
constexpr int DustOrder = 60;
constexpr int BoomerangOrder = 80;
constexpr int TrailOrder = 75;
constexpr int EffectOrder = 90;
constexpr int DialOrder = 100;

const char* const SegmentLooks[] = {"game/boomerangs_segment_1", "game/boomerangs_segment_2",
                                    "game/boomerangs_segment_3", "game/boomerangs_segment_4"};

GameObject* MakeSegment(engine::Transform* parent, const std::string& sprite) {
    auto* go = GameObject::Create("WormPart", parent);
    auto* part = go->AddComponent<WormPart>();
    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "game/boomerangs_shadow", SegmentSize, {64, 42}, ShadowOrder);
    part->shadow = &shadow->transform();
    auto* body = SceneChild("Body", &go->transform());
    part->body = &body->transform();
    auto* look = SceneChild("Look", &body->transform(), {0, SegmentSize.y / 2, 0});
    part->spriteRenderer = AddSizedSprite(look, sprite, SegmentSize, {64, 42}, 10);
    // The hit area, and what the bots' rays see: a segment still on the worm.
    body->SetTag("Obstacle");
    body->SetLayer(engine::LayerMask::NameToLayer("Active"));
    auto* box = body->AddComponent<engine::BoxCollider2D>();
    box->SetSize(SegmentSize);
    box->SetOffset({0, SegmentSize.y / 2});
    box->SetTrigger(true);
    return go;
}

engine::ParticleSystem* MakeDust(engine::Transform* parent) {
    auto* go = SceneChild("Dust", parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = DustOrder;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = {0.4f, 0.8f};
    ps->main.startSpeed = {0.6f, 1.4f};
    ps->main.startSize = {0.12f, 0.26f};
    ps->main.startColor = {engine::Color{0.55f, 0.4f, 0.25f, 0.9f}, engine::Color{0.42f, 0.3f, 0.18f, 0.7f}};
    ps->main.gravityModifier = 0.15f;
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->main.maxParticles = 30;
    ps->emission.rateOverTime = 0;
    ps->shape.angle = 60;
    ps->shape.radius = 0.4f;
    return ps;
}

GameObject* MakeWorm(engine::Transform* parent) {
    auto* go = GameObject::Create("Worm", parent);
    auto* worm = go->AddComponent<Worm>();
    worm->body = &go->transform();
    // The segments' boxes are the worm's: one body carries them, so they never touch one another
    // and a boomerang's touch of any of them reaches the worm.
    KinematicBody(go);
    worm->dustParticleSystem = MakeDust(&go->transform());
    worm->dustEmissionCount = 25;
    worm->headPart = [](engine::Transform* p) { return MakeSegment(p, "game/boomerangs_head"); };
    for (const char* look : SegmentLooks)
        worm->parts.push_back([look](engine::Transform* p) { return MakeSegment(p, look); });
    // Each slot rises from 2.4 below its place, growing as it comes up, and stands by 90 % of the rise.
    for (int i = 0; i < Segments; ++i) {
        const float place = SegmentStep * float(i);
        Worm::Part slot;
        slot.shadowDistance = 0.3f;
        slot.spawnPositionCurve = Curve::Linear(0, place - 2.4f, 0.9f, place);
        slot.spawnScaleCurve = Curve::Linear(0, 0.7f, 0.9f, 1);
        worm->partsData.push_back(slot);
    }
    // The head goes down from the second slot and shrinks.
    worm->diePart.shadowDistance = 0.3f;
    worm->diePart.diePositionCurve = Curve::Linear(0, SegmentStep, 1, -1);
    worm->diePart.dieScaleCurve = Curve::Linear(0, 1, 1, 0.6f);
    worm->shadowOffset = {0.45f, -0.3f, 0};
    return go;
}

GameObject* MakeHitEffect(engine::Transform* parent) {
    auto* go = GameObject::Create("BallDestroyEffect", parent);
    go->AddComponent<BallDestroyEffect>();
    AddSizedSprite(SceneChild("Look", &go->transform()), "game/boomerangs_hit", {1.3f, 1.3f}, {64, 64}, EffectOrder);
    return go;
}

engine::ParticleSystem* MakeTrail(engine::Transform* parent, engine::Color seat) {
    auto* go = SceneChild("Trail", parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = TrailOrder;
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.startLifetime = {0.35f};
    ps->main.startSpeed = {0};
    ps->main.startSize = {0.45f};
    ps->main.startColor = {engine::Color{seat.r, seat.g, seat.b, 0.45f}};
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->main.maxParticles = 80;
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = Curve::Linear(0, 1, 1, 0.2f);
    return ps;
}

Boomerang* MakeThrower(Players colour) {
    const std::string name(General::Enums::PlayersName(colour));
    const engine::Color seat = General::Enums::Global::ColorOf(colour);
    auto* go = GameObject::Create("Boomerang " + name);
    auto* thrower = go->AddComponent<Boomerang>();
    thrower->player = colour;
    thrower->body = &go->transform();
    auto* spawn = SceneChild("Spawn Point", &go->transform(), {0, 0.1f, 0});
    spawn->transform().SetLocalScale({1.5f, 1.5f, 1});
    thrower->spawnPoint = &spawn->transform();
    auto* idle = SceneChild("Idle Point", &go->transform(), {0.62f, 0.8f, 0});
    idle->transform().SetLocalEulerAngles({0, 0, -35});
    thrower->idlePoint = &idle->transform();
    thrower->startPoint = &SceneChild("Start Point", &go->transform(), {0, StartHeight, 0})->transform();
    auto* flight = SceneChild("Boomerang", &go->transform());
    flight->SetTag("Dart");
    thrower->boomerangBody = &flight->transform();
    thrower->boomerangRigidbody2D = KinematicBody(flight);
    auto* c = flight->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(BoomerangSize * 0.4f);
    c->SetTrigger(true);
    flight->AddComponent<BoomerangLabel>()->boomerang = thrower;
    AddSizedSprite(SceneChild("Look", &flight->transform()), "game/boomerangs_boomerang", {BoomerangSize, BoomerangSize},
                   {64, 64}, BoomerangOrder, seat);
    thrower->boomerangParticleSystem = MakeTrail(&go->transform(), seat);
    thrower->aiWormsLayer = engine::LayerMask::GetMask({"Active"});
    return thrower;
}

Dial* MakeDial(const std::string& name, Vec2 at, bool clockwise) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition({at, 0});
    auto* dial = go->AddComponent<Dial>();
    dial->body = &go->transform();
    AddSizedSprite(SceneChild("Face", &go->transform()), "game/boomerangs_dial", {DialSize, DialSize}, {96, 96}, DialOrder);
    dial->circleRenderer = AddSizedSprite(SceneChild("Fill", &go->transform()), "game/boomerangs_dial_fill",
                                          {DialSize * 0.8f, DialSize * 0.8f}, {96, 96}, DialOrder + 1);
    auto* arrow = SceneChild("Arrow", &go->transform());
    AddSizedSprite(SceneChild("Look", &arrow->transform(), {0, DialSize * 0.2f, 0}), "game/boomerangs_dial_arrow",
                   {DialSize * 0.12f, DialSize * 0.45f}, {16, 64}, DialOrder + 2);
    dial->arrowBody = &arrow->transform();
    dial->gradient = engine::Gradient::TwoColors(engine::Color{0.2f, 0.75f, 0.3f, 1}, engine::Color{0.9f, 0.2f, 0.15f, 1});
    dial->clockwise = clockwise;
    dial->startAngle = 90;
    dial->movement = {0, clockwise ? -360.f : 360.f};
    return dial;
}

void MakeMeadow() {
    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, ViewCentreY, 1});
    AddSizedSprite(ground, "game/boomerangs_ground", {34, 2 * ViewHalfHeight + 1}, {128, 128}, GroundOrder);
    for (float y : LinePositions) {
        auto* furrow = GameObject::Create("Furrow");
        furrow->transform().SetPosition({0, y + 0.05f, 0});
        AddSizedSprite(furrow, "game/boomerangs_furrow", {34, 0.5f}, {256, 16}, FurrowOrder);
    }
}

} // namespace

void BuildBoomerangs(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});

    auto* levelGo = GameObject::Create("Boomerangs");
    auto* level = levelGo->AddComponent<Boomerangs>();
    level->id = "Boomerangs";
    level->musicData = {General::Common::MusicType::Dance, 0.5f};
    level->resultDescending = true;  // more points rank first
    level->scoreText = {"Boomerangs", "result"};
    level->gameTime = GameTime;
    level->poolParent = &GameObject::Create("Pool")->transform();
    level->wormPrefab = [](engine::Transform* p) { return MakeWorm(p); };
    level->linePositions = LinePositions;
    // A worm crosses the meadow in five to ten seconds and another comes two to four seconds later.
    level->wormMoveSpeedRange = {2, 4};
    level->wormRespawnTimeRange = {2, 4};
    level->ballDestroyEffectPrefab = [](engine::Transform* p) { return MakeHitEffect(p); };
    level->ballDestroyEffectCount = 5;

    MakeMeadow();
    for (Players colour : AllPlayers) level->pawns.emplace_back(MakeThrower(colour));
    level->timers = {MakeDial("Timer Left", {-DialPlace.x, DialPlace.y}, true),
                     MakeDial("Timer Right", {DialPlace.x, DialPlace.y}, false)};

    auto* tickGo = GameObject::Create("Timer Audio");
    auto* tick = tickGo->AddComponent<engine::AudioSource>();
    tick->playOnAwake = false;
    tick->SetLoop(true);
    tick->SetVolume(1);  // over the music
    level->timerAudioSource = tick;
    level->timerClip = "sfx/Tick";

    General::Common::StillCameraRig({0, ViewCentreY}, ViewHalfHeight);
}

static LevelRegistrar reg("Boomerangs", {{"Boomerangs", &BuildBoomerangs}});

} // namespace Quorrel::Frolix::Games::Boomerangs
