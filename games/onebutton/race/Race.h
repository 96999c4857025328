#pragma once
// The tapping race: every seat's runner on its own lane, the first over the line cheers, the
// match ends when the last runner has crossed it and the seats rank by their finish times.
// It never offers the skip: the people wait for the last bot.
#include <optional>
#include <vector>

#include "games/arena/ArenaLevel.h"
#include "games/onebutton/race/Racer.h"
#include "games/onebutton/race/RacerAI.h"
#include "games/onebutton/race/RaceTuning.h"

namespace Quorrel::Frolix::Games::Race {

using General::Enums::Players;

// A seat of the race; out of play (`dead`) means over the line.
struct RacePlayer : Arena::ArenaSeat<Racer, RacerAI> {
    using ArenaSeat::ArenaSeat;
    bool HasFinished() const { return dead; }
    double Score() const override { return time; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class Race : public Arena::ArenaLevel<RacePlayer> {
public:
    // Designer-set.
    RaceRatio ratio;
    std::vector<RangeTime> ranges;  // one row per difficulty

    // A runner reached the line; `first` tells whether it is the first of the match. A runner
    // that has finished already is ignored, so its time stands.
    void Finished(Players player, bool& first);

    // The row of a difficulty: the first that matches, else the Medium row with a logged error
    // (a bot without a row would never tap and the race would never end), else a built-in one.
    RangeTime RangeFor(Difficult difficult) const;
    static constexpr RangeTime FallbackRange{Difficult::Medium, 0.2f, 0.35f};

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}

protected:
    void BuildArena() override;
    void SetUpBot(RacerAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Racer& racer, const Game::Player& seat, const Arena::PlayerData& data) override;
    bool CameraFollowsPawns() const override { return true; }
    void ShowControlsAtStart(RacePlayer& seat) override {
        if (!seat.BotActive() && !seat.dead) ShowControls(seat, 0);
    }
    bool GuardsRepeatedOut() const override { return true; }
    std::string SeatResult(const RacePlayer& seat) override { return TimeResult(seat.time); }

private:
    RangeTime _botRange = FallbackRange;
};

} // namespace Quorrel::Frolix::Games::Race
