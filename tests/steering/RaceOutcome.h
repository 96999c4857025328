#pragma once
// The outcome every bot run of a steering race must show: every seat has a time "mm:ss.ff", the
// seats rank by it, the smallest first, ties shared (a lone seat, or all tied, ranks -1); one end
// and one hand-over; no coins when only bots played. Beside it, the races' shared test pieces.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/support/BotRun.h"
#include "tests/survival/SurvivalOutcome.h"

namespace steering {

// The seconds of a result "mm:ss.ff"; -1 for another text.
inline double ResultSeconds(const std::string& text) {
    double t = -1;
    survival::ResultValue(text, t);
    return t;
}

// A bot-run fixture that gathers the error lines of the game's own (those starting with
// `prefix`); the test atlas lacks pictures the results screen asks for.
class RaceRunTest : public Quorrel::Frolix::Testing::BotRunTest {
protected:
    explicit RaceRunTest(std::string prefix) : _prefix(std::move(prefix)) {}
    void SetUp() override {
        BotRunTest::SetUp();
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error && line.starts_with(_prefix)) _errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        BotRunTest::TearDown();
    }
    std::vector<std::string> _errors;

private:
    std::string _prefix;
    int _sink = 0;
};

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
