// The Race scene: four horizontal lanes, one runner and one bot per seat colour, the finish line
// and the camera rig that keeps every runner in view.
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
#include "games/onebutton/race/Race.h"
#include "games/onebutton/race/RaceScene.h"

namespace Quorrel::Frolix::Games::Race {

namespace {

using General::Common::AddSizedSprite;
using General::Enums::AllPlayers;

// Layout, world units. A lane per colour, Blue on top.
constexpr float LaneGap = 2.2f;
constexpr float LaneHeight = 1.8f;
constexpr float StartX = 0;
// At the bots' steady speeds a race over 37 units lasts about 17 s (Hard) to 39 s (Easy).
constexpr float FinishX = 37;
constexpr float RunnerSize = 0.9f;
// The lanes begin just behind the start and end well past the line, where a runner that came
// too fast to slow down in time stops.
constexpr float TrackStart = StartX - 1.5f;
constexpr float TrackEnd = FinishX + 10;
constexpr float RunnerStop = TrackEnd - RunnerSize;
// The part of the screen the track is drawn into, in viewport units: between the seats' corner
// controls (they reach 400 of the 1920 pixels in from either side), above the bottom flags and
// scores and below the top ones and the pause button.
constexpr engine::Rect TrackView{0.22f, 0.14f, 0.56f, 0.71f};
const engine::Color Backdrop = engine::Color::FromRGBA8(27, 39, 66);

float LaneY(int index) { return (1.5f - float(index)) * LaneGap; }

} // namespace

void BuildRace(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // top-down: nothing falls

    auto* levelGo = engine::GameObject::Create("Race");
    auto* race = levelGo->AddComponent<Race>();
    race->id = "Race";
    race->musicData = {General::Common::MusicType::Fast, 0.6f};
    race->resultDescending = false;  // the shortest time ranks first
    race->resultText = {"Race", "result"};
    // One tap adds 0.25; with a decay of 1 per second the speed settles near 0.25 / tap interval,
    // so a fast tapper (about 6 taps a second) runs at 1.5 and shows the full run animation at 0.5.
    race->ratio = {0.25f, 0.5f, 1.6f, 1.0f};
    race->ranges = {{Difficult::Easy, 0.30f, 0.50f}, {Difficult::Medium, 0.20f, 0.35f}, {Difficult::Hard, 0.12f, 0.22f}};

    auto* track = engine::GameObject::Create("Track");
    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        auto* lane = engine::GameObject::Create("Lane " + std::string(General::Enums::PlayersName(colour)), &track->transform());
        lane->transform().SetPosition({(TrackStart + TrackEnd) / 2, LaneY(i), 1});
        AddSizedSprite(lane, "game/race_lane", {TrackEnd - TrackStart, LaneHeight}, {64, 64}, -10);

        auto* runnerGo = engine::GameObject::Create("Racer " + std::string(General::Enums::PlayersName(colour)));
        runnerGo->SetTag("Player");
        runnerGo->transform().SetPosition({StartX, LaneY(i), 0});
        auto* racer = runnerGo->AddComponent<Racer>();
        racer->player = colour;
        racer->laneEnd = RunnerStop;
        runnerGo->AddComponent<engine::BoxCollider2D>()->SetSize({RunnerSize, RunnerSize});
        race->pawns.emplace_back(racer);

        auto* botGo = engine::GameObject::Create("RacerAI " + std::string(General::Enums::PlayersName(colour)));
        auto* bot = botGo->AddComponent<RacerAI>();
        bot->player = colour;
        bot->racer = racer;
        race->bots.emplace_back(bot);
    }

    auto* finish = engine::GameObject::Create("Finish");
    finish->SetTag("Finish");
    finish->transform().SetPosition({FinishX, 0, 0.5f});
    const float trackHeight = 4 * LaneGap;
    auto* line = finish->AddComponent<engine::BoxCollider2D>();
    line->SetSize({0.2f, trackHeight});
    line->SetTrigger(true);
    auto* look = engine::GameObject::Create("Finish Look", &finish->transform());
    AddSizedSprite(look, "game/race_finish", {0.6f, trackHeight}, {32, 128}, -5);

    // The screen around the track's view.
    auto* backdropGo = engine::GameObject::Create("Backdrop Camera");
    backdropGo->transform().SetPosition({0, 0, -10});
    auto* backdrop = backdropGo->AddComponent<engine::Camera>();
    backdrop->depth = -1;
    backdrop->cullingMask = 0;
    backdrop->backgroundColor = Backdrop;

    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({StartX, 0, -10});
    auto* camGo = engine::GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    cam->rect = TrackView;
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->moveAxis = Framework::CameraFollow::MoveAxis::AxisX;  // the lanes stay in view top to bottom
    rig->radius = 2.5f;  // room ahead of the leader while the view eases after it
    // Wide enough for a runner still at the start while the first is past the line.
    rig->minMaxSize = {5, 18};
    // The view never leaves the track: at the start it begins where the lanes begin.
    rig->useLimit = true;
    rig->limit = {TrackStart, TrackEnd, -100, 100};
    rig->SetInstant(true);
}

static LevelRegistrar reg("Race", {{"Race", &BuildRace}});

} // namespace Quorrel::Frolix::Games::Race
