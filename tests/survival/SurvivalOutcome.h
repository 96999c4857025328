#pragma once
// The outcome every bot run of a survival game must show: the seats still in share the top rank,
// the others rank by their value (time or score), larger first, ties shared; each result is the
// winner text, a time "mm:ss.ff" or a whole number; one end and one hand-over; no coins when
// only bots played.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Difficult.h"
#include "engine/base/Jobs.h"
#include "core/level/Level.h"
#include "tests/support/BotRun.h"
#include "ui/game/ScreenGame.h"

namespace survival {

// A row of a bot-run table: this many bots at this strength; its test name "<bots>Bots<strength>".
struct BotRow {
    int bots;
    Quorrel::Frolix::General::Enums::Difficult difficulty;
};
inline std::string BotRowName(const ::testing::TestParamInfo<BotRow>& info) {
    return std::to_string(info.param.bots) + "Bots" +
           std::string(Quorrel::Frolix::General::Enums::DifficultLabel(info.param.difficulty));
}

// A seed replays the same run whether the game's background work runs inline or on the workers
// (`setInline` switches it; `wasInline` is restored after).
template <class SetInline>
void ExpectReplayInlineAndOnWorkers(const Quorrel::Frolix::Testing::BotRun::Request& request, bool wasInline,
                                    SetInline setInline) {
    std::vector<std::string> summaries;
    for (bool inlineWork : {true, true, false, false}) {
        setInline(inlineWork);
        const auto out = Quorrel::Frolix::Testing::BotRun::Play(request);
        setInline(wasInline);
        ASSERT_TRUE(out.ended) << out.error;
        summaries.push_back(out.Summary());
    }
    for (const auto& s : summaries) EXPECT_EQ(s, summaries.front());
}

// The same with the job system: every job at once on the main thread, or every job on a worker,
// small ones too; the caller's mode is put back.
inline void ExpectJobsReplayInlineAndOnWorkers(const Quorrel::Frolix::Testing::BotRun::Request& request) {
    const engine::JobMode was = engine::Jobs::Mode();
    ExpectReplayInlineAndOnWorkers(request, true, [](bool on) {
        engine::Jobs::SetMode(on ? engine::JobMode::Inline : engine::JobMode::Workers);
    });
    engine::Jobs::SetMode(was);
}

// A result text's value: "mm:ss.ff" as seconds, or a whole number; false when it is neither.
inline bool ResultValue(const std::string& text, double& value) {
    int minutes = 0, seconds = 0, hundredths = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2d:%2d.%2d%c", &minutes, &seconds, &hundredths, &tail) == 3 && text.size() == 8) {
        value = minutes * 60 + seconds + hundredths / 100.0;
        return true;
    }
    long whole = 0;
    if (std::sscanf(text.c_str(), "%ld%c", &whole, &tail) == 1) {
        value = double(whole);
        return true;
    }
    return false;
}

// A bot run of a survival game to its own end, capped at 600 s.
inline Quorrel::Frolix::Testing::BotRun::Request SurvivalRow(const char* level, int bots,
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

// A seed replays the same run, with one bot and with four.
inline void ExpectReplayBySeed(const char* level, std::uint32_t seed) {
    using Quorrel::Frolix::Testing::BotRun;
    for (int bots : {1, 4}) {
        const auto request = SurvivalRow(level, bots, Quorrel::Frolix::General::Enums::Difficult::Hard, seed);
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
    }
}

// Every row, one to four bots at each difficulty, on the seed seedStep x bots + difficulty;
// `check(out, bots)` looks at each run.
template <class Check>
void ForEveryRow(const char* level, std::uint32_t seedStep, Check&& check) {
    using Quorrel::Frolix::General::Enums::Difficult;
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            const std::uint32_t seed = seedStep * std::uint32_t(bots) + std::uint32_t(difficulty);
            check(Quorrel::Frolix::Testing::BotRun::Play(SurvivalRow(level, bots, difficulty, seed)), bots);
        }
}

// A person's finger on a seat's joystick, through the events the joystick raises: down at `from`
// (seconds since the match started), a drag along `direction` every frame until `to`, then up.
struct ScriptedDrag {
    Quorrel::Frolix::General::Enums::Players colour;
    double from = 0, to = 0;
    engine::Vec2 direction{1, 0};
    bool down = false, up = false;

    void operator()(double t) {
        auto* level = Quorrel::Frolix::Games::Level::Existing();
        auto* screen = level ? level->GetScreenGame() : nullptr;
        auto* data = screen ? screen->DataOf(colour) : nullptr;
        if (!data || !data->joystick || up || t < from) return;
        if (!down) {
            down = true;
            data->joystick->OnDownEvent.Invoke();
        }
        if (t < to) data->joystick->OnDragEvent.Invoke(direction);
        else {
            up = true;
            data->joystick->OnUpEvent.Invoke();
        }
    }
};

inline void ExpectSurvivalOutcome(const Quorrel::Frolix::Testing::BotRun::Result& out, const std::string& winnerText) {
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    struct Row {
        bool in;
        double value;
        int rank;
    };
    std::vector<Row> rows;
    bool botsOnly = true;
    for (const auto& p : out.game.players) {
        botsOnly = botsOnly && p.ai;
        Row row{p.result == winnerText, 0, p.rank};
        if (!row.in) {
            EXPECT_TRUE(ResultValue(p.result, row.value)) << "result '" << p.result << "'";
        }
        rows.push_back(row);
    }
    if (botsOnly) {
        EXPECT_EQ(out.coins, 0);
        EXPECT_EQ(out.pendingCoins, 0);
    }
    // The expected rank: how many groups rank above; every seat tied ranks -1.
    const auto better = [](const Row& a, const Row& b) {
        if (a.in != b.in) return a.in;
        return !a.in && a.value > b.value + 0.005;
    };
    bool allTie = true;
    for (const auto& a : rows)
        for (const auto& b : rows) allTie = allTie && !better(a, b);
    for (const auto& row : rows) {
        std::vector<const Row*> above;
        for (const auto& other : rows)
            if (better(other, row) &&
                std::none_of(above.begin(), above.end(), [&](const Row* seen) { return !better(*seen, other) && !better(other, *seen); }))
                above.push_back(&other);
        EXPECT_EQ(row.rank, allTie ? -1 : int(above.size())) << "value " << row.value << (row.in ? " (in)" : "");
    }
}

} // namespace survival
