// The Music scene: a starry night sky, four saucers with glass domes (one per seat colour), the
// note circle and tip templates, the note clips and a camera that follows the saucers with room
// ahead of them.
#include "games/onebutton/music/MusicScene.h"

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"
#include "games/onebutton/music/Music.h"

namespace Quorrel::Frolix::Games::Music {

namespace {

// The level's id: its catalogue record, its scene and its text table.
constexpr const char* Id = "Music";

using engine::GameObject;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;

// Four lanes 1.5 apart and a saucer about a unit high fit a view 9 units high.
constexpr float ViewHalfHeight = 4.5f;
constexpr float CircleSize = 0.75f;
// The melody's octave 1 starts at middle C; the clips cover one octave either side.
constexpr int MiddleOctave = 4;
constexpr int Octaves = 3;
constexpr engine::Color Sky{0.06f, 0.07f, 0.16f, 1};

// Sorting orders: stars, circles, dome, avatar, saucer disc, tips.
constexpr int StarOrder = -100;
constexpr int CircleOrder = -20;
constexpr int DomeOrder = -5;
constexpr int DiscOrder = 60;
constexpr int TipOrder = 80;

GameObject* MakeCircle() {
    auto* go = GameObject::Create("Circle");
    auto* circle = go->AddComponent<Circle>();
    auto* look = SceneChild("Look", &go->transform());
    circle->circleRenderer = AddSizedSprite(look, "game/music_circle", {CircleSize, CircleSize}, {64, 64}, CircleOrder);
    circle->body = &go->transform();
    circle->shineSprite = "game/music_circle_shine";
    circle->punchDuration = 0.3f;
    circle->punchScale = {0.6f, 0.6f, 0};
    return go;
}

GameObject* MakeTip(engine::Transform* parent) {
    auto* go = GameObject::Create("Tip", parent);
    auto* tip = go->AddComponent<Tip>();
    tip->body = &go->transform();
    auto* text = SceneChild("Text", &go->transform(), {0, 0.9f, 0})->AddComponent<engine::TextMeshRenderer>();
    text->fontSize = 0.42f;
    text->bold = true;
    text->sortingOrder = TipOrder;
    tip->textMesh = text;
    tip->niceLocalizedString = {Id, "nice"};
    tip->earlyLocalizedString = {Id, "early"};
    tip->lateLocalizedString = {Id, "late"};
    // A quick pop, then a slower drift away: a nice tip swells, the others shrink.
    tip->inDuration = 0.12f;
    tip->inStartScale = {0.4f, 0.4f, 1};
    tip->inEndScale = {1, 1, 1};
    tip->outDuration = 0.5f;
    tip->outGoodEndScale = {1.5f, 1.5f, 1};
    tip->outBadEndScale = {0.8f, 0.8f, 1};
    return go;
}

engine::ParticleSystem* MakeBoostParticles(engine::Transform* parent) {
    auto* go = SceneChild("Accelerate Particles", parent, {-0.7f, -0.15f, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = DiscOrder - 1;
    ps->main.loop = false;
    ps->main.duration = 0.25f;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = {0.2f, 0.4f};
    ps->main.startSpeed = {1.5f, 3};
    ps->main.startSize = {0.08f, 0.18f};
    ps->main.startColor = {engine::Color{1, 0.95f, 0.5f, 1}, engine::Color{0.6f, 0.9f, 1, 1}};
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, {8, 12}, 1, 0.01f, 1}};
    ps->shape.angle = 20;
    ps->shape.rotation = 90;  // out behind the saucer
    return ps;
}

Ufo* MakeUfo(Players colour) {
    const std::string name(General::Enums::PlayersName(colour));
    auto* go = GameObject::Create("Ufo " + name);
    auto* ufo = go->AddComponent<Ufo>();
    ufo->player = colour;
    ufo->body = &go->transform();
    AddSizedSprite(SceneChild("Dome", &go->transform(), {0, 0.18f, 0}), "game/music_dome", {0.95f, 0.8f}, {64, 54},
                   DomeOrder);
    // The character shows only inside the dome.
    auto* mask = SceneChild("Mask", &go->transform(), {0, 0.2f, 0})->AddComponent<engine::SpriteMask>();
    mask->size = {0.9f, 0.8f};
    auto* spawn = SceneChild("Spawn Point", &go->transform(), {0, 0.02f, 0});
    spawn->transform().SetLocalScale({0.55f, 0.55f, 1});
    ufo->spawnPoint = &spawn->transform();
    AddSizedSprite(SceneChild("Disc", &go->transform(), {0, -0.2f, 0}), "game/music_ufo", {1.5f, 0.55f}, {96, 36},
                   DiscOrder, General::Enums::Global::ColorOf(colour));
    ufo->forwardPoint = &SceneChild("Forward Point", &go->transform())->transform();
    ufo->accelerateParticles = MakeBoostParticles(&go->transform());
    return ufo;
}

engine::ParticleSystem* MakeStars(engine::Transform* camera) {
    auto* go = SceneChild("Stars", camera, {0, 0, 10});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->sortingOrder = StarOrder;
    ps->main.loop = true;
    ps->main.startLifetime = {8, 14};
    ps->main.startSpeed = {0, 0};
    ps->main.startSize = {0.03f, 0.09f};
    ps->main.startColor = {engine::Color{1, 1, 1, 0.9f}, engine::Color{0.7f, 0.8f, 1, 0.5f}};
    ps->main.simulationSpace = engine::ParticleSimulationSpace::Local;
    ps->main.maxParticles = 160;
    ps->emission.rateOverTime = 12;
    ps->emission.bursts = {{0, {90, 110}, 1, 0.01f, 1}};
    ps->shape.shapeType = engine::ParticleShapeType::Box;
    ps->shape.boxSize = {2 * ViewHalfHeight * 2.4f, 2 * ViewHalfHeight};
    ps->velocityOverLifetime.enabled = true;
    return ps;
}

std::vector<NoteClip> NoteClips() {
    std::vector<NoteClip> clips;
    for (int octave = 0; octave < Octaves; ++octave)
        for (int n = 0; n < int(Note::P); ++n) {
            const Note note = Note(n);
            clips.push_back({note, octave, engine::SoundBank::NoteClipName(NoteName(note), MiddleOctave - 1 + octave), 1});
        }
    return clips;
}

} // namespace

void BuildMusic(engine::Scene&) {
    auto* levelGo = GameObject::Create(Id);
    auto* level = levelGo->AddComponent<Music>();
    level->id = Id;
    // No music track: the seats play the melody.
    level->musicData = {General::Common::MusicType::None, 0};
    level->resultDescending = true;  // more points rank first
    level->resultText = {Id, "result"};
    level->noteClips = NoteClips();
    level->noteVolume = 1;
    level->lineLength = 7.5f;
    level->accelerateMultiplier = 1.25f;
    level->accelerateDuration = 0.25f;
    level->usePlayerColor = true;
    level->stepDistance = 1.75f;
    level->applyDistance = 1;
    level->goodDistance = 0.25f;
    level->intro = 2;
    level->circlePrefab = [](engine::Transform*) { return MakeCircle(); };
    // Full over most of the way, gone one view's half-width (plus a step) from the saucer, which
    // is about where the screen ends ahead of it.
    level->circleFadeCurve = engine::Curve({{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {1, 1, 0, 0}});
    level->poolParent = &GameObject::Create("Pool")->transform();
    level->tipPrefab = [](engine::Transform* p) { return MakeTip(p); };
    // Three tips a seat: a tip lasts about 0.6 s, a note at the fastest tempo 0.43 s.
    level->tipCount = 3;
    level->melodiesAssetReference = "Melodies";

    for (Players colour : AllPlayers) level->pawns.emplace_back(MakeUfo(colour));

    auto* rigGo = GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = ViewHalfHeight;
    cam->backgroundColor = Sky;
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    // The lanes stay centred; the view follows the saucers and their forward points, so the
    // saucers fly in its left quarter with the coming circles ahead.
    rig->moveAxis = Framework::CameraFollow::MoveAxis::AxisX;
    rig->radius = 0.5f;
    rig->minMaxSize = {ViewHalfHeight, ViewHalfHeight};
    rig->useLimit = false;  // the sky has no end
    rig->SetInstant(true);
    level->startsParticleSystem = MakeStars(&rigGo->transform());
}

static LevelRegistrar reg(Id, {{Id, &BuildMusic}});

} // namespace Quorrel::Frolix::Games::Music
