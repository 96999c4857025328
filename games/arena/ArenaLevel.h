#pragma once
// The seat template of the arena and one-button games. A match seats the challenge's players on
// the pawns and bots that the scene placed by colour, counts down, runs a frame tick and a
// physics tick, takes seats out, offers the skip when only bots still play, ranks the seats and
// hands the result back. A game states only what it does differently, through the hooks below;
// each hook holds the common behaviour.
//
// Two rules hold for every game:
// - The match ends once. After the end an out books nothing and offers no skip, SkipGame and
//   EndGame return at once, and a resume during the end delay leaves the ticks stopped.
// - One frame, one verdict. An out is booked at once, but the end and skip test runs once, at
//   the end of the frame that had an out; seats out in the same frame share their time and tie.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/IPlayer.h"
#include "core/Players.h"
#include "core/SaveManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "core/level/Level.h"
#include "core/utils/LocalizeExtension.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/TimeText.h"
#include "ui/Screen.h"
#include "ui/game/ScreenGame.h"

namespace Quorrel::Frolix::Games::Arena {

using General::Enums::Players;
using PlayerData = UI::Screens::ScreenGame::PlayerData;

// The phases of a match.
enum class MatchState {
    Created,       // the scene is built; nothing set up
    SettingUp,     // seats and avatars are being set up; not ready
    Ready,         // every seat set up; waiting for the tap on the loading screen
    CountingDown,  // the start countdown runs; nothing moves yet
    Running,       // the ticks run; seats go out
    Paused,        // time stopped; a resume counts down back to Running
    Ended,         // ranked and paid once; the hand-over follows after the end delay
};
std::string_view MatchStateName(MatchState state);

// The survival seat record that most games use: alive ranks above out, then by time.
template <class TPawn, class TBot>
struct ArenaSeat : General::Common::IPlayer {
    using PawnType = TPawn;
    using BotType = TBot;

    ArenaSeat(Players player, PlayerData data, TPawn* pawn, TBot* bot)
        : player(player), data(std::move(data)), pawn(pawn), bot(bot) {}

    Players player;
    float time = 0;     // the play time when the seat went out
    bool dead = false;  // out of play; set once
    bool ai = false;    // the seat's bot flag, for games without bot objects
    PlayerData data;
    engine::Ref<TPawn> pawn;
    engine::Ref<TBot> bot;
    engine::Ref<engine::GameObject> widget;  // the game's per-seat widget, when it makes one

    TPawn* Pawn() const { return pawn.Get(); }
    TBot* Bot() const { return bot.Get(); }
    bool BotActive() const {
        const TBot* b = bot.Get();
        return b && b->isActive;
    }

    double Score() const override { return dead ? 0 : 1; }
    std::optional<double> SubScore() const override { return time; }
};

template <class TSeat, class TPawn = typename TSeat::PawnType, class TBot = typename TSeat::BotType>
class ArenaLevel : public Level {
public:
    using Seat = TSeat;
    using Pawn = TPawn;
    using Bot = TBot;

    // Seconds added to the time of the seats still in play at the end: they rank above every out.
    static constexpr float SurvivorBonus = 100;
    // The skip gives each remaining bot a time up to this many seconds past the current one.
    static constexpr float SkipSpread = 50;
    // The end delay after the verdict, and after the skip.
    static constexpr float EndDelay = 1;
    static constexpr float SkipEndDelay = 0.1f;
    // The people's controls come back this long after a resume.
    static constexpr float ControlsReturnDelay = 1;

    // Designer-set.
    General::Common::LocalizedString winnerString;  // a seat still in play at the end
    General::Common::LocalizedString resultText;    // a seat that is out; smart variable "time"
    std::vector<engine::Ref<TPawn>> pawns;          // one per colour, placed by the scene
    std::vector<engine::Ref<TBot>> bots;

    MatchState State() const { return _state; }
    float Timer() const { return _timer; }
    const std::vector<TSeat>& Seats() const { return _players; }
    TSeat* FindSeat(Players colour) {
        for (auto& seat : _players)
            if (seat.player == colour) return &seat;
        return nullptr;
    }
    TPawn* FindPawn(Players colour) const {
        for (auto& p : pawns)
            if (p && p->player == colour) return p.Get();
        return nullptr;
    }
    TBot* FindBot(Players colour) const {
        for (auto& b : bots)
            if (b && b->player == colour) return b.Get();
        return nullptr;
    }

