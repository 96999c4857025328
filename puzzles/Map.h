#pragma once
// The base of the dice boards: the running board is the scene's single Map. The challenge flow
// waits for IsReady after a board scene is in place, then calls StartPuzzle once. A board keeps
// nothing across scene loads: it rebuilds itself from the challenge's board state each time.
// The base binds the board screen's pause, drag and tap events, plays the music, does the
// common part of the end and of the step between rounds, and holds the camera helpers (drag,
// return, targets) and the final ranking that every board shares.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Puzzle.h"
#include "core/Singleton.h"
#include "core/audio/MusicType.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Quorrel::Framework {
class CameraFollow;
class OrthoGameBounds;
}
namespace engine {
class Camera;
}
namespace Quorrel::Frolix::UI::Screens {
class ScreenPuzzle;
}

namespace Quorrel::Frolix::Puzzles {

class Map : public Framework::Singleton<Map> {
public:
    struct MusicData {
        General::Common::MusicType music = General::Common::MusicType::None;
        float volume = 1;
    };

    // Designer-set.
    MusicData musicData;
    engine::Ref<Framework::OrthoGameBounds> orthoGameBounds;
    float cameraRadius = 10;     // follow radius at the reference aspect
    float cameraReturnTime = 1.5f;  // seconds after a drag before the camera follows again
    float cameraSpeed = 2;       // drag offset to camera movement

    // False until the board has rebuilt itself from the challenge's board state.
    virtual bool IsReady() const { return _isReady; }
    bool IsStarted() const { return _started; }
    // The board could not rebuild itself (a board state of another kind): it never gets ready,
    // and the loader takes the players home.
    bool HasFailed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }

    // The start handler: not ready; only the instance binds the board screen and plays music.
    // Boards call it first from their own.
    void Start() override;
    void OnDestroy() override;

    // The board's state inside the current challenge.
    virtual General::Common::Puzzle* GetPuzzle() = 0;
    // Rebuilds the board from the board state; ends by setting _isReady.
    virtual engine::Routine CreatePuzzle() = 0;
    // Puts every piece still walking at its target at once.
    virtual void SkipMove() = 0;

    // Marks the board started; boards also show their screen and begin their rounds.
    virtual void StartPuzzle();
    // Between rounds of a board without minigames: paces an interstitial and reports a shown one.
    virtual void NextRound();
    // The prize and the started flag; boards then set finished, rank and ask for the podium.
    virtual void EndPuzzle();

    // Bound to the board screen.
    virtual void OnPause(bool isPause);
    virtual void OnStartDragMap() {}
    virtual void OnDragMap(engine::Vec2 /*drag*/) {}
    virtual void OnEndDragMap() {}
    virtual void OnClickMap(engine::Vec2 /*point*/, engine::Vec2 /*screen*/) {}

    UI::Screens::ScreenPuzzle* Screen() const;

    // The final standing: seats ordered by their keys (compared in order, larger better); the
    // best group of equal keys gets the seat count as rank, each following group one less.
    static void AssignRanks(std::vector<std::pair<General::Common::Puzzle::Player*, std::vector<int>>> seats);

    // Camera drag and return.
    void BeginCameraDrag();
    void CameraDrag(engine::Vec2 offset);
    void EndCameraDrag();
    // Counts the return down by `dt` (a tenth of it when `slow`); releases the lock at zero.
    void TickCameraReturn(float dt, bool slow);
    float CameraReturnLeft() const { return _cameraReturnTime; }
    void SetCameraReturnLeft(float seconds) { _cameraReturnTime = seconds; }
    // The camera follows these (the first replaces every target); `instant` jumps there.
    void PointCamera(const std::vector<engine::Transform*>& targets, bool instant = false);

    // The camera every board scene starts with: a free rig following the pieces, its camera at
    // `size` over `background`, zooming between `minSize` and `maxSize`.
    struct CameraRig {
        Framework::CameraFollow* rig = nullptr;
        engine::Camera* camera = nullptr;
        Framework::OrthoGameBounds* bounds = nullptr;
    };
    static CameraRig CreateCameraRig(float size, engine::Color background, float minSize, float maxSize);

protected:
    // The board state as the board's kind; another kind records the failure and throws `message`.
    template <class T> T& PuzzleAs(const char* message) {
        auto* puzzle = dynamic_cast<T*>(CurrentPuzzle());
        if (!puzzle) {
            _failure = message;
            throw std::runtime_error(message);
        }
        return *puzzle;
    }
    static General::Common::Puzzle* CurrentPuzzle();

    bool _isReady = false;
    bool _started = false;

private:
    UI::Screens::ScreenPuzzle* _screenPuzzle = nullptr;
    engine::Ref<engine::Behaviour> _screenRef;
    engine::Subscription _pauseSub = 0, _startDragSub = 0, _dragSub = 0, _endDragSub = 0, _clickSub = 0;
    std::string _failure;
    float _cameraReturnTime = 0;
    engine::Vec2 _cameraReturnPosition{};
};

} // namespace Quorrel::Frolix::Puzzles
