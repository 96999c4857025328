#pragma once
// The race form of the survival frame, for the steering games: a seat leaves play by finishing
// instead of going out, and the seats rank by their finish times, the smallest first. A seat
// that has finished ignores a second finish, so its time stands; after the end nothing is
// booked; the end and skip test runs once, at the end of the frame of a finish. Each game
// states its own end, skip and ranking rules.
#include <optional>
#include <string>

#include "games/survival/SurvivalLevel.h"

namespace Quorrel::Frolix::Games::Survival {

// What a racer tells its level when it reaches the finish.
class SeatFinishes {
public:
    virtual ~SeatFinishes() = default;
    // `first`: no seat had finished before.
    virtual void Finished(Players player, bool& first) = 0;
};

// A race seat: `time` is the finish time (or what the skip gave it); it counts as out of play
// for the frame once finished.
template <class TPawn, class TBot>
struct RaceSeat : Arena::ArenaSeat<TPawn, TBot> {
    using Arena::ArenaSeat<TPawn, TBot>::ArenaSeat;
    bool finished = false;
    double Score() const override { return this->time; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

template <class TSeat, class TPawn = typename TSeat::PawnType, class TBot = typename TSeat::BotType>
class RaceLevel : public SurvivalLevel<TSeat, TPawn, TBot>, public SeatFinishes {
public:
    // A seat reached the finish; `first` tells whether no seat had finished before.
    void Finished(Players player, bool& first) override {
        first = false;
        if (this->State() == Arena::MatchState::Ended) return;
        TSeat* seat = this->FindSeat(player);
        if (seat && seat->finished) return;
        first = SeatsUnfinished() == int(this->_players.size());
        if (seat) {
            this->BookOut(*seat);
            seat->finished = true;
            if (TBot* bot = seat->Bot(); bot && bot->isActive) bot->isActive = false;
            else this->HideControls(*seat);
        }
        this->AskVerdict();
    }

    int SeatsUnfinished() const {
        int left = 0;
        for (const auto& seat : this->_players) left += !seat.finished;
        return left;
    }

protected:
    // Every seat's result is its time as "mm:ss.ff".
    std::string SeatResult(const TSeat& seat) override { return this->TimeResult(seat.time); }
};

} // namespace Quorrel::Frolix::Games::Survival