    // The level's start step: the base's, the game's pools and building, then the seat set-up.
    void Start() override {
        Level::Start();
        if (Instance() != this) return;
        BuildPools();
        BuildArena();
        CreateGame();
    }

    // The seat set-up: one seat after another, each waiting for its avatar.
    void CreateGame() override {
        if (!BeginSetUp()) return;
        Level::CreateGame();
        StartRoutine(SetUpSeats());
    }

    // The start, and the start of each later round after a break.
    void StartGame() override {
        if (!BeginCountdown() && !RestartCountdown()) return;
        PlayStartSound();
        for (auto& seat : _players) ShowControlsAtStart(seat);
        CountDown();
    }

    void PauseGame(bool pause) override {
        if (pause) BePaused();
        else Resume();
    }

    // Whether the match is over by the game's rule.
    bool GameEnded() override {
        if (!_gameStarted) return false;
        int inPlay = 0;
        for (auto& seat : _players) inPlay += !seat.dead;
        return inPlay < 2;
    }

    // Whether to offer the skip: only bots are still in play.
    bool CanSkip() override {
        if (General::Common::SaveManager::Settings().AllAIs) return false;
        bool anyBot = false;
        for (auto& seat : _players) {
            if (seat.dead) continue;
            if (!seat.BotActive()) return false;
            anyBot = true;
        }
        return anyBot;
    }

    // The people pressed skip: the remaining bots go out at random later times, ranking above
    // every seat that went out before, in random order among themselves.
    void SkipGame() override {
        if (!CanEnd()) return;
        for (auto& seat : _players)
            if (!seat.dead) {
                seat.dead = true;
                seat.time = _timer + engine::Random::Range(0.f, SkipSpread);
            }
        EndGame(SkipEndDelay);
    }

    // Ranks the seats and ends the match; once.
    void EndGame(float delay) override {
        if (!CanEnd()) return;
        _game.endGame = GameClock();
        for (auto& seat : _players) {
            if (seat.dead) continue;
            seat.time = _timer + SurvivorBonus;
            if (ShowsScoreLabels()) HideScoreLabel(seat);
            if (!seat.BotActive()) HideControls(seat);
        }
        StopAtEnd();
        AssignRanks();
        BeEnded();
        Level::EndGame(delay);
    }

    // A seat goes out (`killer`: the colour credited, where the game counts kills).
    void Dead(Players player, std::optional<Players> killer = std::nullopt) {
        if (_state == MatchState::Ended) return;
        if (TSeat* seat = FindSeat(player)) {
            if (seat->dead && GuardsRepeatedOut()) return;
            BookOut(*seat);
            OnSeatOut(*seat, killer);
            if (ShowsScoreLabels()) HideScoreLabel(*seat);
            if (TBot* bot = seat->Bot(); bot && bot->isActive) bot->isActive = false;
            else HideControls(*seat);
            if (killer)
                if (TSeat* credited = FindSeat(*killer)) CreditKill(*credited, *seat);
            // The pawn whose out ends the match stays in view.
            if (CameraFollowsPawns() && !GameEnded())
                if (auto* rig = Framework::CameraFollow::Existing())
                    if (TPawn* pawn = seat->Pawn()) rig->RemoveTarget(pawn->Body());
        }
        AskVerdict();
    }

    // The frame tick.
    void Update() override {
        const float dt = engine::Time::deltaTime();
        UpdateAlways(dt);
        if (_gamePaused || !_gameStarted) return;
        _timer += dt;
        UpdateRunning(dt);
        for (auto& seat : _players) UpdateSeat(seat, dt);
    }

    void OnDestroy() override {
        for (auto& seat : _players)
            if (auto* widget = seat.widget.Get()) engine::World::Destroy(widget);
        Level::OnDestroy();
    }

    // The physics tick.
    void FixedUpdate() override {
        if (_gamePaused || !_gameStarted) return;
        const float dt = engine::Time::fixedDeltaTime();
        for (auto& seat : _players) StepSeatPhysics(seat, dt);
    }

protected:
    // ---- Decision points: each holds the common behaviour. ----

