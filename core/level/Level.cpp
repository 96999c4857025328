/*
 * Runs the shared life cycle of a match around whatever a subclass plays. Start connects the game
 * screen's events to the level, CreateGame turns the challenge's seats into players, and StartGame
 * opens play. EndGame closes it once, books the prize and schedules HandOver, which passes control
 * to GameManager. The started and ended flags guard these steps, so ranks must be set on the
 * players before the base EndGame runs.
 */
#include "core/level/Level.h"

#include "core/GameManager.h"
#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "core/audio/BackgroundMusic.h"
#include "core/audio/SoundOneShot.h"
#include "engine/core/Time.h"
#include "services/ToolsManager.h"
#include "ui/ScreenManager.h"
#include "ui/game/Joystick.h"
#include "ui/game/ScreenGame.h"

namespace Quorrel::Frolix::Games {

using General::Common::GameManager;
using General::Common::SoundType;

UI::Screens::ScreenGame* Level::GetScreenGame() const { return _screenGame.Get(); }

float Level::GameClock() { return engine::Time::time(); }

// Every reason is logged, but later ones do not overwrite the first, which is usually closest to
// the cause.
void Level::FailSetUp(std::string reason) {
    MobileTools::ToolsManager::LogError(id, "set-up failed: " + reason);
    if (_setUpFailure.empty()) _setUpFailure = std::move(reason);
}

void Level::Start() {
    // A level that is not the singleton's instance must not subscribe or start music; OnDestroy
    // makes the matching test before it unsubscribes.
    if (Instance() != this) return;
    if (auto* screens = UI::Screens::ScreenManager::Existing()) {
        if (auto* screen = screens->GetScreen<UI::Screens::ScreenGame>()) {
            _screenGame = screen;
            screen->TouchPanelRenew();
            // The callbacks hold a Ref and test it before use, since the screen may raise an event
            // when this level is already gone.
            engine::Ref<Level> self(this);
            _pauseSub = screen->OnPause.Subscribe([self](bool pause) {
                if (self) self->PauseGame(pause);
            });
            // A skip after the end would rank the match a second time.
            _skipSub = screen->OnSkip.Subscribe([self] {
                if (self && !self->IsEnded()) self->SkipGame();
            });
            _leaveSub = screen->OnLeave.Subscribe([](UI::Screens::ScreenGame::Leave where) {
                auto* manager = GameManager::Existing();
                if (!manager) return;
                switch (where) {
                case UI::Screens::ScreenGame::Leave::Home: manager->BackToHome(); break;
                case UI::Screens::ScreenGame::Leave::Restart: manager->RestartGame(); break;
                case UI::Screens::ScreenGame::Leave::Puzzle: manager->LoadPuzzle(false); break;
                }
            });
            // Pausing is allowed only during running play: not before StartGame, not after EndGame
            // has cleared the started flag, and not while already paused.
            screen->canPauseGame = [self] { return self && self->GameStarted() && !self->GamePaused(); };
        }
    }
    if (auto* music = General::Common::BackgroundMusic::Existing())
        music->PlayMusic(musicData.music, musicData.volume, 1, 0);
}

void Level::OnDestroy() {
    if (Existing() == this) {
        if (auto* screen = _screenGame.Get()) {
            // The joysticks belong to the screen, not to the level, so they are cleared here lest
            // input from this match stay behind.
            for (auto& data : screen->playerData)
                if (auto* joystick = data.joystick.Get()) joystick->Clear();
            screen->OnPause.Unsubscribe(_pauseSub);
            screen->OnSkip.Unsubscribe(_skipSub);
            screen->OnLeave.Unsubscribe(_leaveSub);
            screen->canPauseGame = nullptr;
        }
        _pauseSub = _skipSub = _leaveSub = 0;
    }
    Singleton<Level>::OnDestroy();
}

// Starts from a blank record, so calling it again drops earlier players and coins. Without a
// challenge the record keeps its id and start time but has no seats.
void Level::CreateGame() {
    _game = Game{};
    _game.startGame = GameClock();
    _game.levelId = id;
    _game.coins = 0;
    auto* manager = GameManager::Existing();
    const auto* challenge = manager ? manager->GetChallenge() : nullptr;
    if (!challenge) {
        engine::Log::Warning("Level " + id + " started without a challenge: no seats");
        return;
    }
    for (const auto& seat : challenge->players) {
        Game::Player p;
        p.id = seat.id;
        p.player = seat.player;
        p.ai = seat.ai || General::Common::SaveManager::Settings().AllAIs;  // demo runs: every seat a bot
        // -1 marks a seat as not yet ranked. Rank 0 is the winner in EndGame, so a default of 0
        // would make every person a winner.
        p.rank = -1;
        _game.players.push_back(std::move(p));
    }
}

void Level::StartGame() {
    _gameStarted = true;
    General::Common::SoundOneShot::Play(SoundType::StartLevel, 0.4f, 0);
}

// Unlike StartGame it plays no sound. The test keeps a counter that finishes during the end delay
// from reopening the match.
void Level::ResumePlay() {
    if (_ended) return;
    _gameStarted = true;
}

void Level::EndGame(float delay) {
    // Both flags change before anything else runs, so a repeated or nested call returns here and
    // the prize is booked once.
    if (!_gameStarted || _ended) return;
    _gameStarted = false;
    _ended = true;
    if (auto* screen = _screenGame.Get()) screen->HideSkip();

    const auto* data = General::Common::DataManager::Existing();
    const auto* levels = data ? data->GetLevels() : nullptr;
    const int prize = levels ? levels->GetPrize(_game.levelId) : 0;
    bool personFirst = false;
    for (const auto& p : _game.players)
        if (p.rank == 0 && !p.ai) personFirst = true;
    // Coins need at least two seats and a person at rank 0. With a prize of 50, a person beating
    // one bot gets 50; a person alone, or a bot in first place, leaves coins at 0.
    if (_game.players.size() > 1 && personFirst) {
        _game.coins = prize;
        General::Common::SaveManager::Personal().AddScore(General::Common::ScoreType::Win);
    }
    // Raised after the coins are set, so listeners see the final amount.
    OnMatchEnded.Invoke(*this);
    engine::Ref<Level> self(this);
    StartRoutine(WaitDelay(delay, [self] {
        if (self) self->HandOver();
    }));
}

void Level::HandOver() {
    // Looks at the front entry, while EndGame looks for rank 0. The two agree when the players are
    // in rank order by now. An empty list gets the losing sound.
    const bool personFirst = !_game.players.empty() && !_game.players.front().ai;
    General::Common::SoundOneShot::Play(personFirst ? SoundType::EndLevel : SoundType::LoseLevel, 0.4f, 0);
    OnHandOver.Invoke(*this);
    if (auto* manager = GameManager::Existing()) manager->GameEnded();
}

void Level::PauseGame(bool pause) {
    _gamePaused = pause;
    engine::Time::SetTimeScale(pause ? 0.f : 1.f);
}

// Parameters are taken by value because the coroutine outlives the call. If the game is paused
// when the delay runs out, the second wait holds the callback back until it resumes.
engine::Routine Level::WaitDelay(float delay, std::function<void()> callback) {
    co_await engine::Seconds{delay};
    co_await engine::While([this] { return _gamePaused; });
    if (callback) callback();
}

} // namespace Quorrel::Frolix::Games
