// The LawnMower scene: a fenced yard with the square lawn in the middle, one mower and its bot
// per seat colour parked beside the lawn, and a fixed camera over the whole yard.
#include "games/steering/lawnmower/LawnMowerScene.h"

#include <memory>
#include <string>

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "games/steering/lawnmower/LawnMowerTuning.h"
#include "games/steering/lawnmower/MowerTrigger.h"
#include "games/steering/lawnmower/Mowers.h"

namespace Quorrel::Frolix::Games::LawnMower {

namespace {

using engine::GameObject;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using namespace Tuning;

// One constant names the root object, the level's id, its result text key and the registry entry,
// so a rename here keeps them together.
constexpr const char* LevelId = "LawnMower";
// Drawing order, back to front.
constexpr int YardOrder = -300, LawnOrder = -250, GrassOrder = -200, ShadowOrder = -150, WheelOrder = -120,
              DeckOrder = -110, SprayOrder = -105, FenceOrder = -100;

// Sets the grass system up but grows nothing: it does not play on awake and its rate is zero, so
// the lawn stays bare until the placer fires its burst. The placer must exist already, because the
// system and the lawn's numbers are written into it here.
engine::ParticleSystem* MakeLawn(GrassPlacer& placer) {
    auto* go = GameObject::Create("Grass");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = GrassOrder;
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = GrassLifetime;
    ps->main.startSpeed = 0;
    ps->main.startSize = GrassSize;
    ps->main.startRotation = {0, 360};
    ps->main.startColor = {engine::Color::FromRGBA8(92, 168, 58), engine::Color::FromRGBA8(126, 196, 72)};
    // The bots subtract their own world position from a particle's position, so the grass has to
    // be kept in world coordinates.
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    // Must stay at or above the burst size given to the placer below: 1600 against 1505 leaves 95
    // spare.
    ps->main.maxParticles = GrassCapacity;
    ps->emission.rateOverTime = 0;
    ps->shape.shapeType = engine::ParticleShapeType::Box;
    ps->shape.boxSize = LawnSize;
    ps->render.sprite = engine::SpriteAtlas::Get("lawnmower/grass");
    ps->trigger.enabled = true;
    // Entering a mower's box is what gets reported; leaving it is ignored, so a blade passing
    // through raises no second event.
    ps->trigger.enter = engine::ParticleTriggerAction::Callback;
    ps->trigger.exit = engine::ParticleTriggerAction::Ignore;
    placer.grassParticleSystem = ps;
    placer.maxCount = GrassCount;
    placer.maxOffset = MaxOffset;
    return ps;
}

engine::ParticleSystem* MakeSpray(engine::Transform* parent) {
    auto* go = SceneChild("Spray", parent, {0, -DeckSize.y / 2, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = SprayOrder;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = {0.2f, 0.4f};
    ps->main.startSpeed = {1.5f, 3};
    ps->main.startSize = {0.12f, 0.22f};
    ps->main.startColor = {engine::Color::FromRGBA8(110, 180, 60), engine::Color::FromRGBA8(160, 210, 90)};
    // World space leaves the clippings where they were thrown instead of dragging them along with
    // the mower.
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    // Enough for the full rate: 60 a second living at most 0.4 s makes about 24 alive at once.
    ps->main.maxParticles = 40;
    ps->emission.rateOverTime = 0;
    ps->shape.angle = 35;
    ps->shape.rotation = 180;  // out of the back
    return ps;
}

// One static body carries all four box colliders; the sprites are separate children placed at the
// same offsets.
void MakeFence() {
    auto* fence = GameObject::Create("Fence");
    fence->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    const float w = FenceHalf.x, h = FenceHalf.y, t = FenceThickness;
    struct Side {
        engine::Vec2 at, size;
    };
    // The long bars are 47 wide (2 * 23 + 1), reaching the outer faces of the side bars at x =
    // 23.5, so the corners have no gap. Bars are centred on the fence line, which puts their inner
    // faces at 22.5 and 15.5.
    for (const Side& s : {Side{{0, h}, {2 * w + t, t}}, Side{{0, -h}, {2 * w + t, t}}, Side{{-w, 0}, {t, 2 * h}},
                          Side{{w, 0}, {t, 2 * h}}}) {
        auto* box = fence->AddComponent<engine::BoxCollider2D>();
        box->SetSize(s.size);
        box->SetOffset(s.at);
        auto* look = SceneChild("Fence Look", &fence->transform(), {s.at.x, s.at.y, 0});
        AddSizedSprite(look, "lawnmower/fence", s.size, {32, 32}, FenceOrder);
    }
}

// Builds one seat's mower, its grass trigger and its bot, and wires them to the level and the
// lawn. Both of those must exist before the call.
Mower* MakeMower(Players colour, Mowers& level, engine::ParticleSystem& lawn) {
    const std::string name(General::Enums::PlayersName(colour));
    // Each mower parks in the corner of the screen where its seat's controls are.
    const bool left = colour == Players::Green || colour == Players::Red;
    // Together the two flags put Red top left, Green bottom left, Pink top right and any other
    // colour bottom right.
    const bool top = colour == Players::Red || colour == Players::Pink;
    auto* go = GameObject::Create("Mower " + name);
    // The bots' collision handlers compare this tag to tell another mower from the fence.
    go->SetTag("Player");
    // The lawn ends 14 from the middle. From 18.5 the trigger's front edge, 0.85 ahead of the
    // centre, reaches in to 17.65 and stays clear of the grass.
    go->transform().SetPosition({left ? -ParkX : ParkX, top ? ParkY : -ParkY, 0});
    go->transform().SetRotationZ(left ? -90.f : 90.f);  // nose towards the lawn
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(MowerMass);
    rb->SetAngularDrag(5);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(DeckSize);
    auto* mower = go->AddComponent<Mower>();
    mower->player = colour;
    mower->rigidBody2D = rb;
    mower->boxCollider2D = box;
    // These two replace the mower's own defaults of 20 and 100.
    mower->maxSpeed = MaxSpeed;
    mower->maxParticlesCount = SprayRate;
    auto* engineSound = go->AddComponent<engine::AudioSource>();
    engineSound->playOnAwake = false;
    mower->audioSource = engineSound;
    // A direct child of the body, since the mower copies this local position straight into the
    // rigid body as its centre of mass.
    mower->centerOfMass = &SceneChild("Center Of Mass", &go->transform(), {0, -0.2f, 0})->transform();

    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, "lawnmower/shadow", {DeckSize.x + 0.3f, DeckSize.y + 0.2f}, {64, 80}, ShadowOrder);
    mower->shadows.emplace_back(&shadow->transform());
    mower->shadowOffset = {0.15f, -0.15f};
    // Just the front pair, at x = -0.65 and 0.65 and 0.54 ahead of the centre; every wheel in this
    // list gets turned with the steering.
    for (float side : {-1.f, 1.f}) {
        auto* wheel = SceneChild("Wheel", &go->transform(), {side * (DeckSize.x / 2), DeckSize.y * 0.3f, 0});
        AddSizedSprite(wheel, "lawnmower/wheel", {0.3f, 0.5f}, {24, 40}, WheelOrder);
        mower->wheels.emplace_back(&wheel->transform());
    }
    auto* deck = SceneChild("Deck", &go->transform());
    AddSizedSprite(deck, "lawnmower/mower", DeckSize, {52, 72}, DeckOrder, General::Enums::Global::ColorOf(colour));
    mower->spawn = &SceneChild("Seat", &go->transform(), {0, -0.25f, 0})->transform();
    mower->body = &go->transform();
    mower->effector = MakeSpray(&go->transform());

    // The box covers 0.15 behind the centre to 0.85 ahead of it, just short of the deck's front
    // edge at 0.9.
    auto* triggerGo = SceneChild("Grass Trigger", &go->transform(), {0, TriggerForward, 0});
    auto* trigger = triggerGo->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize(TriggerSize);
    trigger->SetTrigger(true);
    triggerGo->AddComponent<MowerTrigger>()->mower = mower;
    // Adds this mower's box to the lawn's trigger list, which grows by one entry per mower.
    lawn.trigger.colliders.push_back(std::make_shared<MowerTriggerShape>(trigger));

    // On the mower's own object, so it hears the mower's collisions.
    auto* bot = go->AddComponent<MowerAI>();
    bot->player = colour;
    bot->mower = mower;
    bot->centerTransform = &SceneChild("Bot Center", &go->transform(), {0, CenterForward, CenterDepth})->transform();
    bot->delayRange = DelayRange;
    // Pawn and bot are appended together, so the same index in both lists means the same seat.
    level.pawns.emplace_back(mower);
    level.bots.emplace_back(bot);
    return mower;
}

} // namespace

// The order matters: the level and placer come first because the lawn and the mowers write into
// them, and the lawn comes before the mowers because each adds its trigger to it.
void BuildLawnMower(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above

    auto* levelGo = GameObject::Create(LevelId);
    auto* level = levelGo->AddComponent<Mowers>();
    level->id = LevelId;
    level->musicData = {General::Common::MusicType::Drive, 0.6f};
    level->resultDescending = true;  // the most grass first
    level->resultText = {LevelId, "result"};
    level->dieCount = 0;  // nobody goes out
    auto* placer = levelGo->AddComponent<GrassPlacer>();
    level->grassPlacer = placer;

    // Half a view height of 17 leaves 0.5 beyond the fence's outer face at 16.5.
    Framework::OrthoGameBounds::CreateMainCamera(ViewSize, engine::Color::FromRGBA8(120, 96, 64));
    auto* yard = GameObject::Create("Yard");
    yard->transform().SetPosition({0, 0, 1});
    AddSizedSprite(yard, "lawnmower/yard", {2 * FenceHalf.x, 2 * FenceHalf.y}, {64, 64}, YardOrder);
    auto* soil = GameObject::Create("Lawn");
    // One unit larger than the grass area, which leaves a border of half a unit on each side.
    AddSizedSprite(soil, "lawnmower/lawn", {LawnSize.x + 1, LawnSize.y + 1}, {64, 64}, LawnOrder);
    MakeFence();

    auto* lawn = MakeLawn(*placer);
    for (Players colour : AllPlayers) MakeMower(colour, *level, *lawn);
}

// Registers the builder during static initialization, so nothing here has to be called by hand.
static LevelRegistrar reg(LevelId, {{LevelId, &BuildLawnMower}});

} // namespace Quorrel::Frolix::Games::LawnMower
