// Stacks played headless through the whole app: bots at each difficulty to the end (by the game's
// own rule, or by the skip that a miss offers), replays, a person's taps, the pause before the
// first turn and the bot's bounded wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "games/table/stacks/Stacks.h"
#include "tests/support/BotRun.h"
#include "ui/game/ScreenGame.h"

namespace {

using namespace Quorrel::Frolix;
using Games::Stacks::Block;
using Games::Stacks::Stacks;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;
using Testing::BotRunTest;

Stacks* Running() { return dynamic_cast<Stacks*>(Games::Level::Existing()); }

// The points read back from a result text.
int PointsIn(const std::string& result) {
    const auto digits = result.find_first_of("0123456789");
    return digits == std::string::npos ? -1 : std::atoi(result.c_str() + digits);
}

// Ranks follow the points: more is better, equal points share a rank.
void ExpectRanksFollowPoints(const BotRun::Result& out) {
    const auto& seats = out.game.players;
    bool allTied = true;
    for (const auto& p : seats) allTied = allTied && PointsIn(p.result) == PointsIn(seats.front().result);
    for (const auto& a : seats)
        for (const auto& b : seats) {
            const int pa = PointsIn(a.result), pb = PointsIn(b.result);
            ASSERT_GE(pa, 0) << a.result;
            if (allTied) {
                EXPECT_EQ(a.rank, -1);
            } else if (pa > pb) {
                EXPECT_LT(a.rank, b.rank) << out.Summary();
            } else if (pa == pb) {
                EXPECT_EQ(a.rank, b.rank) << out.Summary();
            }
        }
}

// The screen point (pixels, y down) inside a seat's part of the panel: its corner quarter.
engine::Vec2 SeatPoint(Players colour) {
    const engine::Vec2 size = engine::ui::Canvas::screenSize();
    const bool right = colour == Players::Blue || colour == Players::Pink;
    const bool bottom = colour == Players::Blue || colour == Players::Green;
    return {size.x * (right ? 0.8f : 0.2f), size.y * (bottom ? 0.8f : 0.2f)};
}

// Runs `fn` on the level once it has loaded, before the tap that starts play.
engine::Routine WhenReady(std::function<void(Stacks&)> fn) {
    auto ready = engine::Until([] {
        auto* s = Running();
        return s && s->IsReady();
    });
    co_await ready;
    if (auto* s = Running()) fn(*s);
}

std::function<void()> BeforeStart(std::function<void(Stacks&)> fn) {
    return [fn] { engine::StartRoutine(WhenReady(fn)); };
}

BotRun::Request Bots(int bots, Difficult difficulty, std::uint32_t seed) {
    BotRun::Request r;
    r.level = "Stacks";
    r.bots = bots;
    r.difficulty = difficulty;
    r.seed = seed;
    return r;
}

struct RunCase {
    int bots;
    Difficult difficulty;
    std::uint32_t seed;
};

std::string CaseName(const ::testing::TestParamInfo<RunCase>& info) {
    const char* names[] = {"", "Easy", "Medium", "Hard"};
    return std::to_string(info.param.bots) + names[int(info.param.difficulty)] + std::to_string(info.param.seed);
}

class StacksBots : public BotRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StacksBots, PlayToTheEndAndRankByPoints) {
    const RunCase& c = GetParam();
    BotRun::Request request = Bots(c.bots, c.difficulty, c.seed);
    // Hard bots hardly miss, and a miss is what offers the skip: their runs end through it.
    if (c.difficulty == Difficult::Hard) request.skipAfter = 5;
    int bonusTurns = 0, lastSeat = -1, lastScore = 0;
    int storeys = 0, maxDecor = 0, maxActiveBlocks = 0;
    request.onFrame = [&](double) {
        auto* s = Running();
        if (!s || !s->GameStarted() || s->Current() < 0) return;
        storeys = int(s->LastBlockPosition() - s->StartBlockPosition());
        maxDecor = std::max(maxDecor, s->MadeDecor());
        int active = 0;
        for (auto* child : s->blockParent->children()) active += child->gameObject().activeSelf() ? 1 : 0;
        maxActiveBlocks = std::max(maxActiveBlocks, active);
        // A seat that scored 2 and is still on turn got its bonus.
        const int score = s->Seat(s->Current()).score;
        if (s->Current() == lastSeat && score == lastScore + 2) ++bonusTurns;
        lastSeat = s->Current();
        lastScore = score;
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.coins, 0) << "only bots played";
    EXPECT_EQ(out.pendingCoins, 0);
    ASSERT_EQ(int(out.game.players.size()), c.bots);
    ExpectRanksFollowPoints(out);
    if (c.difficulty == Difficult::Hard) {
        EXPECT_LE(out.skipsPressed, 1);
    } else {
        EXPECT_EQ(out.skipsPressed, 0) << "ended by its own rule";
    }
    EXPECT_GT(bonusTurns, 0) << "some drop was perfect";
    EXPECT_LT(out.simSeconds, 400);
    // However tall the tower grows, the backdrop is reused and blocks out of view leave play at
    // the floor: what is live stays about one screen's worth.
    EXPECT_GT(storeys, 20);
    EXPECT_LE(maxDecor, 60);
    EXPECT_LE(maxActiveBlocks, 30);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StacksBots,
                         ::testing::Values(RunCase{2, Difficult::Easy, 1}, RunCase{4, Difficult::Easy, 2},
                                           RunCase{3, Difficult::Medium, 3}, RunCase{4, Difficult::Medium, 4},
                                           RunCase{2, Difficult::Hard, 5}, RunCase{4, Difficult::Hard, 6}),
                         CaseName);

