#pragma once
// The base of every minigame: takes the in-game screen and its pause event, starts the music,
// builds the Game record from the current challenge, starts and ends the match with the standard
// sounds, records the coin prize and hands the finished Game to the challenge flow after the end
// delay. The running minigame is Singleton<Level>::Instance(), whichever subclass it is.
#include <functional>
#include <string>

#include "core/Game.h"
#include "core/Singleton.h"
#include "core/audio/MusicType.h"
#include "engine/base/Event.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::UI::Screens {
class ScreenGame;
}

namespace Quorrel::Frolix::Games {

using General::Common::Game;

class Level : public Framework::Singleton<Level> {
public:
    struct MusicData {
        General::Common::MusicType music = General::Common::MusicType::None;
        float volume = 1;
    };

    // Designer-set.
    std::string id;
    MusicData musicData;
    bool resultDescending = true;
    std::string resultString = "{0}";  // pattern of each seat's result text

    const std::string& Id() const { return id; }
    Game& GetGame() { return _game; }
    const Game& GetGame() const { return _game; }
    bool GameStarted() const { return _gameStarted; }
    bool GamePaused() const { return _gamePaused; }
    bool IsReady() const { return _isReady; }
    // The match has ended and the hand-over is scheduled or done; it happens once per match.
    bool IsEnded() const { return _ended; }
    UI::Screens::ScreenGame* GetScreenGame() const;
    // Why the set-up failed (the first reason given); empty while it has not. A level whose
    // set-up failed never reports ready.
    const std::string& SetUpFailure() const { return _setUpFailure; }
    // Whether the level starts all the same when the core asks after its wait for ready ends.
    virtual bool StartsAfterFailedSetUp() const { return false; }

    void Start() override;
    void OnDestroy() override;

    virtual bool GameEnded() = 0;
    virtual bool CanSkip() = 0;
    virtual void SkipGame() = 0;

    virtual void CreateGame();
    virtual void StartGame();
    virtual void EndGame(float delay);
    virtual void PauseGame(bool pause);

    // Seconds of the game clock (scaled time since the app started).
    static float GameClock();

    // Raised once per match: when it ends (ranked, prize booked) and when its Game is handed to
    // the challenge flow. Headless runs and tests count them.
    static inline engine::Event<const Level&> OnMatchEnded;
    static inline engine::Event<const Level&> OnHandOver;

protected:
    // Subclass EndGame overrides test this first: false once the match has ended, so a second
    // end, a late knock-out or a resume during the end delay ranks and pays nothing again.
    bool CanEnd() const { return _gameStarted && !_ended; }
    // The counter's callback on start and on resume: play runs again unless the match has ended.
    void ResumePlay();

    engine::Routine WaitDelay(float delay, std::function<void()> callback);
    // Logs the reason and keeps the first one; the caller stops short of becoming ready.
    void FailSetUp(std::string reason);

    Game _game;
    bool _gameStarted = false;
    bool _gamePaused = false;
    bool _isReady = false;
    std::string _setUpFailure;

private:
    void HandOver();

    engine::Ref<UI::Screens::ScreenGame> _screenGame;
    engine::Subscription _pauseSub = 0, _skipSub = 0, _leaveSub = 0;
    bool _ended = false;
};

} // namespace Quorrel::Frolix::Games
