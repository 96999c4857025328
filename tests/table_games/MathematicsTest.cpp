#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/mathematics/Mathematics.h"
#include "platform/native/VibrationPlugin.h"
#include "tests/support/BotRun.h"

namespace {

using namespace Quorrel::Frolix;
using Games::Mathematics::Mathematics;
using Games::Mathematics::PinPad;
using Games::Mathematics::ProblemInfo;
using Testing::BotRun;
using Testing::BotRunTest;
using General::Enums::Difficult;
using General::Enums::Players;

Mathematics* Running() { return dynamic_cast<Mathematics*>(Games::Level::Existing()); }

// The problem now open for presses, or null while one is being prepared.
const ProblemInfo* Open(Mathematics* m) {
    if (!m || m->IsRefreshing() || m->Round() < 0) return nullptr;
    return &m->GameProblems()[std::size_t(m->Round())];
}

std::string WrongAnswer(const ProblemInfo& info) {
    for (const auto& a : info.problem.Answers)
        if (a != info.problem.Correct) return a;
    return {};
}

PinPad* PadOf(Mathematics* m, Players colour) {
    auto* seat = m->SeatOf(colour);
    return seat ? seat->station.Get() : nullptr;
}

int ScoreOf(Mathematics* m, Players colour) {
    auto* seat = m->SeatOf(colour);
    return seat ? seat->score : -1;
}

// The world centre of the pad's button that shows the answer.
std::optional<engine::Vec2> ButtonAt(PinPad* pad, const std::string& answer) {
    for (auto& b : pad->buttons)
        if (b && b->Answer() == answer) {
            const auto p = b->transform().position();
            return engine::Vec2{p.x, p.y};
        }
    return std::nullopt;
}

// The problems won, read back from a result text.
int WonIn(const std::string& result) {
    const auto digits = result.find_first_of("0123456789");
    return digits == std::string::npos ? -1 : std::stoi(result.substr(digits));
}

BotRun::Request Request(int bots, Difficult difficulty, std::uint32_t seed) {
    BotRun::Request r;
    r.level = "Mathematics";
    r.bots = bots;
    r.difficulty = difficulty;
    r.seed = seed;
    return r;
}

class MathematicsTest : public BotRunTest {};

// --- Headless runs of bots. ---

struct RunCase {
    Difficult difficulty;
    int bots;
    std::uint32_t seed;
};

class MathematicsBotsTest : public BotRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MathematicsBotsTest, BotsPlayToTheirOwnEndRankedByProblemsWon) {
    const RunCase c = GetParam();
    auto request = Request(c.bots, c.difficulty, c.seed);
    std::vector<std::string> questions;
    std::size_t seen = 0;
    int winCount = -1;
    request.onFrame = [&](double) {
        auto* m = Running();
        if (!m) return;
        winCount = m->problemWinCount;
        for (; seen < m->GameProblems().size(); ++seen) questions.push_back(m->GameProblems()[seen].problem.Question);
    };
    request.maxSeconds = 400;
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    RecordProperty("simSeconds", std::to_string(out.simSeconds));
    RecordProperty("problems", std::to_string(questions.size()));
    RecordProperty("summary", out.Summary());
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.skipOffers, 0);  // the game is never skipped
    EXPECT_EQ(out.coins, 0);       // only bots played
    EXPECT_EQ(out.pendingCoins, 0);
    // Four easy bots, the slowest table, end within about five minutes; the others sooner.
    EXPECT_LT(out.simSeconds, c.difficulty == Difficult::Easy ? 330 : 240);
    ASSERT_EQ(out.game.players.size(), std::size_t(c.bots));

    // The win count ends the game; ranks follow the problems won, equal counts sharing one.
    ASSERT_GT(winCount, 0);
    int winners = 0;
    for (const auto& p : out.game.players) {
        const int won = WonIn(p.result);
        ASSERT_GE(won, 0) << p.result;
        if (p.rank == 0) {
            EXPECT_EQ(won, winCount);
            ++winners;
        } else {
            EXPECT_LT(won, winCount);
        }
        for (const auto& q : out.game.players) {
            const int other = WonIn(q.result);
            if (won > other) {
                EXPECT_LT(p.rank, q.rank);
            }
            if (won == other) {
                EXPECT_EQ(p.rank, q.rank);
            }
        }
    }
    EXPECT_EQ(winners, 1);

    ASSERT_FALSE(questions.empty());
    bool harder = false;
    for (const auto& q : questions) {
        const bool plain = q.find(" + ") != std::string::npos || q.find(" - ") != std::string::npos;
        if (c.difficulty == Difficult::Easy) {
            EXPECT_TRUE(plain) << q;
        }
        harder = harder || !plain;
    }
    if (c.difficulty == Difficult::Hard) {
        EXPECT_TRUE(harder) << "hard games draw products and quotients too";
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, MathematicsBotsTest,
                         ::testing::Values(RunCase{Difficult::Easy, 4, 1}, RunCase{Difficult::Easy, 2, 2},
                                           RunCase{Difficult::Medium, 3, 1}, RunCase{Difficult::Medium, 4, 3},
                                           RunCase{Difficult::Hard, 2, 1}, RunCase{Difficult::Hard, 4, 2}));