TEST_F(BotRunTest, StacksReplaysTheSameSeed) {
    const BotRun::Request request = Bots(3, Difficult::Easy, 7);
    const auto first = BotRun::Play(request);
    const auto second = BotRun::Play(request);
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), second.Summary());
}

// Each turn's block is a new object; the first comes in from the right moving left, and each
// next one starts against the direction its forerunner had when it was dropped.
TEST_F(BotRunTest, StacksBlocksAlternateTheirSideAndAreNewObjects) {
    BotRun::Request request = Bots(2, Difficult::Medium, 11);
    request.maxSeconds = 20;
    std::vector<const Block*> blocks;
    std::vector<float> entries;
    std::vector<float> directionsIn;  // the direction each new block starts with
    engine::Vec2 lastDirection{1, 0};
    bool matched = true;
    request.onFrame = [&](double) {
        auto* s = Running();
        if (!s || !s->Active()) return;
        if (blocks.empty() || blocks.back() != s->Active()) {
            blocks.push_back(s->Active());
            entries.push_back(s->Active()->transform().position().x);
            directionsIn.push_back(s->LastDirection().x);
            if (s->LastDirection().x != -lastDirection.x) matched = false;
        }
        lastDirection = s->LastDirection();
    };
    BotRun::Play(request);
    ASSERT_GE(blocks.size(), 4u);
    EXPECT_EQ(directionsIn.front(), -1);
    EXPECT_GT(entries.front(), 0);
    EXPECT_TRUE(matched);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i] > 0, directionsIn[i] < 0) << i;
    for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_NE(blocks[i], blocks[i - 1]);
}

