/*
 * Ties the running board to the screen, music, camera and challenge around it. Start subscribes
 * the board's handlers to the screen's events and OnDestroy removes them, both for the singleton
 * instance alone. NextRound and EndPuzzle look the current puzzle up afresh through CurrentPuzzle.
 * A camera drag runs through BeginCameraDrag, CameraDrag and EndCameraDrag, after which
 * TickCameraReturn has to be called regularly until the lock is released. Where a manager, screen
 * or camera rig does not exist, the step that needs it is left out.
 */
#include "puzzles/Map.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/audio/BackgroundMusic.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "puzzles/ScreenPuzzle.h"
#include "services/ToolsManager.h"
#include "ui/ScreenManager.h"

namespace Quorrel::Frolix::Puzzles {

using General::Common::GameManager;
using General::Common::Puzzle;
using Framework::CameraFollow;

// Null when the manager, the challenge or its puzzle is missing, so callers have to test it. The
// challenge keeps ownership.
Puzzle* Map::CurrentPuzzle() {
    auto* manager = GameManager::Existing();
    auto* challenge = manager ? manager->GetChallenge() : nullptr;
    return challenge ? challenge->puzzle.get() : nullptr;
}

// The typed pointer is handed out only while _screenRef still holds the screen, since the screen
// may go before the board does.
UI::Screens::ScreenPuzzle* Map::Screen() const { return _screenRef ? _screenPuzzle : nullptr; }

void Map::Start() {
    _isReady = false;
    if (Instance() != this) return;
    if (auto* screens = UI::Screens::ScreenManager::Existing())
        if (auto* screen = screens->GetScreen<UI::Screens::ScreenPuzzle>()) {
            _screenPuzzle = screen;
            _screenRef = screen;
            // The handlers hold a Ref instead of a bare this, so an event that arrives after the
            // board is gone does nothing.
            engine::Ref<Map> self(this);
            _pauseSub = screen->OnPause.Subscribe([self](bool pause) { if (self) self->OnPause(pause); });
            _startDragSub = screen->OnStartDragMap.Subscribe([self] { if (self) self->OnStartDragMap(); });
            _dragSub = screen->OnDragMap.Subscribe([self](engine::Vec2 drag) { if (self) self->OnDragMap(drag); });
            _endDragSub = screen->OnEndDragMap.Subscribe([self] { if (self) self->OnEndDragMap(); });
            _clickSub = screen->OnClickMap.Subscribe([self](engine::Vec2 point, engine::Vec2 at) {
                if (self) self->OnClickMap(point, at);
            });
        }
    if (auto* music = General::Common::BackgroundMusic::Existing())
        music->PlayMusic(musicData.music, musicData.volume, 1, 0);
}

void Map::OnDestroy() {
    if (Existing() == this)
        if (auto* screen = Screen()) {
            screen->OnPause.Unsubscribe(_pauseSub);
            screen->OnStartDragMap.Unsubscribe(_startDragSub);
            screen->OnDragMap.Unsubscribe(_dragSub);
            screen->OnEndDragMap.Unsubscribe(_endDragSub);
            screen->OnClickMap.Unsubscribe(_clickSub);
        }
    _pauseSub = _startDragSub = _dragSub = _endDragSub = _clickSub = 0;
    // A board left while paused must not leave the next scene frozen.
    engine::Time::SetTimeScale(1);
    // Comes last, because the test at the top compares this board with the registered instance.
    Singleton<Map>::OnDestroy();
}

void Map::StartPuzzle() { _started = true; }

void Map::NextRound() {
    auto* manager = GameManager::Existing();
    const auto* puzzle = CurrentPuzzle();
    if (!manager || !puzzle || !puzzle->withOutMiniGames) return;
    // Asked only after the checks above, and the analytics event below goes out only when the
    // answer says an ad was shown.
    if (!manager->ShowInterstitialAdFromPuzzle()) return;
    if (auto* tools = MobileTools::ToolsManager::Instance())
        tools->AnalyticsEvent("show_puzzle_ads", {{"puzzle_name", puzzle->id},
                                                  {"puzzle_scene", double(puzzle->sceneIndex)},
                                                  {"puzzle_round", double(puzzle->currentRound)}});
}

void Map::EndPuzzle() {
    _started = false;
    auto* puzzle = CurrentPuzzle();
    if (!puzzle) return;
    const auto* data = General::Common::DataManager::Existing();
    const auto* puzzles = data ? data->GetPuzzles() : nullptr;
    // Without puzzle data the prize becomes 0, so no earlier value stays behind.
    puzzle->prize = puzzles ? puzzles->GetPrize(puzzle->id) : 0;
}

void Map::OnPause(bool isPause) { engine::Time::SetTimeScale(isPause ? 0.f : 1.f); }

// The seats come by value, so sorting leaves the caller's order alone. Keys {5}, {5}, {3}, {1}
// give the ranks 4, 4, 3, 2. A null player still counts as a seat but receives nothing.
void Map::AssignRanks(std::vector<std::pair<Puzzle::Player*, std::vector<int>>> seats) {
    std::stable_sort(seats.begin(), seats.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    int rank = int(seats.size());
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (i > 0 && seats[i].second != seats[i - 1].second) --rank;
        if (seats[i].first) seats[i].first->rank = rank;
    }
}

// ---- Camera ---------------------------------------------------------------------------------

void Map::BeginCameraDrag() {
    _cameraReturnTime = cameraReturnTime;
    if (auto* rig = CameraFollow::Existing(); rig && rig->Body()) {
        const auto p = rig->Body()->position();
        _cameraReturnPosition = {p.x, p.y};
    }
}

void Map::CameraDrag(engine::Vec2 offset) {
    _cameraReturnTime = cameraReturnTime;
    auto* rig = CameraFollow::Existing();
    if (!rig) return;
    rig->SetUseLocked(true);
    // Locks the size at its present value, so that a drag moves the camera without zooming it.
    rig->SetLockedSize(rig->SizeHeight());
    // The offset counts from where the drag began, not from the previous call, so calls do not add
    // up: from (4, 0) an offset of (1.5, 0) at speed 2 gives (7, 0).
    const engine::Vec2 p = _cameraReturnPosition + offset * cameraSpeed;
    rig->SetLockedPosition({p.x, p.y, 0});
}

void Map::EndCameraDrag() { _cameraReturnTime = cameraReturnTime; }

void Map::TickCameraReturn(float dt, bool slow) {
    // Zero or less means that no return is pending, so the release below runs once, in the call
    // that brings the count to zero. The default 1.5 s lasts 15 s when slow.
    if (_cameraReturnTime <= 0) return;
    _cameraReturnTime -= slow ? dt * 0.1f : dt;
    if (_cameraReturnTime > 0) return;
    if (auto* rig = CameraFollow::Existing()) {
        rig->SetUseLocked(false);
        // Takes the locked position off the last drag point and back to where the rig stands.
        if (rig->Body()) rig->SetLockedPosition(rig->Body()->position());
    }
}

void Map::PointCamera(const std::vector<engine::Transform*>& targets, bool instant) {
    auto* rig = CameraFollow::Existing();
    if (!rig || targets.empty()) return;
    rig->AddOneTarget(targets.front());
    for (std::size_t i = 1; i < targets.size(); ++i) rig->AddTarget(targets[i]);
    if (instant) rig->SetInstant(true);
    // Without bounds the radius is used as it is, with no adjustment by them.
    rig->SetRadius(orthoGameBounds ? orthoGameBounds->GetSize(cameraRadius) : cameraRadius);
}

Map::CameraRig Map::CreateCameraRig(float size, engine::Color background, float minSize, float maxSize) {
    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = engine::GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    CameraRig out;
    out.camera = camGo->AddComponent<engine::Camera>();
    out.camera->orthographicSize = size;
    out.camera->backgroundColor = background;
    out.bounds = camGo->AddComponent<Framework::OrthoGameBounds>();
    out.bounds->m_Size = size;
    out.rig = rigGo->AddComponent<CameraFollow>();
    // The follower moves the rig object itself; the camera is its child and goes along.
    out.rig->body = &rigGo->transform();
    out.rig->cam = out.camera;
    out.rig->radius = 3;
    out.rig->minMaxSize = {minSize, maxSize};
    out.rig->useLimit = false;
    return out;
}

} // namespace Quorrel::Frolix::Puzzles
