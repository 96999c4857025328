// Maze played headless to its results by bots and idle people, on fixed seeds.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "games/steering/maze/Maze.h"
#include "tests/steering/RaceOutcome.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Games::Maze::Maze;
using Testing::BotRun;

class MazeHeadlessTest : public Testing::BotRunTest {
protected:
    void SetUp() override {
        BotRunTest::SetUp();
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            // The game's own lines; the test atlas lacks pictures the results screen asks for.
            if (level == engine::LogLevel::Error && line.starts_with("Maze")) _errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        BotRunTest::TearDown();
    }
    std::vector<std::string> _errors;
    int _sink = 0;
};

Maze* Running() { return dynamic_cast<Maze*>(Games::Level::Existing()); }

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) { return RaceRow("Maze", bots, difficulty, seed); }

double Seconds(const std::string& text) {
    double t = -1;
    survival::ResultValue(text, t);
    return t;
}

// Nobody presses the skip: every bot walks its maze to the centre within the cap.
TEST_F(MazeHeadlessTest, EveryBotFindsTheCentreAndTheSeatsRankByTime) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            const auto out = BotRun::Play(Row(bots, difficulty, std::uint32_t(10 * bots + int(difficulty))));
            ExpectRaceOutcome(out);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            for (const auto& p : out.game.players) EXPECT_GT(Seconds(p.result), 10);  // a real walk
            if (bots > 1) {
                EXPECT_GT(out.skipOffers, 0);  // the first finisher leaves only bots running
            }
        }
    EXPECT_TRUE(_errors.empty()) << _errors.front();
}

// The mazes are made off the main thread; their result lands on the same frame whether the
// work runs inline or on the workers, so a seed replays either way.
TEST_F(MazeHeadlessTest, ASeedReplaysTheSameRaceInlineAndOnTheWorkers) {
    const bool wasInline = engine::WorkerPool::IsInline();
    const auto request = Row(4, Difficult::Hard, 7);
    std::vector<std::string> summaries;
    for (bool inlineWork : {true, true, false, false}) {
        engine::WorkerPool::SetInline(inlineWork);
        const auto out = BotRun::Play(request);
        ASSERT_TRUE(out.ended) << out.error;
        summaries.push_back(out.Summary());
    }
    engine::WorkerPool::SetInline(wasInline);
    for (const auto& s : summaries) EXPECT_EQ(s, summaries.front());
}

// The level is ready only once the mazes are made and every quadrant's walls stand, also those
// of the seats nobody takes.
TEST_F(MazeHeadlessTest, TheWallsOfAllFourQuadrantsStandBeforePlay) {
    auto request = Row(2, Difficult::Medium, 3);
    bool checked = false;
    request.onFrame = [&](double) {
        Maze* maze = Running();
        if (checked || !maze) return;
        checked = true;
        EXPECT_TRUE(maze->IsReady());
        EXPECT_TRUE(maze->GameCreated() && maze->LabyrinthsCreated() && maze->LabyrinthsSpawned());
        auto* all = engine::World::Find("AllWalls");
        ASSERT_TRUE(all);
        EXPECT_EQ(all->transform().childCount(), 4);
        for (const char* colour : {"Blue", "Green", "Red", "Pink"}) {
            auto* root = engine::World::Find(std::string("Root Maze for ") + colour);
            ASSERT_TRUE(root) << colour;
            EXPECT_EQ(root->transform().parent(), &all->transform());
            EXPECT_GT(root->transform().childCount(), 150) << colour;
        }
        auto* piece = engine::World::Find("Blue:2.0");
        ASSERT_TRUE(piece);
        EXPECT_FLOAT_EQ(piece->transform().position().x, 3.f);  // cell (2, 0) of a root at (0, -27)
        EXPECT_FLOAT_EQ(piece->transform().position().y, -27.f);
        // Every piece stands on a wall shape, and no room centre does.
        auto* blue = engine::World::Find("Root Maze for Blue");
        const auto wallAt = [&](engine::Vec2 p) {
            for (auto* c : engine::Physics2D::OverlapPointAll(p))
                if (&c->gameObject() == blue) return true;
            return false;
        };
        for (int i = 0; i < blue->transform().childCount(); ++i) {
            const auto at = blue->transform().GetChild(i)->position();
            EXPECT_TRUE(wallAt({at.x, at.y})) << blue->transform().GetChild(i)->gameObject().Name();
        }
        const auto root = maze->GetRootPoint(Players::Blue);
        for (int x = 1; x < 24; x += 2)
            for (int y = 1; y < 18; y += 2) EXPECT_FALSE(wallAt({root.x + 1.5f * x, root.y + 1.5f * y})) << x << "," << y;
        // Only the two seats' bots were handed a maze.
        int withMaze = 0;
        for (const auto& bot : maze->bots) withMaze += bot->HasMaze();
        EXPECT_EQ(withMaze, 2);
    };
    const auto out = BotRun::Play(request);
    EXPECT_TRUE(checked);
    ExpectRaceOutcome(out);
}

