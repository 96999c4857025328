#pragma once
// The seat frame of the survival and steering games, on the arena template: the last seats
// standing win. One survivor among several may play on or skip; the match ends when no seat is
// left in. A seat that goes out shows a pooled death effect where its actor stood.
//
// Time games rank the seats that are out by the time they went out (the arena seat); score
// games by an integer score (ScoreSeat), with the leader variant of the skip where the game
// asks for it: the survivor may skip only once he holds the top score.
#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "core/Pool.h"
#include "core/TimedEffect.h"
#include "engine/core/Routine.h"
#include "games/arena/ArenaLevel.h"

namespace Quorrel::Frolix::Games::Survival {

using General::Enums::Players;
using Arena::PlayerData;

// Waits `seconds` of game time counted frame by frame from zero, so a seed replays the same
// frames whenever the match began; a pause holds it. The sum of the frame times may fall short
// of a whole count of frames by a rounding error, which does not cost a frame more.
inline engine::Routine WaitPlay(float seconds) {
    float elapsed = 0;
    while (elapsed + 1e-4f < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

// What a walker tells its level when it goes out.
class SeatOuts {
public:
    virtual ~SeatOuts() = default;
    virtual void ActorOut(Players player) = 0;
};

// The seat record of the score games: ranks by its integer score once out.
template <class TPawn, class TBot>
struct ScoreSeat : Arena::ArenaSeat<TPawn, TBot> {
    using Arena::ArenaSeat<TPawn, TBot>::ArenaSeat;
    int score = 0;
    std::optional<double> SubScore() const override { return score; }
};

template <class TSeat>
concept ScoredSeat = requires(TSeat& seat) { seat.score; };

template <class TSeat, class TPawn = typename TSeat::PawnType, class TBot = typename TSeat::BotType>
class SurvivalLevel : public Arena::ArenaLevel<TSeat, TPawn, TBot>, public SeatOuts {
    using Base = Arena::ArenaLevel<TSeat, TPawn, TBot>;

public:
    static constexpr bool Scored = ScoredSeat<TSeat>;
    // The score of a seat still in at the end: above every score a seat can reach.
    static constexpr int SurvivorScore = INT_MAX;
    // WaitWinner's period, seconds of game time.
    static constexpr float LeaderCheckPeriod = 1;

    // Designer-set: the death effect's template, the effects made at start and their parent.
    std::function<engine::GameObject*(engine::Transform*)> diePrefab;
    int dieCount = 1;
    engine::Ref<engine::Transform> dieParent;

    // A free death effect, or a new one.
    General::Common::TimedEffect* GetDie() { return _dies.Get(); }
    const General::Common::Pool<General::Common::TimedEffect>& Dies() const { return _dies; }

    void ActorOut(Players player) override { this->Dead(player); }

    int SeatsIn() const {
        int in = 0;
        for (const auto& seat : this->_players) in += !seat.dead;
        return in;
    }

    // Ends once every seat is out; one survivor plays on.
    bool GameEnded() override { return this->_gameStarted && SeatsIn() == 0; }

    // The skip: one seat left among several (leader variant: and he holds the top score, ties
    // counted), else only bots left. Never when every seat is a bot's by the settings.
    bool CanSkip() override {
        if (General::Common::SaveManager::Settings().AllAIs) return false;
        if (LastSeatStanding()) return true;
        return Base::CanSkip();
    }

    void SkipGame() override {
        if (!this->CanEnd()) return;
        OnSkip();
        if (!LastSeatStanding())
            for (auto& seat : this->_players)
                if (!seat.dead) {
                    seat.dead = true;
                    const double bonus = SkipBonus(seat);
                    if constexpr (Scored) seat.score = int(bonus);
                    else seat.time = float(bonus);
                }
        this->EndGame(Base::SkipEndDelay);
    }

    // The physics tick: the game's movers, then per seat the active bot and the actor.
    void FixedUpdate() override {
        if (this->_gamePaused || !this->_gameStarted) return;
        const float dt = engine::Time::fixedDeltaTime();
        StepMovers(dt);
        for (auto& seat : this->_players) this->StepSeatPhysics(seat, dt);
    }

protected:
    // ---- The game's parameters. ----

    // Whether the skip waits for the survivor to hold the top score (score games).
    virtual bool LeaderSkip() const { return false; }
    // The actor's score now (score games).
    virtual int ActorScore(const TSeat& /*seat*/) { return 0; }
    // The value of a seat still in when the people skip.
    virtual double SkipBonus(const TSeat& seat) {
        if constexpr (Scored) return ActorScore(seat);
        else return this->_timer + engine::Random::Range(0.f, Base::SkipSpread);
    }
    // The smart variable of the result text of a seat that is out (score games).
    virtual std::string ResultVariable() const { return "score"; }
    // Whether an out shows the death effect and hides the actor.
    virtual bool ShowsOutEffect(const TSeat& /*seat*/) { return true; }
    // The skip's own work before the end (stopping a hazard).
    virtual void OnSkip() {}
    // The game's movers of each physics step, before the seats.
    virtual void StepMovers(float /*dt*/) {}

    // ---- The frame's choices at the template's points. ----

    void BuildPools() override {
        auto make = diePrefab;
        _dies = General::Common::Pool<General::Common::TimedEffect>(
            General::Common::MakeFromTemplate<General::Common::TimedEffect>(std::move(make), dieParent));
        _dies.Fill(dieCount);
    }
    // The frame refuses a seat without its actor, and a bot's seat without its bot.
    bool SeatIsPlayable(int seat) override {
        const auto& players = this->_game.players;
        if (seat < 0 || seat >= int(players.size())) return false;
        const auto& gp = players[std::size_t(seat)];
        auto [pawn, bot] = this->SeatActors(gp, seat);
        return pawn && (bot || !gp.ai);
    }
    // The bots move each frame; the actors only in the physics step.
    void UpdateSeat(TSeat& seat, float dt) override {
        if (TBot* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
    }
    void StepSeatPhysics(TSeat& seat, float dt) override {
        if (TBot* bot = seat.Bot(); bot && bot->isActive) bot->OnFixedUpdate(dt);
        if (TPawn* pawn = seat.Pawn()) pawn->OnFixedUpdate(dt);
    }
    bool GuardsRepeatedOut() const override { return true; }
    void OnSeatOut(TSeat& seat, std::optional<Players> /*killer*/) override {
        if constexpr (Scored) seat.score = ActorScore(seat);
        if (!ShowsOutEffect(seat)) return;
        TPawn* pawn = seat.Pawn();
        if (!pawn) return;
        const auto at = pawn->Body()->position();
        if (auto* die = GetDie()) die->Show(at.x, at.y);
        pawn->gameObject().SetActive(false);
    }
    // The survivors' value (time games: the template's time bonus) and every bot off.
    void StopAtEnd() override {
        for (auto& seat : this->_players) {
            if constexpr (Scored)
                if (!seat.dead) seat.score = SurvivorScore;
            if (TBot* bot = seat.Bot()) bot->isActive = false;
        }
    }
    std::string SeatResult(const TSeat& seat) override {
        if (!seat.dead) return this->winnerString.GetLocalizedString();
        if constexpr (Scored)
            return General::Common::LocalizeExtension::GetLocalizedStringEx(this->resultText, ResultVariable(),
                                                                            seat.score);
        else return this->TimeResult(seat.time);
    }
    void OnOpenVerdict() override {
        if (LeaderSkip() && !_waitStarted && this->_players.size() >= 2 && SeatsIn() == 1) {
            _waitStarted = true;
            _waitingWinner = true;
            this->StartRoutine(WaitWinner());
        }
    }

    // Exactly one seat in among two or more (leader variant: holding the top score).
    bool LastSeatStanding() const {
        if (this->_players.size() < 2 || SeatsIn() != 1) return false;
        if constexpr (Scored) {
            if (!LeaderSkip()) return true;
            int top = INT_MIN;
            for (const auto& seat : this->_players) top = std::max(top, seat.score);
            for (const auto& seat : this->_players)
                if (!seat.dead) return seat.score >= top;
            return false;
        } else return true;
    }

    bool WaitingWinner() const { return _waitingWinner; }

private:
    // The survivor plays on until his score reaches the top; then the skip is offered.
    engine::Routine WaitWinner() {
        while (this->State() != Arena::MatchState::Ended) {
            co_await engine::Seconds(LeaderCheckPeriod);
            if (this->State() == Arena::MatchState::Ended) break;
            if (!this->_gameStarted || this->_gamePaused) continue;
            if constexpr (Scored)
                for (auto& seat : this->_players)
                    if (!seat.dead) seat.score = ActorScore(seat);
            if (CanSkip()) {
                if (auto* screen = this->Screen()) screen->ShowSkip();
                break;
            }
        }
        _waitingWinner = false;
    }

    General::Common::Pool<General::Common::TimedEffect> _dies;
    bool _waitStarted = false;    // WaitWinner runs once per match
    bool _waitingWinner = false;  // and is running now
};

} // namespace Quorrel::Frolix::Games::Survival
