// Drive played headless by bots and idle people on fixed seeds: the race to its results, the
// skip's rules, the finish order of one frame and the camera's targets.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/camera/CameraVelocityFollow.h"
#include "engine/base/Log.h"
#include "games/steering/drive/Drivers.h"
#include "tests/steering/RaceOutcome.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using Games::Arena::MatchState;
using Games::Drive::Drivers;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

Drivers* Running() { return dynamic_cast<Drivers*>(Games::Level::Existing()); }

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) { return survival::SurvivalRow("Drive", bots, difficulty, seed); }

// What the cars held when the match ended.
struct EndState {
    bool seen = false;
    std::vector<int> places, laps;
};

// Runs after the request's own frame script, if it has one.
void WatchEnd(BotRun::Request& request, EndState& end) {
    request.onFrame = [&end, before = request.onFrame](double t) {
        if (before) before(t);
        Drivers* level = Running();
        if (end.seen || !level || level->State() != MatchState::Ended) return;
        end.seen = true;
        for (const auto& seat : level->Seats()) {
            end.places.push_back(seat.Pawn()->FinalRank());
            end.laps.push_back(seat.Pawn()->CurrentLap());
        }
    };
}

struct BotRow {
    int bots;
    Difficult difficulty;
    std::uint32_t seed;
};

class DriveBotRunTest : public Testing::BotRunTest, public ::testing::WithParamInterface<BotRow> {};

// Nobody presses the skip: every car drives its three laps, the places run 1..n, and the ranks
// follow the times.
TEST_P(DriveBotRunTest, EveryBotDrivesItsLapsAndTheSeatsRankByTime) {
    const BotRow row = GetParam();
    auto request = Row(row.bots, row.difficulty, row.seed);
    EndState end;
    WatchEnd(request, end);
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    for (const auto& e : out.errors) EXPECT_FALSE(e.starts_with("Drive")) << e;  // the game's own lines
    ASSERT_TRUE(end.seen);
    std::vector<int> places = end.places;
    std::sort(places.begin(), places.end());
    for (int i = 0; i < row.bots; ++i) EXPECT_EQ(places[std::size_t(i)], i + 1);
    for (int laps : end.laps) EXPECT_EQ(laps, 3);
    for (const auto& p : out.game.players) {
        double t = 0;
        ASSERT_TRUE(survival::ResultValue(p.result, t));
        EXPECT_GT(t, 30) << "three laps take a while";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DriveBotRunTest,
                         ::testing::Values(BotRow{1, Difficult::Easy, 11}, BotRow{2, Difficult::Easy, 12},
                                           BotRow{3, Difficult::Easy, 13}, BotRow{4, Difficult::Easy, 14},
                                           BotRow{1, Difficult::Medium, 21}, BotRow{2, Difficult::Medium, 22},
                                           BotRow{3, Difficult::Medium, 23}, BotRow{4, Difficult::Medium, 24},
                                           BotRow{1, Difficult::Hard, 31}, BotRow{2, Difficult::Hard, 32},
                                           BotRow{3, Difficult::Hard, 33}, BotRow{4, Difficult::Hard, 34}));

using DriveHeadlessTest = Testing::BotRunTest;

TEST_F(DriveHeadlessTest, ASeedReplaysTheSameRace) {
    const auto first = BotRun::Play(Row(4, Difficult::Hard, 7));
    const auto second = BotRun::Play(Row(4, Difficult::Hard, 7));
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), second.Summary());
}

// The figure eight: every car drives over the bridge and under it each lap; on the deck it is
// lifted, beneath it and anywhere off the bridge it is on the ground.
TEST_F(DriveHeadlessTest, EveryCarDrivesOverTheBridgeAndUnderIt) {
    auto request = Row(4, Difficult::Hard, 2);
    std::vector<int> over(4), under(4), liftedAway(4);
    std::vector<bool> wasTop(4);
    request.onFrame = [&](double) {
        Drivers* level = Running();
        if (!level || level->State() != MatchState::Running) return;
        for (std::size_t i = 0; i < level->Seats().size(); ++i) {
            const auto* car = level->Seats()[i].Pawn();
            if (car->Finished()) continue;
            const auto at = car->Position();
            const auto v = car->RigidBody()->velocity();
            if (car->IsTop() && !wasTop[i]) ++over[i];
            wasTop[i] = car->IsTop();
            // Under the deck, heading west.
            if (std::abs(at.x) < 1 && std::abs(at.y) < 3 && v.x < -1 && !car->IsTop()) ++under[i];
            if (car->IsTop() && (std::abs(at.x) > 7 || std::abs(at.y) > 16)) ++liftedAway[i];  // the ramps end at 14
        }
    };
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(over[i], 3);
        EXPECT_GE(under[i], 3);
        EXPECT_EQ(liftedAway[i], 0);
    }
}