    // Which pools and timed effects the game has, made at level start.
    virtual void BuildPools() {}
    // The game's building at level start (a floor, a map, a navigation mesh).
    virtual void BuildArena() {}
    // Work before and after the seat loop of the set-up.
    virtual void BeforeSeats() {}
    virtual void AfterSeats() {}
    // A found bot of a seat: its flag and its set-up.
    virtual void SetUpBot(TBot& bot, const Game::Player& seat) {
        bot.isActive = seat.ai;
        if constexpr (requires { bot.Init(); }) bot.Init();
    }
    // A found pawn of a seat: its set-up, waited for before the next seat (avatars load one
    // after another).
    virtual engine::Routine SetUpPawn(TPawn& pawn, const Game::Player& seat, const PlayerData& data) {
        if constexpr (requires { pawn.Init(seat.id, data.joystick); }) return pawn.Init(seat.id, data.joystick);
        else return NoSetUp();  // the game's override says how
    }
    // Whether the camera rig follows the pawns (added at set-up, dropped when out).
    virtual bool CameraFollowsPawns() const { return false; }
    virtual void PlayStartSound() { General::Common::SoundOneShot::Play(General::Common::SoundType::StartLevel, 0.4f, 0); }
    // The controls shown when the countdown starts.
    virtual void ShowControlsAtStart(TSeat& seat) {
        if (ShowsScoreLabels()) ShowScoreLabel(seat, 0);
        if (!seat.BotActive()) ShowControls(seat, 0);
    }
    // The controls at a pause (hidden at once) and a resume (shown after a second); score
    // labels hide and come back at once.
    virtual void ShowControlsAtPause(TSeat& seat, bool pause) {
        if (seat.dead) return;
        if (ShowsScoreLabels()) {
            if (pause) HideScoreLabel(seat);
            else ShowScoreLabel(seat, 0);
        }
        if (seat.BotActive()) return;
        if (pause) HideControls(seat);
        else ShowControls(seat, ControlsReturnDelay);
    }
    // Frame work that runs even while paused or not started (decor, navigation).
    virtual void UpdateAlways(float /*dt*/) {}

    // ---- Hooks of the one-button family. ----
    // Frame work while play runs, after the play time and before the seats (pickup clocks).
    virtual void UpdateRunning(float /*dt*/) {}
    // Whether every seat's score label shows at the start and hides at a pause, an out and the end.
    virtual bool ShowsScoreLabels() const { return false; }
    // A seat's own widget (an ammunition row, a power bar), made under the parent of its score
    // label before its pawn is set up and destroyed with the level; null for none.
    virtual engine::GameObject* MakeSeatWidget(const Game::Player& /*seat*/, engine::Transform* /*parent*/) {
        return nullptr;
    }
    static void ShowScoreLabel(TSeat& seat, float delay) {
        auto tween = UI::Screens::Screen::TransitionShow(seat.data.scoresTransition);
        if (delay > 0) tween.SetDelay(delay);
        tween.Play();
    }
    static void HideScoreLabel(TSeat& seat) { UI::Screens::Screen::TransitionHide(seat.data.scoresTransition).Play(); }
    virtual void UpdateSeat(TSeat& seat, float dt) {
        if (TPawn* pawn = seat.Pawn()) pawn->OnUpdate(dt);
        if (TBot* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
    }
    virtual void StepSeatPhysics(TSeat& seat, float dt) {
        if constexpr (requires(TPawn& p) { p.OnFixedUpdate(dt); })
            if (TPawn* pawn = seat.Pawn()) pawn->OnFixedUpdate(dt);
    }
    // Whether a second out of a seat that is already out is ignored (else it books again).
    virtual bool GuardsRepeatedOut() const { return false; }
    // The game's reaction to an out: an effect, the pawn's death.
    virtual void OnSeatOut(TSeat& /*seat*/, std::optional<Players> /*killer*/) {}
    virtual void CreditKill(TSeat& /*killer*/, TSeat& /*victim*/) {}
    // The game's stop at the end (bots, spawners), before the ranking.
    virtual void StopAtEnd() {}
    // The ranking at the end: by the seats' scores in the order `resultDescending` gives. A game
    // that orders `_players` itself ranks them as they stand with RankAsOrdered.
    virtual void AssignRanks() {
        _game.Assign(
            _players, resultDescending, [this](const TSeat& s) { return _game.FindPlayer(s.player); },
            [this](const TSeat& s) { return SeatResult(s); });
    }
    void RankAsOrdered() {
        _game.Assign(
            _players, [this](const TSeat& s) { return _game.FindPlayer(s.player); },
            [this](const TSeat& s) { return SeatResult(s); });
    }

    // ---- Seat and play hooks of the survival and steering games; their defaults keep the
    // arena games as they are. ----

    // The pawn and bot a seat takes (`index` in the match's seats): by colour.
    virtual std::pair<TPawn*, TBot*> SeatActors(const Game::Player& seat, int /*index*/) {
        return {FindPawn(seat.player), FindBot(seat.player)};
    }
    // Whether a seat can take part; a refused seat gets no record (logged as an error).
    virtual bool SeatIsPlayable(int /*seat*/) { return true; }
    // An awaited step before the seat loop (after BeforeSeats).
    virtual engine::Routine BeforeSeatsAsync() { return NoSetUp(); }
    // An awaited step after the seat loop, before the level reports ready.
    virtual engine::Routine AfterSeatsAsync() { return NoSetUp(); }
    // Once, when play first runs: at the start countdown's event step, or at the resume's when
    // a pause cut it; never after the end.
    virtual void OnFirstPlay() {}
    // After a verdict that neither ended the match nor offered the skip.
    virtual void OnOpenVerdict() {}
    // A seat's result text.
    virtual std::string SeatResult(const TSeat& seat) {
        if (!seat.dead) return winnerString.GetLocalizedString();
        return TimeResult(seat.time);
    }

    // ---- Helpers for the games. ----

    // resultText with its "time" set to the duration as "mm:ss.ff".
    std::string TimeResult(float seconds) {
        return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "time",
                                                                        engine::FormatDuration(seconds));
    }
    UI::Screens::ScreenGame* Screen() const { return GetScreenGame(); }
    static void ShowControls(TSeat& seat, float delay) {
        auto tween = UI::Screens::Screen::TransitionShow(seat.data.joystickTransition);
        if (delay > 0) tween.SetDelay(delay);
        tween.Play();
    }
    static void HideControls(TSeat& seat) { UI::Screens::Screen::TransitionHide(seat.data.joystickTransition).Play(); }
    // The frame's time of an out: every out of one frame books the time of the first.
    void BookOut(TSeat& seat) {
        const auto frame = engine::Time::frameCount();
        if (_outFrame != frame) {
            _outFrame = frame;
            _outTime = _timer;
        }
        seat.dead = true;
        seat.time = _outTime;
    }
    // The end and skip test, once at the end of this frame.
    void AskVerdict() {
        if (_verdictAsked || _state == MatchState::Ended) return;
        _verdictAsked = true;
        StartRoutine(VerdictAtEndOfFrame());
    }

