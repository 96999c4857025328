/*
 * Maps each match state to the text of its enumerator as a view of a string literal, which needs
 * no owner; a value outside the enumerators gives an empty view.
 */
#include "games/arena/ArenaLevel.h"

namespace Quorrel::Frolix::Games::Arena {

std::string_view MatchStateName(MatchState state) {
    switch (state) {
    case MatchState::Created: return "Created";
    case MatchState::SettingUp: return "SettingUp";
    case MatchState::Ready: return "Ready";
    case MatchState::CountingDown: return "CountingDown";
    case MatchState::Running: return "Running";
    case MatchState::Paused: return "Paused";
    case MatchState::Ended: return "Ended";
    }
    return "";
}

} // namespace Quorrel::Frolix::Games::Arena