// With bots only the skip is offered from the first frame of play (the labels are due at the
// start); pressed, the cars still racing get 5 to 60 s past the moment and no place.
TEST_F(DriveHeadlessTest, WithBotsOnlyTheSkipIsOfferedAtOnce) {
    auto request = Row(3, Difficult::Hard, 5);
    request.skipAfter = 2;
    float offeredAt = -1, skippedAt = -1;
    request.onFrame = [&](double) {
        Drivers* level = Running();
        if (!level || level->State() == MatchState::Ended) return;
        skippedAt = level->Timer();
        if (offeredAt < 0 && level->GetScreenGame() && level->GetScreenGame()->IsSkipShowed()) offeredAt = level->Timer();
    };
    EndState end;
    WatchEnd(request, end);
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    EXPECT_EQ(out.skipsPressed, 1);
    EXPECT_GE(offeredAt, 0);
    EXPECT_LT(offeredAt, 0.05);
    for (const auto& p : out.game.players) {
        double t = 0;
        ASSERT_TRUE(survival::ResultValue(p.result, t));
        EXPECT_GE(t, skippedAt + 5 - 0.02);
        EXPECT_LE(t, skippedAt + 60 + 0.02);
    }
    ASSERT_TRUE(end.seen);
    for (int place : end.places) EXPECT_EQ(place, 0);
}

// An idle person among three bots: no skip while bots race; once the three are home the person
// is the one seat left, the skip comes, and pressed it ranks him last. Only his car is followed.
TEST_F(DriveHeadlessTest, AnIdlePersonIsSkippedOnlyOnceTheBotsAreHome) {
    auto request = Row(3, Difficult::Hard, 4);
    request.people = {Players::Green};
    request.skipAfter = 1;
    int finishedAtOffer = -1;
    bool followed = true;
    request.onFrame = [&](double) {
        Drivers* level = Running();
        if (!level || level->State() == MatchState::Ended) return;
        if (auto* rig = Quorrel::Framework::CameraVelocityFollow::Existing()) {
            const auto& targets = rig->Targets();
            followed = followed && targets.size() == 1 && targets.front().Body == level->FindSeat(Players::Green)->Pawn()->Body();
        }
        if (finishedAtOffer < 0 && level->GetScreenGame() && level->GetScreenGame()->IsSkipShowed())
            finishedAtOffer = 4 - level->SeatsUnfinished();
    };
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    EXPECT_TRUE(followed);
    EXPECT_EQ(out.skipOffers, 1);
    EXPECT_EQ(finishedAtOffer, 3);
    EXPECT_EQ(out.RankOf(Players::Green), 3);
}

// Two cars that complete the race in one frame are placed in seat order and share the time;
// the match ends once, when the last car is in.
TEST_F(DriveHeadlessTest, FinishersOfOneFrameArePlacedInSeatOrder) {
    auto request = Row(4, Difficult::Easy, 8);
    bool forced = false;
    request.onFrame = [&](double t) {
        Drivers* level = Running();
        if (forced || !level || t < 3) return;
        forced = true;
        // Seat 2 first, then seat 0: the order of the crossings does not matter, the seats' does.
        for (int seat : {2, 0}) {
            auto* car = level->Seats()[std::size_t(seat)].Pawn();
            while (car->Score() <= 3 * 8) car->CrossCheckpoint(*level->checkpoints[std::size_t(car->CurrentWaypoint())]);
        }
    };
    EndState end;
    WatchEnd(request, end);
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    ASSERT_TRUE(end.seen);
    EXPECT_EQ(end.places[0], 1);
    EXPECT_EQ(end.places[2], 2);
    // Seats 0 and 2 are Blue and Red: one time, one rank.
    const auto* blue = out.game.FindPlayer(Players::Blue);
    const auto* red = out.game.FindPlayer(Players::Red);
    ASSERT_TRUE(blue && red);
    EXPECT_EQ(blue->rank, 0);
    EXPECT_EQ(red->rank, 0);
    EXPECT_EQ(blue->result, red->result);
}

} // namespace
} // namespace steering
