#pragma once
// The outcome every bot run of a steering score game must show: each result is a number, the
// seats rank by it, the largest first, ties shared (a lone seat, or all tied, ranks -1); one end
// and one hand-over; no error of the game's own; no coins when only bots played.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BotRun.h"

namespace steering {

// A result's number; false when the text is not one.
inline bool ScoreValue(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0;
}

// The seats' values in seat order.
inline std::vector<double> ExpectScoreOutcome(const Quorrel::Frolix::Testing::BotRun::Result& out, const std::string& level) {
    std::vector<double> values;
    EXPECT_TRUE(out.ended) << out.error;
    if (!out.ended) return values;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    // The game's own lines; the test atlas and sound bank lack what the screens ask for.
    for (const auto& line : out.errors) EXPECT_NE(line.rfind(level, 0), 0u) << line;
    bool botsOnly = true;
    for (const auto& p : out.game.players) {
        botsOnly = botsOnly && p.ai;
        double v = 0;
        EXPECT_TRUE(ScoreValue(p.result, v)) << "result '" << p.result << "'";
        values.push_back(v);
    }
    if (botsOnly) {
        EXPECT_EQ(out.coins, 0);
        EXPECT_EQ(out.pendingCoins, 0);
    }
    bool allTie = true;
    for (double a : values) allTie = allTie && a == values.front();
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::vector<double> larger;
        for (double v : values)
            if (v > values[i] && std::find(larger.begin(), larger.end(), v) == larger.end()) larger.push_back(v);
        EXPECT_EQ(out.game.players[i].rank, allTie ? -1 : int(larger.size())) << "value " << values[i];
    }
    return values;
}

} // namespace steering
