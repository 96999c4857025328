#pragma once
// The frame of the table races in which every seat plays at once at a station of its own (a pin
// pad, a bath): stations and bots bound to seats by colour, the asynchronous creation of the
// game, touches from the in-game screen's panel routed to the touched station's target, the bots
// driven once a frame, pause, and the end with ranking and result texts.
//
// A game derives from StationRaceLevel with its seat record, station, bot and touch target:
//   - TStation has `player`; TBot has `player`, `isActive` and OnUpdate(float);
//   - TTarget (a component beside a collider) has Click();
//   - TSeat derives from StationSeat<TStation, TBot> and is the game's IPlayer.
// The hooks below are where a game does what it adds.
#include <memory>
#include <string>
#include <vector>

#include "core/Players.h"
#include "core/level/Level.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "ui/game/ScreenGame.h"
#include "ui/game/TouchPanel.h"

namespace engine {
class Component;
}

namespace Quorrel::Frolix::Games::StationRace {

using General::Enums::Players;
using PlayerData = UI::Screens::ScreenGame::PlayerData;

// The object of the 2D collider under a world point, or null (the engine's point-overlap query).
engine::GameObject* ObjectAt(engine::Vec2 point);
// The in-game screen's slot of the colour, or null.
PlayerData* FindPlayerData(UI::Screens::ScreenGame* screen, Players player);
// The tap buzz of an accepted touch.
void VibrateTap();

// What every seat record of a station race holds; the game's record adds its score.
template <class TStation, class TBot>
struct StationSeat : General::Common::IPlayer {
    Players player = Players::Blue;
    PlayerData* data = nullptr;  // the in-game screen's slot; lives as long as the screen
    engine::Ref<TStation> station;
    engine::Ref<TBot> bot;
};

// The first entry of a designer list whose `player` is the colour, or null.
template <class T>
T* FirstOf(const std::vector<engine::Ref<T>>& list, Players player) {
    for (const auto& e : list)
        if (auto* p = e.Get(); p && p->player == player) return p;
    return nullptr;
}

template <class TSeat, class TStation, class TBot, class TTarget>
class StationRaceLevel : public Level {
public:
    using Seat = TSeat;
    using Station = TStation;
    using Bot = TBot;
    using Target = TTarget;

    void Start() override {
        Level::Start();
        if (Instance() != this) return;
        if (auto* screen = GetScreenGame()) _panel = screen->Panel();
        if (auto* panel = _panel.Get()) {
            engine::Ref<StationRaceLevel> self(this);
            _touchSub = panel->OnTouchDown.Subscribe([self](engine::Vec2 point) {
                if (self) self->Touch(point);
            });
        }
        OnLevelStart();
        CreateGame();
    }

    void OnDestroy() override {
        if (auto* panel = _panel.Get(); panel && _touchSub) panel->OnTouchDown.Unsubscribe(_touchSub);
        _touchSub = 0;
        Level::OnDestroy();
    }

    void CreateGame() override {
        Level::CreateGame();
        _isReady = false;
        StartRoutine(CreateGameAsync());
    }

    void StartGame() override {
        Level::StartGame();
        if (auto* panel = _panel.Get()) panel->SetFullRect();
        OnPlayStart();
    }

    void Update() override {
        if (!_gameStarted || _gamePaused || !CanDriveBots()) return;
        const float dt = engine::Time::deltaTime();
        BeforeBotDrive(dt);
        for (auto& seat : _players)
            if (auto* bot = seat->bot.Get(); bot && bot->isActive) bot->OnUpdate(dt);
    }

    // A pointer-down on the panel at a world point: the touched station's target is clicked.
    void Touch(engine::Vec2 point) {
        if (!_gameStarted) return;
        auto* go = ObjectAt(point);
        if (!go) return;
        auto* target = go->GetComponent<TTarget>();
        if (!target) return;
        target->Click();
        VibrateTap();
    }

    void PauseGame(bool pause) override {
        Level::PauseGame(pause);
        if (auto* panel = _panel.Get()) {
            if (pause) panel->SetDisabled();
            else if (_gameStarted) panel->SetFullRect();
        }
        OnPause(pause);
    }

    void EndGame(float delay) override {
        if (!CanEnd()) return;
        _game.endGame = GameClock();
        BeforeRanking();
        _game.Assign(_players, resultDescending,
                     [this](const TSeat& s) { return _game.FindPlayer(s.player); },
                     [this](const TSeat& s) { return ResultText(s); });
        Level::EndGame(delay);
    }

    const std::vector<std::unique_ptr<TSeat>>& Seats() const { return _players; }
    TSeat* SeatOf(Players player) const {
        for (const auto& s : _players)
            if (s->player == player) return s.get();
        return nullptr;
    }
    UI::TouchPanel* Panel() const { return _panel.Get(); }

protected:
    // The designer lists of stations and bots, one entry per colour.
    virtual std::vector<engine::Ref<TStation>>& Stations() = 0;
    virtual std::vector<engine::Ref<TBot>>& Bots() = 0;

    // After the panel is bound, before the game is created.
    virtual void OnLevelStart() {}
    // Every station is made idle before the seats are bound.
    virtual void DeactivateStation(TStation& station) { station.gameObject().SetActive(false); }
    // Prepares a seat's station; the next seat waits for the routine to end.
    virtual engine::Routine PrepareSeat(TSeat& seat, const Game::Player& player) = 0;
    // After every seat is bound: the game decides when it is ready.
    virtual engine::Routine SeatsBound() = 0;
    // After the base start and the panel over the whole screen.
    virtual void OnPlayStart() {}
    // False holds the bots (a problem being prepared).
    virtual bool CanDriveBots() const { return true; }
    virtual void BeforeBotDrive(float /*dt*/) {}
    virtual void OnPause(bool /*pause*/) {}
    // At the end, before the ranking.
    virtual void BeforeRanking() {}
    // The seat's result text.
    virtual std::string ResultText(const TSeat& seat) = 0;

    std::vector<std::unique_ptr<TSeat>> _players;
    engine::Ref<UI::TouchPanel> _panel;

private:
    engine::Routine CreateGameAsync() {
        for (auto& station : Stations())
            if (auto* s = station.Get()) DeactivateStation(*s);
        _players.clear();
        auto* screen = GetScreenGame();
        // Copies: the record's list may be re-read while a seat's preparation waits.
        const std::vector<Game::Player> players = _game.players;
        for (const auto& p : players) {
            PlayerData* data = FindPlayerData(screen, p.player);
            if (!data) continue;
            auto seat = std::make_unique<TSeat>();
            seat->player = p.player;
            seat->data = data;
            seat->station = FirstOf(Stations(), p.player);
            seat->bot = FirstOf(Bots(), p.player);
            if (auto* bot = seat->bot.Get()) bot->isActive = p.ai;
            if (!seat->station) {
                engine::Log::Error(fmt::format("Level {}: no station for seat {}", id, int(p.player)));
                continue;
            }
            co_await PrepareSeat(*seat, p);
            _players.push_back(std::move(seat));
        }
        co_await SeatsBound();
    }

    engine::Subscription _touchSub = 0;
};

} // namespace Quorrel::Frolix::Games::StationRace