    // ---- The lifecycle's transitions; each returns false where its guard refuses. ----

    bool BeginSetUp() {
        if (_state != MatchState::Created) return false;
        _state = MatchState::SettingUp;
        _isReady = false;
        return true;
    }
    bool BecomeReady() {
        if (_state != MatchState::SettingUp) return false;
        _state = MatchState::Ready;
        _isReady = true;
        return true;
    }
    bool BeginCountdown() {
        // A failed set-up never got ready; it starts only if the game asks to, once its set-up ran.
        const bool startsFailed = _state == MatchState::SettingUp && _setUpRan && !_setUpFailure.empty() &&
                                  StartsAfterFailedSetUp();
        if (_state != MatchState::Ready && !startsFailed) return false;
        _state = MatchState::CountingDown;
        return true;
    }
    // The countdown's event step, at the start and after a resume.
    bool BeginRunning() {
        if (_state != MatchState::CountingDown && _state != MatchState::Paused) return false;
        _state = MatchState::Running;
        _gamePaused = false;
        engine::Time::SetTimeScale(1);
        if (!_inBreak) ResumePlay();
        if (!_played && _gameStarted) {
            _played = true;
            OnFirstPlay();
        }
        return true;
    }
    // A pause in the countdown cuts it; one in the end delay holds the delay; before the
    // countdown there is nothing to pause.
    bool BePaused() {
        switch (_state) {
        case MatchState::CountingDown:
        case MatchState::Running:
        case MatchState::Paused:  // again during the resume countdown: the controls hide again
            _state = MatchState::Paused;
            break;
        case MatchState::Ended: break;
        default: return false;
        }
        for (auto& seat : _players) ShowControlsAtPause(seat, true);
        _gamePaused = true;
        engine::Time::SetTimeScale(0);
        return true;
    }
    // A resume shows the countdown; play goes on at its event step. After the end the time
    // runs again but the ticks stay stopped.
    bool Resume() {
        if (!_gamePaused) return false;
        if (_state == MatchState::Ended) {
            engine::Ref<ArenaLevel> self(this);
            CountDownThen([self] {
                if (!self) return;
                self->_gamePaused = false;
                engine::Time::SetTimeScale(1);
            });
            return true;
        }
        for (auto& seat : _players) ShowControlsAtPause(seat, false);
        CountDown();
        return true;
    }
    // A break inside the match (after a goal): play stops where it stands until RestartCountdown;
    // a pause and a resume during the break leave it stopped.
    bool BreakPlay() {
        if (_state != MatchState::Running && _state != MatchState::Paused) return false;
        _inBreak = true;
        _gameStarted = false;
        return true;
    }
    // From a break back to the countdown, whose end starts play again; never after the end, nor
    // while paused (the caller waits for the resume).
    bool RestartCountdown() {
        if (!_inBreak || _state != MatchState::Running) return false;
        _inBreak = false;
        _state = MatchState::CountingDown;
        return true;
    }
    bool InBreak() const { return _inBreak; }
    bool BeEnded() {
        if (_state == MatchState::Ended) return false;
        _state = MatchState::Ended;
        return true;
    }