TEST_F(MathematicsTest, TheSameSeedPlaysTheSameGame) {
    const auto request = Request(4, Difficult::Hard, 5);
    const auto first = BotRun::Play(request);
    ASSERT_TRUE(first.ended) << first.error;
    const auto second = BotRun::Play(request);
    EXPECT_EQ(first.Summary(), second.Summary());
}

// --- People's presses, scripted problem by problem. ---

TEST_F(MathematicsTest, PressOutcomesScoreOnlyTheFirstRightAnswerAndLightTheirPads) {
    auto request = Request(0, Difficult::Medium, 4);
    request.people = {Players::Blue, Players::Green};
    request.maxSeconds = 300;

    struct Seen {
        int blue = -1, green = -1;
        int tries = -1;
        bool completed = false;
        int winner = -2;
    };
    std::map<int, Seen> seen;
    std::map<int, double> opened;  // round -> when its answers appeared
    int handled = -1;
    std::optional<double> checkLightsAt;
    engine::Color blueLight{}, greenLight{}, good{}, normal{};
    double tick = 0;
    double lastPress = 0;

    request.onFrame = [&](double t) {
        auto* m = Running();
        if (!m) return;
        tick = m->screenInfo.tickTime;
        good = m->goodColor;
        normal = m->normalColor;
        if (checkLightsAt && t >= *checkLightsAt) {
            checkLightsAt.reset();
            blueLight = PadOf(m, Players::Blue)->lightDi->color;
            greenLight = PadOf(m, Players::Green)->lightDi->color;
        }
        const ProblemInfo* info = Open(m);
        if (!info || m->Round() == handled) return;
        handled = m->Round();
        opened[handled] = t;
        const std::string right = info->problem.Correct, wrong = WrongAnswer(*info);
        auto* blue = PadOf(m, Players::Blue);
        auto* green = PadOf(m, Players::Green);
        switch (handled) {
        case 0:  // both wrong: nobody scores, the problem closes on the second press
            blue->ClickButton(wrong);
            green->ClickButton(wrong);
            break;
        case 1:  // both right in one frame: the first scores, the second is late
            blue->ClickButton(right);
            green->ClickButton(right);
            checkLightsAt = t + 1.5;  // inside the 1 s hold that ends the light sequence
            break;
        case 2:  // a wrong press does not close the problem; a later right one wins it
            blue->ClickButton(wrong);
            green->ClickButton(right);
            break;
        case 3:  // a pad takes one press per problem
            green->ClickButton(wrong);
            green->ClickButton(right);
            blue->ClickButton(right);
            break;
        default:
            blue->ClickButton(right);
            break;
        }
        lastPress = t;
        Seen s;
        s.blue = ScoreOf(m, Players::Blue);
        s.green = ScoreOf(m, Players::Green);
        s.tries = info->Tries;
        s.completed = info->Completed;
        s.winner = info->Winner;
        seen[handled] = s;
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;

    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].blue, 0);
    EXPECT_EQ(seen[0].green, 0);
    EXPECT_TRUE(seen[0].completed);
    EXPECT_EQ(seen[0].winner, -1);
    EXPECT_EQ(seen[0].tries, 2);

    EXPECT_EQ(seen[1].blue, 1);
    EXPECT_EQ(seen[1].green, 0);
    EXPECT_EQ(seen[1].winner, int(Players::Blue));
    EXPECT_EQ(seen[1].tries, 2);

    EXPECT_EQ(seen[2].blue, 1);
    EXPECT_EQ(seen[2].green, 1);
    EXPECT_EQ(seen[2].winner, int(Players::Green));

    EXPECT_EQ(seen[3].green, 1);  // its wrong press locked the pad
    EXPECT_EQ(seen[3].blue, 2);
    EXPECT_EQ(seen[3].tries, 2);
    EXPECT_EQ(seen[3].winner, int(Players::Blue));

    // The next problem waits for the closing light (2.1 s) and the countdown.
    ASSERT_TRUE(opened.count(1));
    EXPECT_GE(opened[1] - opened[0], 2.1 + 3 * tick);

    EXPECT_EQ(blueLight, good);
    EXPECT_EQ(greenLight, normal);

    // Blue won three, Green one: a person first among two seats earns the prize.
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_EQ(out.RankOf(Players::Green), 1);
    EXPECT_EQ(WonIn(out.game.FindPlayer(Players::Blue)->result), 3);
    EXPECT_EQ(WonIn(out.game.FindPlayer(Players::Green)->result), 1);
    EXPECT_EQ(out.coins, 25);
    // The winning press's light runs 2.1 s, then the results follow after the 1 s end delay.
    EXPECT_NEAR(out.simSeconds - lastPress, 2.1 + 1, 0.1);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
}

