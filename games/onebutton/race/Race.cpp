/*
 * Runs the match side of the race: it picks the bots' tap interval, hands the shared tuning to the
 * runners and books each finish. BuildArena has to run before SetUpBot, which passes on the
 * interval stored there; otherwise the bots get the fallback.
 */
#include "games/onebutton/race/Race.h"

#include "engine/base/Log.h"

namespace Quorrel::Frolix::Games::Race {

using General::Enums::DifficultLabel;

RangeTime Race::RangeFor(Difficult difficult) const {
    for (const auto& row : ranges)
        if (row.difficult == difficult) return row;
    for (const auto& row : ranges)
        if (row.difficult == Difficult::Medium) {
            engine::Log::Errorf("Race has no tap interval for {}; its bots use the Medium row", DifficultLabel(difficult));
            return row;
        }
    engine::Log::Errorf("Race has no tap interval for {} nor Medium; its bots tap every {} to {} s",
                        DifficultLabel(difficult), FallbackRange.min, FallbackRange.max);
    return FallbackRange;
}

void Race::BuildArena() { _botRange = RangeFor(General::Common::SaveManager::Settings().difficult); }

void Race::SetUpBot(RacerAI& bot, const Game::Player& seat) {
    bot.Init(_botRange);
    bot.isActive = seat.ai;
}

engine::Routine Race::SetUpPawn(Racer& racer, const Game::Player& seat, const Arena::PlayerData& data) {
    return racer.Init(seat.id, data.joystick, ratio);
}

bool Race::GameEnded() {
    for (const auto& seat : _players)
        if (!seat.dead) return false;
    return true;
}

void Race::Finished(Players player, bool& first) {
    first = false;
    if (State() == Arena::MatchState::Ended) return;
    RacePlayer* seat = FindSeat(player);
    // Leaves `first` false, so a second crossing neither books the seat again nor celebrates.
    if (seat && seat->dead) return;
    first = true;
    // Checked before this seat is booked out, so that only earlier finishers can deny it first
    // place.
    for (const auto& s : _players) first = first && !s.dead;
    if (seat) {
        BookOut(*seat);
        // An active bot stops tapping here; for other seats the controls are hidden instead.
        if (RacerAI* bot = seat->Bot(); bot && bot->isActive) bot->isActive = false;
        else HideControls(*seat);
    }
    AskVerdict();
}

} // namespace Quorrel::Frolix::Games::Race