    std::vector<TSeat> _players;
    float _timer = 0;

private:
    static engine::Routine NoSetUp() { co_return; }
    void CountDown() {
        engine::Ref<ArenaLevel> self(this);
        CountDownThen([self] {
            if (self) self->BeginRunning();
        });
    }
    // Headless levels without the in-game screen go on at once.
    void CountDownThen(std::function<void()> then) {
        if (auto* screen = Screen()) screen->ShowCounter(std::move(then));
        else then();
    }

    engine::Routine SetUpSeats() {
        BeforeSeats();
        co_await BeforeSeatsAsync();
        if (!_setUpFailure.empty() && !StartsAfterFailedSetUp()) co_return;
        for (auto& p : pawns)
            if (p) p->gameObject().SetActive(false);
        _players.clear();
        auto* screen = Screen();
        const auto seats = _game.players;
        for (int index = 0; index < int(seats.size()); ++index) {
            const auto& gp = seats[std::size_t(index)];
            PlayerData data;
            if (screen) {
                PlayerData* found = screen->DataOf(gp.player);
                if (!found) {
                    engine::Log::Warningf("{}: no in-game controls for the {} seat; it takes no part", id,
                                          General::Enums::PlayersName(gp.player));
                    continue;
                }
                data = *found;
            }
            data.player = gp.player;
            if (!SeatIsPlayable(index)) {
                engine::Log::Errorf("{}: the {} seat cannot play; it takes no part", id,
                                    General::Enums::PlayersName(gp.player));
                continue;
            }
            auto [seatPawn, bot] = SeatActors(gp, index);
            if (bot) SetUpBot(*bot, gp);
            engine::Ref<engine::GameObject> widget;
            if (auto* label = data.scores.Get()) widget = MakeSeatWidget(gp, label->transform().parent());
            engine::Ref<TPawn> pawn(seatPawn);
            if (pawn) {
                co_await SetUpPawn(*pawn, gp, data);
                if (pawn && CameraFollowsPawns())
                    if (auto* rig = Framework::CameraFollow::Instance()) rig->AddTarget(pawn->Body());
            }
            _players.emplace_back(gp.player, std::move(data), pawn.Get(), bot);
            _players.back().ai = gp.ai;
            _players.back().widget = widget;
        }
        AfterSeats();
        co_await AfterSeatsAsync();
        _setUpRan = true;
        if (_setUpFailure.empty()) BecomeReady();
    }

    engine::Routine VerdictAtEndOfFrame() {
        co_await engine::EndOfFrame();
        _verdictAsked = false;
        if (_state == MatchState::Ended) co_return;
        if (GameEnded()) EndGame(EndDelay);
        else if (CanSkip()) {
            if (auto* screen = Screen()) screen->ShowSkip();
        } else
            OnOpenVerdict();
    }

    MatchState _state = MatchState::Created;
    bool _verdictAsked = false;
    bool _played = false;  // OnFirstPlay ran
    bool _setUpRan = false;  // the seat set-up reached its end, failed or not
    bool _inBreak = false;   // play stopped between two countdowns of one match
    unsigned long long _outFrame = ~0ull;
    float _outTime = 0;
};

} // namespace Quorrel::Frolix::Games::Arena
