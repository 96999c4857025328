// The Island: the track's walk and check as plain data, and the board played by bots in both
// modes, stopped and resumed, through the real app.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "puzzles/island/Island.h"
#include "tests/support/BoardRun.h"

namespace Quorrel::Frolix::Testing {
namespace {

using Puzzles::Island::IslandTrack;
using Puzzles::Island::PointType;
using Puzzles::Island::TrackPoint;

// 30 points: 5 goes on to 12, 14 back to 3, 8 repeats, 20 stops, 30 is the Finish.
IslandTrack SmallTrack() {
    std::vector<TrackPoint> points;
    for (int n = 1; n <= 30; ++n) points.push_back({n, PointType::Simple});
    points[4] = {5, PointType::Continue, 12};
    points[13] = {14, PointType::Continue, 3};
    points[7] = {8, PointType::Repeat};
    points[19] = {20, PointType::Stop};
    points[29] = {30, PointType::Finish};
    return IslandTrack(points);
}

TEST(IslandTrackTest, AWalkEndsWhereThePointsItLandsOnSendIt) {
    struct Case {
        const char* name;
        int from, roll;
        std::vector<int> ends;  // where each leg ends
        PointType last;
    };
    const std::vector<Case> cases = {
        {"a roll past the end stops on the Finish", 27, 6, {30}, PointType::Finish},
        {"a Continue forward ends on its target whatever the roll", 1, 4, {5, 12}, PointType::Simple},
        {"a Continue back", 10, 4, {14, 3}, PointType::Simple},
        {"a Repeat walks the roll again, and that point acts too", 6, 2, {8, 10}, PointType::Simple},
        {"a Repeat onto a Continue", 2, 6, {8, 14, 3}, PointType::Simple},
        {"a Stop ends the turn", 17, 3, {20}, PointType::Stop},
        {"from the start area", 0, 3, {3}, PointType::Simple},
    };
    const auto track = SmallTrack();
    for (const auto& c : cases) {
        const auto legs = track.Walk(c.from, c.roll);
        std::vector<int> ends;
        for (const auto& leg : legs) ends.push_back(leg.to);
        EXPECT_EQ(ends, c.ends) << c.name;
        EXPECT_EQ(legs.back().type, c.last) << c.name;
    }
}

TEST(IslandTrackTest, TheCheckFindsEveryUnsoundTrackAndTheWalkAlwaysEnds) {
    const auto with = [](auto change) {
        std::vector<TrackPoint> points;
        for (int n = 1; n <= 10; ++n) points.push_back({n, n == 10 ? PointType::Finish : PointType::Simple});
        change(points);
        return IslandTrack(points);
    };
    struct Case {
        const char* name;
        IslandTrack track;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a gap", with([](auto& p) { p[3].number = 11; }), "no point numbered 4"},
        {"no Finish at the end", with([](auto& p) { p[9].type = PointType::Simple; }), "the last point 10 is not a Finish"},
        {"a target out of range", with([](auto& p) { p[2] = {3, PointType::Continue, 12}; }), "point 3 goes on to 12, outside 1..10"},
        {"a target on itself", with([](auto& p) { p[2] = {3, PointType::Continue, 3}; }), "point 3 goes on to itself"},
        {"two Continues sending each other back and forth",
         with([](auto& p) {
             p[2] = {3, PointType::Continue, 6};
             p[5] = {6, PointType::Continue, 3};
         }),
         "walks in a circle"},
    };
    for (const auto& c : cases) {
        const auto problems = c.track.Problems();
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << c.name << ": " << problems.front();
    }
    EXPECT_TRUE(SmallTrack().Problems().empty());
    // Whatever the data, a walk stops: at most N + 6 legs.
    const auto loop = cases.back().track;
    EXPECT_LE(loop.Walk(0, 3).size(), 16u);
}

class IslandRunTest : public BoardRunTest {};

Puzzles::Island::Island* Board() { return dynamic_cast<Puzzles::Island::Island*>(Puzzles::Map::Existing()); }

// Bots in both modes reach the podium, the winner on the Finish; the authored track is sound;
// a seed gives the same game.
TEST_F(IslandRunTest, BotsReachThePodiumInBothModesOnASoundTrack) {
    for (const bool without : {true, false}) {
        SCOPED_TRACE(without);
        BoardRun::Request r;
        r.board = "Island";
        r.withoutMiniGames = without;
        if (!without) r.levels = {"TicTacToe"};
        r.players = 3;
        r.seed = 4;
        bool checked = false;
        r.onFrame = [&] {
            if (checked) return;
            if (auto* board = Board(); board && board->IsReady()) {
                checked = true;
                EXPECT_TRUE(board->Track().Problems().empty());
                EXPECT_EQ(board->Track().Count(), 36);
            }
        };
        const auto first = BoardRun::Play(r);
        ASSERT_EQ(first.exitCode, 0) << first.error;
        EXPECT_TRUE(checked);
        EXPECT_EQ(first.out["prize"], 150);
        EXPECT_FALSE(first.saveLeft);
        int winners = 0;
        for (const auto& seat : first.out["seats"]) {
            if (seat["win"].get<bool>()) {
                ++winners;
                EXPECT_EQ(seat["progress"], 36);
                EXPECT_EQ(seat["rank"], 3);
            }
        }
        EXPECT_EQ(winners, 1);
        r.onFrame = nullptr;
        EXPECT_EQ(BoardRun::Play(r).json, first.json) << "one seed, one game";
    }
}

// A person on Blue beside three bots, Race between the rounds (the person's finger runs it), from
// the main menu to the podium and Home; the person's rolls come from taps on the die.
TEST_F(IslandRunTest, APersonAndThreeBotsWithRaceBetweenRounds) {
    BoardRun::Request r;
    r.board = "Island";
    r.people = {Players::Blue};
    r.withoutMiniGames = false;
    r.levels = {"Race"};
    r.onFrame = BoardRun::RunsRace(Players::Blue);
    r.seed = 6;
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_GT(out.dieTaps, 3);
    EXPECT_FALSE(out.out["minigames"].empty());
    EXPECT_FALSE(out.saveLeft);
    EXPECT_EQ(out.out["seats"][0]["bot"], false);
}

// A save whose position has no point: that walker starts again from the beach, logged, and
// the board plays on to its podium.
TEST_F(IslandRunTest, ASavedPositionWithoutAPointStartsAgain) {
    BoardRun::Request r;
    r.board = "Island";
    r.seed = 2;
    r.quitAfter = 30;
    ASSERT_EQ(BoardRun::Play(r).exitCode, 0);
    const auto path = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleInnerFile);
    nlohmann::json save;
    {
        std::ifstream in(path);
        in >> save;
    }
    save["players"][0]["position"] = 99;
    { std::ofstream(path) << save.dump(); }
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("Island") != std::string_view::npos) errors.emplace_back(line);
    });
    BoardRun::Request again;
    again.board = "Island";
    again.resume = true;
    const auto out = BoardRun::Play(again);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("saved position 99"), std::string::npos) << errors[0];
}

} // namespace
} // namespace Quorrel::Frolix::Testing
