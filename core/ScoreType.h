#pragma once

namespace Quorrel::Frolix::General::Common {

// What a leaderboard score increase is for.
enum class ScoreType : int { Win = 0, Character = 1, Tournament = 2, Puzzle = 3 };

// Points that the score type adds; any other value adds 1.
constexpr int ScorePoints(ScoreType type) {
    switch (type) {
    case ScoreType::Win: return 25;
    case ScoreType::Character: return 250;
    case ScoreType::Tournament: return 50;
    case ScoreType::Puzzle: return 100;
    }
    return 1;
}

} // namespace Quorrel::Frolix::General::Common