// A person taps in their corner: a block right over the tower six times (perfect: 2 points and
// the turn again each time), then while the block is still outside the view (out). The bot then
// plays alone, the skip is offered and pressed, and the person ranks first with the prize.
TEST_F(BotRunTest, StacksPersonsPerfectDropsKeepTheTurnAndWin) {
    BotRun::Request request = Bots(1, Difficult::Easy, 3);
    request.people = {Players::Blue};
    request.skipAfter = 0.5;
    int perfect = 0, ownTurnsAfter = 0;
    bool missed = false, tapped = false;
    const Block* beforeOtherCorner = nullptr;
    // The block that missed, the tower's top then, and the first block after it.
    const Block* missedBlock = nullptr;
    const Block* topAtMiss = nullptr;
    float missedY = 0;
    std::optional<float> nextY;
    const Block* nextTop = nullptr;
    request.onFrame = [&](double) {
        auto* s = Running();
        if (s && missedBlock && !nextY && s->Active() && s->Active() != missedBlock) {
            nextY = s->Active()->transform().position().y;
            nextTop = s->Previous();
        }
        if (!s || !s->GameStarted() || s->Current() != 0 || !s->Active() || !s->Previous()) return;
        if (tapped) {
            // The last tap's block was dropped and a new one is on its way.
            tapped = false;
            if (!missed) {
                ++perfect;
                EXPECT_EQ(s->Seat(0).score, 2 * perfect);
                ++ownTurnsAfter;
            }
        }
        const float x = s->Active()->transform().position().x;
        const float p = s->Previous()->Bounds.center().x;
        if (perfect < 6 && std::abs(x - p) < 0.08f) {
            engine::Input::Tap(SeatPoint(Players::Blue), 1);
            tapped = true;
        } else if (perfect == 6 && !missed && std::abs(x) > s->HalfWidth() + 2) {
            engine::Input::Tap(SeatPoint(Players::Blue), 1);
            missed = tapped = true;
            missedBlock = s->Active();
            missedY = missedBlock->transform().position().y;
            topAtMiss = s->Previous();
        }
        // A tap in another seat's corner does nothing.
        if (!beforeOtherCorner) {
            beforeOtherCorner = s->Active();
            engine::Input::Tap(SeatPoint(Players::Red), 2);
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(perfect, 6) << "the first block was dropped by the tap in another corner?";
    EXPECT_EQ(ownTurnsAfter, 6);
    EXPECT_TRUE(missed);
    // The miss left the tower as it was: the bot's block comes at the same height.
    ASSERT_TRUE(nextY);
    EXPECT_EQ(*nextY, missedY);
    EXPECT_EQ(nextTop, topAtMiss);
    EXPECT_EQ(out.skipsPressed, 1);
    EXPECT_EQ(out.RankOf(Players::Blue), 0) << out.Summary();
    EXPECT_EQ(PointsIn(out.game.FindPlayer(Players::Blue)->result), 12);
    EXPECT_GT(out.coins, 0) << "a person won with two seats playing";
    EXPECT_EQ(out.endRuns, 1);
}

// The skip ends the match at the next turn: every seat still in play gains 1 to 9 points, the
// seats that are out gain nothing, and the results follow 0.1 s later.
TEST_F(BotRunTest, StacksSkipAddsOneToNinePointsToSeatsInPlay) {
    BotRun::Request request = Bots(4, Difficult::Easy, 12);
    std::vector<int> before, last;
    std::vector<bool> dead;
    int onTurn = -1;
    bool pressed = false;
    double endedAt = -1;
    request.onFrame = [&](double t) {
        auto* s = Running();
        if (!s) return;
        if (s->IsEnded()) {
            if (endedAt < 0) {
                endedAt = t;
                before = last;
            }
            return;
        }
        last.clear();
        dead.clear();
        for (int i = 0; i < s->SeatCount(); ++i) {
            last.push_back(s->Seat(i).score);
            dead.push_back(s->Seat(i).dead);
        }
        onTurn = s->Current();
        // Once a seat is out, so some seats gain nothing.
        if (!pressed && std::count(dead.begin(), dead.end(), true) == 1) {
            s->SkipGame();
            pressed = true;
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_TRUE(pressed);
    ASSERT_EQ(before.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& p = out.game.players;
        const auto seat = std::find_if(p.begin(), p.end(), [i](const auto& q) { return int(q.player) == i; });
        const int gained = PointsIn(seat->result) - before[std::size_t(i)];
        if (dead[std::size_t(i)]) {
            EXPECT_EQ(gained, 0) << i;
        } else if (i == onTurn) {
            // The drop that was under way when skip was pressed counts too.
            EXPECT_GE(gained, 1) << i;
            EXPECT_LE(gained, 11) << i;
        } else {
            EXPECT_GE(gained, 1) << i;
            EXPECT_LE(gained, 9) << i;
        }
    }
    EXPECT_NEAR(out.simSeconds - endedAt, 0.1, 0.05);
    EXPECT_EQ(out.endRuns, 1);
}

// A pause while a bot waits for its aim stands the block and the bot still; after the resume
// the turn goes on and the match ends as usual.
TEST_F(BotRunTest, StacksPauseHoldsTheBlockAndTheBot) {
    BotRun::Request request = Bots(2, Difficult::Medium, 13);
    const Block* held = nullptr;
    engine::Vec3 heldAt{};
    bool stood = true, resumed = false;
    request.onFrame = [&](double t) {
        auto* s = Running();
        auto* screen = s ? s->GetScreenGame() : nullptr;
        if (!s || !screen || s->IsEnded()) return;
        if (!held && t > 5 && s->Active() && s->LogicActive()) {
            held = s->Active();
            screen->Pause(true);
            heldAt = held->transform().position();
        } else if (held && !resumed) {
            stood = stood && s->Active() == held && held->transform().position() == heldAt && s->GamePaused();
            if (t > 8) {
                screen->Pause(false);
                resumed = true;
            }
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(held);
    EXPECT_TRUE(stood);
    EXPECT_TRUE(resumed);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
}

// The pause may come before the first turn (nobody on turn yet); it and its resume touch no
// seat, and play then starts as usual.
TEST_F(BotRunTest, StacksPauseBeforeTheFirstTurn) {
    BotRun::Request request = Bots(2, Difficult::Easy, 4);
    bool pausedBeforeStart = false;
    request.afterBoot = BeforeStart([&pausedBeforeStart](Stacks& s) {
        if (s.GameStarted()) return;
        EXPECT_EQ(s.Current(), -1);
        s.PauseGame(true);
        s.PauseGame(false);
        pausedBeforeStart = s.Current() == -1 && !s.GamePaused();
    });
    const auto out = BotRun::Play(request);
    EXPECT_TRUE(pausedBeforeStart);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
}

// Blocks that never move never reach a bot's aim: each bot's wait ends at its bound, it drops
// the block where it stands (outside the tower) and is out, so the game still ends.
TEST_F(BotRunTest, StacksBotsDropWhenTheBlockNeverReachesTheirAim) {
    BotRun::Request request = Bots(3, Difficult::Medium, 9);
    request.maxSeconds = 30;
    request.afterBoot = BeforeStart([](Stacks& s) { s.blockSpeed = 0; });
    int cut = 0;
    request.onFrame = [&](double) {
        if (auto* s = Running()) cut = s->BotWaitsCut();
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(cut, 3);
    for (const auto& p : out.game.players) EXPECT_EQ(PointsIn(p.result), 0);
}

} // namespace