TEST_F(MathematicsTest, TouchesReachOnlyAPersonsButtonsOfAnOpenProblem) {
    auto request = Request(1, Difficult::Easy, 8);
    request.people = {Players::Blue};
    struct Checks {
        bool touchedEarly = false;
        int triesAtOpen = -1;      // after a touch on the buttons before the answers were shown
        int triesAfterOthers = -1; // after touches on empty space and on the bot's pad
        int triesAfterTap = -1;    // after a finger on the screen over the right answer
        int scoreAfterTap = -1;
        std::size_t buzzEarly = 0, buzzOthers = 0, buzzTap = 0;  // vibrations of each step
    } checks;
    const auto buzzes = [] {
        auto vib = platform::VibrationPlugin::Registered();
        const std::size_t n = vib ? vib->Calls().size() : 0;
        if (vib) vib->ClearCalls();
        return n;
    };
    int handled = -1;
    std::optional<double> tapAt;
    request.onFrame = [&](double t) {
        auto* m = Running();
        if (!m) return;
        auto* blue = PadOf(m, Players::Blue);
        if (!checks.touchedEarly && m->Round() < 0 && blue) {
            checks.touchedEarly = true;
            buzzes();
            const auto p = blue->buttons[0]->transform().position();
            m->Touch({p.x, p.y});
            checks.buzzEarly = buzzes();
        }
        if (tapAt && t >= *tapAt) {
            tapAt.reset();
            checks.triesAfterTap = m->GameProblems()[0].Tries;
            checks.scoreAfterTap = ScoreOf(m, Players::Blue);
            checks.buzzTap = buzzes();
        }
        const ProblemInfo* info = Open(m);
        if (!info || m->Round() == handled) return;
        handled = m->Round();
        if (handled == 0) {
            checks.triesAtOpen = info->Tries;
            buzzes();
            m->Touch({0, 0});  // the centre display has no collider
            if (const auto botAt = ButtonAt(PadOf(m, Players::Green), info->problem.Correct)) m->Touch(*botAt);
            checks.triesAfterOthers = info->Tries;
            checks.buzzOthers = buzzes();
            // A finger through the in-game screen's panel, at the button's place on the screen.
            const auto at = ButtonAt(blue, info->problem.Correct);
            if (auto* camera = engine::Camera::main(); at && camera) {
                engine::Input::Tap(camera->WorldToScreenPoint(*at), 3);
                tapAt = t + 0.2;
            }
            return;
        }
        if (auto at = ButtonAt(blue, info->problem.Correct)) m->Touch(*at);
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_TRUE(checks.touchedEarly);
    EXPECT_EQ(checks.triesAtOpen, 0);
    EXPECT_EQ(checks.triesAfterOthers, 0);
    EXPECT_EQ(checks.triesAfterTap, 1);
    EXPECT_EQ(checks.scoreAfterTap, 1);  // the easy bot waits at least ten seconds
    // An idle button buzzes once (the touch), an accepted press twice (touch and pad); touches
    // on nothing or on a bot's pad not at all.
    EXPECT_EQ(checks.buzzEarly, 1u);
    EXPECT_EQ(checks.buzzOthers, 0u);
    EXPECT_EQ(checks.buzzTap, 2u);
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_EQ(WonIn(out.game.FindPlayer(Players::Blue)->result), 3);
}

TEST_F(MathematicsTest, AnEasyBotWaitsForAPersonBeforeItsAnswerDelay) {
    auto request = Request(1, Difficult::Easy, 11);
    request.people = {Players::Blue};
    request.maxSeconds = 500;
    std::map<int, double> opened, botPressed;
    int handled = -1;
    std::optional<double> personAt;
    request.onFrame = [&](double t) {
        auto* m = Running();
        if (!m) return;
        if (handled >= 0 && !botPressed.count(handled)) {
            const auto& info = m->GameProblems()[std::size_t(handled)];
            const int expected = handled == 0 ? 0 : 1;  // from round 1 the person presses first
            if (info.Tries > expected) botPressed[handled] = t;
        }
        if (personAt && t >= *personAt && handled >= 0) {
            personAt.reset();
            const auto& info = m->GameProblems()[std::size_t(handled)];
            // Wrong until round 3, so the bot's press is not cut short by a win; then right.
            PadOf(m, Players::Blue)->ClickButton(handled < 3 ? WrongAnswer(info) : info.problem.Correct);
        }
        const ProblemInfo* info = Open(m);
        if (!info || m->Round() == handled) return;
        handled = m->Round();
        opened[handled] = t;
        // Round 0: the person presses only after the bot; later rounds one second in.
        personAt = handled == 0 ? t + 26 : t + 1;
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_TRUE(botPressed.count(0));
    // Never before its longest wait (5 s at least) and its delay (5 s at least) have run.
    EXPECT_GE(botPressed[0] - opened[0], 10 - 0.05);
    EXPECT_LE(botPressed[0] - opened[0], 25 + 0.05);
    for (int round = 1; round < 3; ++round) {
        ASSERT_TRUE(botPressed.count(round)) << round;
        // A person's press ends the wait; the delay of 5 to 10 s counts from it.
        EXPECT_GE(botPressed[round] - opened[round], 1 + 5 - 0.05) << round;
        EXPECT_LE(botPressed[round] - opened[round], 1 + 10 + 0.05) << round;
    }
}

TEST_F(MathematicsTest, APauseHoldsTheBotsAndTheProblemTimers) {
    auto request = Request(2, Difficult::Hard, 6);
    bool paused = false, resumed = false;
    int triesAtPause = -1, triesAtResume = -1, roundAtPause = -1, roundAtResume = -1;
    bool panelOffWhilePaused = false, panelBackOn = false;
    request.onFrame = [&](double t) {
        auto* m = Running();
        if (!m) return;
        auto* screen = m->GetScreenGame();
        if (!paused && Open(m)) {
            paused = true;
            roundAtPause = m->Round();
            triesAtPause = m->GameProblems()[std::size_t(roundAtPause)].Tries;
            screen->Pause(true);
            return;
        }
        if (paused && !resumed) {
            panelOffWhilePaused = !m->Panel()->IsInputOn();
            if (t >= 40) {
                roundAtResume = m->Round();
                triesAtResume = m->GameProblems()[std::size_t(roundAtPause)].Tries;
                screen->Pause(false);
                resumed = true;
                panelBackOn = m->Panel()->IsInputOn();
            }
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_TRUE(resumed);
    EXPECT_EQ(roundAtResume, roundAtPause);
    EXPECT_EQ(triesAtResume, triesAtPause);
    EXPECT_TRUE(panelOffWhilePaused);
    EXPECT_TRUE(panelBackOn);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
}

} // namespace