// A finished mazer that re-enters the finish, and a second call for its seat, change nothing:
// the time stands, the voice is not replayed, and the match ends once.
TEST_F(MazeHeadlessTest, ASecondFinishIsIgnored) {
    auto request = Row(3, Difficult::Hard, 5);
    int seat = -1;
    Players finisher = Players::Blue;
    float firstTime = -1;
    int seconds = 0;
    request.onFrame = [&](double) {
        Maze* maze = Running();
        if (!maze || maze->State() == Games::Arena::MatchState::Ended) return;
        const auto& seats = maze->Seats();
        for (std::size_t i = 0; i < seats.size() && seat < 0; ++i)
            if (seats[i].finished) seat = int(i), finisher = seats[i].player, firstTime = seats[i].time;
        if (seat < 0 || seconds >= 20) return;
        ++seconds;
        bool first = true;
        seats[std::size_t(seat)].Pawn()->Finish();
        maze->Finished(seats[std::size_t(seat)].player, first);
        EXPECT_FALSE(first);
        EXPECT_EQ(seats[std::size_t(seat)].time, firstTime);
    };
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    ASSERT_GE(seat, 0);
    EXPECT_GT(seconds, 0);
    const auto* player = out.game.FindPlayer(finisher);
    ASSERT_TRUE(player);
    EXPECT_NEAR(Seconds(player->result), firstTime, 0.011);
    EXPECT_EQ(player->rank, 0);
}

// The first over the line cheers; the later finishers do not. A finished mazer stops running,
// and every look runs at the mazer's own animation speed.
TEST_F(MazeHeadlessTest, OnlyTheFirstFinisherCheers) {
    auto request = Row(4, Difficult::Hard, 6);
    std::vector<int> cheered(4, -1);
    bool speeds = false;
    request.onFrame = [&](double) {
        Maze* maze = Running();
        if (!maze) return;
        for (const auto& seat : maze->Seats()) {
            auto* avatar = seat.Pawn()->GetAvatar();
            auto* animator = avatar ? avatar->GetAnimator() : nullptr;
            if (!animator) continue;
            speeds = speeds || animator->parameters.GetFloat("RunSpeed") > 0;
            EXPECT_FLOAT_EQ(animator->parameters.GetFloat("RunSpeed"), seat.Pawn()->animationSpeed);
            if (!seat.finished || cheered[std::size_t(seat.player)] != -1) continue;
            cheered[std::size_t(seat.player)] = animator->parameters.IsTriggerSet("Win");
            EXPECT_FALSE(animator->parameters.GetBool("Run"));
        }
    };
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    EXPECT_TRUE(speeds);
    const auto* first = out.game.players.front().rank == 0 ? &out.game.players.front() : nullptr;
    ASSERT_TRUE(first);
    for (Players colour : General::Enums::AllPlayers)
        EXPECT_EQ(cheered[std::size_t(colour)], colour == first->player ? 1 : 0) << int(colour);
}

// Pressed, the skip gives each unfinished bot 10 to 60 s past the moment, below every finisher.
TEST_F(MazeHeadlessTest, TheSkipPutsTheUnfinishedBelowTheFinishers) {
    auto request = Row(4, Difficult::Easy, 9);
    request.skipAfter = 1;
    float skippedAt = -1;
    request.onFrame = [&](double) {
        if (Maze* maze = Running(); maze && maze->State() != Games::Arena::MatchState::Ended) skippedAt = maze->Timer();
    };
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    EXPECT_EQ(out.skipsPressed, 1);
    double lastFinish = 0;
    int unfinished = 0;
    for (const auto& p : out.game.players) {
        const double t = Seconds(p.result);
        if (t <= skippedAt + 0.02) lastFinish = std::max(lastFinish, t);
    }
    for (const auto& p : out.game.players) {
        const double t = Seconds(p.result);
        if (t <= skippedAt + 0.02) continue;
        ++unfinished;
        EXPECT_GE(t, skippedAt + 10 - 0.02);
        EXPECT_LE(t, skippedAt + 60 + 0.02);
        EXPECT_GT(t, lastFinish);
    }
    EXPECT_GT(unfinished, 0);
    EXPECT_GT(lastFinish, 0);
}

// A person who never moves is never cut short: the bots all finish, no skip is offered, and only
// the cap ends the run.
TEST_F(MazeHeadlessTest, AnIdlePersonAmongBotsIsNeverSkipped) {
    auto request = Row(3, Difficult::Hard, 4);
    request.people = {Players::Blue};
    request.maxSeconds = 240;
    int finished = 0;
    request.onFrame = [&](double) {
        if (Maze* maze = Running()) finished = 4 - maze->SeatsUnfinished();
    };
    const auto out = BotRun::Play(request);
    EXPECT_FALSE(out.ended);
    EXPECT_EQ(out.skipOffers, 0);
    EXPECT_EQ(out.endRuns, 0);
    EXPECT_EQ(finished, 3);
}

TEST_F(MazeHeadlessTest, AnUnfitSizeIsLoggedAndTheDefaultBuilt) {
    EXPECT_EQ(Maze::CheckedSize({30, 24}), (engine::Vec2i{30, 24}));
    for (engine::Vec2i bad : {engine::Vec2i{25, 20}, engine::Vec2i{26, 21}, engine::Vec2i{10, 20}}) {
        _errors.clear();
        EXPECT_EQ(Maze::CheckedSize(bad), Maze::DefaultSize);
        ASSERT_EQ(_errors.size(), 1u);
        EXPECT_NE(_errors[0].find(std::to_string(bad.x) + "x" + std::to_string(bad.y)), std::string::npos) << _errors[0];
    }
}

} // namespace
} // namespace steering
