#pragma once
// The outcome every bot run of a steering race must show: every seat has a time "mm:ss.ff", the
// seats rank by it, the smallest first, ties shared (a lone seat, or all tied, ranks -1); one end
// and one hand-over; no coins when only bots played.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BotRun.h"
#include "tests/survival/SurvivalOutcome.h"

namespace steering {

// A bot run of a race on a fixed seed, capped at 600 s.
inline Quorrel::Frolix::Testing::BotRun::Request RaceRow(const char* level, int bots,
                                                          Quorrel::Frolix::General::Enums::Difficult difficulty,
                                                          std::uint32_t seed) {
    Quorrel::Frolix::Testing::BotRun::Request request;
    request.level = level;
    request.bots = bots;
    request.difficulty = difficulty;
    request.seed = seed;
    request.maxSeconds = 600;
    return request;
}

inline void ExpectRaceOutcome(const Quorrel::Frolix::Testing::BotRun::Result& out) {
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    bool botsOnly = true;
    std::vector<double> times;
    for (const auto& p : out.game.players) {
        botsOnly = botsOnly && p.ai;
        double t = 0;
        EXPECT_TRUE(survival::ResultValue(p.result, t) && p.result.size() == 8) << "result '" << p.result << "'";
        times.push_back(t);
    }
    if (botsOnly) {
        EXPECT_EQ(out.coins, 0);
        EXPECT_EQ(out.pendingCoins, 0);
    }
    bool allTie = true;
    for (double a : times)
        for (double b : times) allTie = allTie && std::abs(a - b) < 0.005;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // The rank: how many distinct smaller times there are.
        std::vector<double> smaller;
        for (double t : times)
            if (t < times[i] - 0.005) {
                bool seen = false;
                for (double s : smaller) seen = seen || std::abs(s - t) < 0.005;
                if (!seen) smaller.push_back(t);
            }
        EXPECT_EQ(out.game.players[i].rank, allTie ? -1 : int(smaller.size())) << "time " << times[i];
    }
}

} // namespace steering
