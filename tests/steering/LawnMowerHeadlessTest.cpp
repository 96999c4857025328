// LawnMower played headless: bots mowing the whole lawn, the end at the last count and on an
// emptied lawn, grass counted once, the mower's handling, and the bot's searches.
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "games/steering/lawnmower/MowerTrigger.h"
#include "games/steering/lawnmower/Mowers.h"
#include "tests/steering/ScoreOutcome.h"
#include "tests/survival/SurvivalOutcome.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::LawnMower;
using General::Enums::Difficult;
using General::Enums::Players;
using Games::Arena::MatchState;
using Testing::BotRun;

Mowers* Running() { return dynamic_cast<Mowers*>(Games::Level::Existing()); }
bool Playing() {
    const Mowers* level = Running();
    return level && level->State() == MatchState::Running && level->GameStarted();
}

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) {
    BotRun::Request request;
    request.level = "LawnMower";
    request.bots = bots;
    request.difficulty = difficulty;
    request.seed = seed;
    request.maxSeconds = 600;
    return request;
}

// People only, nobody touching: the tests move the mowers and the grass themselves.
BotRun::Request Idle(std::vector<Players> people, double seconds) {
    auto request = Row(0, Difficult::Medium, 3);
    request.people = std::move(people);
    request.maxSeconds = seconds;
    return request;
}

using survival::BotRow;

class LawnMowerBotRun : public Testing::BotRunTest, public ::testing::WithParamInterface<BotRow> {};

// Every bot row mows the whole lawn: the shares add up to the whole, the ranks follow them.
TEST_P(LawnMowerBotRun, TheBotsMowTheWholeLawn) {
    const BotRow row = GetParam();
    int counted = -1, total = 0;
    auto request = Row(row.bots, row.difficulty, std::uint32_t(20 * row.bots + int(row.difficulty)));
    request.onFrame = [&](double) {
        if (Mowers* level = Running(); level && level->State() == MatchState::Ended && counted < 0) {
            counted = level->Counted();
            total = level->GetGrassPlacer()->maxCount;
        }
    };
    const auto out = BotRun::Play(request);
    const auto shares = ExpectScoreOutcome(out, "LawnMower");
    ASSERT_EQ(shares.size(), std::size_t(row.bots));
    EXPECT_EQ(counted, total);
    EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0), 100, 0.01 * row.bots);
    EXPECT_EQ(out.skipOffers, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LawnMowerBotRun,
                         ::testing::Values(BotRow{1, Difficult::Medium}, BotRow{2, Difficult::Easy},
                                           BotRow{2, Difficult::Hard}, BotRow{3, Difficult::Medium},
                                           BotRow{4, Difficult::Easy}, BotRow{4, Difficult::Medium},
                                           BotRow{4, Difficult::Hard}), survival::BotRowName);

class LawnMowerHeadlessTest : public Testing::BotRunTest {};

// The search jobs are read a frame after they are scheduled whichever thread runs them, so a
// seed replays the same match inline and on the workers.
TEST_F(LawnMowerHeadlessTest, ASeedReplaysInlineAndOnTheWorkers) {
    survival::ExpectJobsReplayInlineAndOnWorkers(Row(4, Difficult::Hard, 7));
}

// The match ends at the count that reaches the whole lawn, while that last blade still flies.
TEST_F(LawnMowerHeadlessTest, TheEndComesAtTheLastCountWhileItStillFlies) {
    int liveAtEnd = -1, countedAtEnd = -1;
    const auto sub = Games::Level::OnMatchEnded.Subscribe([&](const Games::Level& level) {
        if (const auto* mowers = dynamic_cast<const Mowers*>(&level)) {
            liveAtEnd = mowers->GetGrassPlacer()->LiveCount();
            countedAtEnd = mowers->Counted();
        }
    });
    const auto out = BotRun::Play(Row(4, Difficult::Hard, 2));
    Games::Level::OnMatchEnded.Unsubscribe(sub);
    ExpectScoreOutcome(out, "LawnMower");
    EXPECT_EQ(countedAtEnd, 1505);
    EXPECT_GE(liveAtEnd, 1);
}

// Grass lost without being eaten still ends the match: the end is looked for every frame, not
// only at a count. The labels show the share from "0%" on.
TEST_F(LawnMowerHeadlessTest, AnEmptiedLawnEndsTheMatch) {
    auto request = Idle({Players::Blue, Players::Green}, 30);
    std::string label;
    bool cleared = false;
    request.onFrame = [&](double t) {
        Mowers* level = Running();
        if (!level || !Playing() || cleared) return;
        if (label.empty())
            if (auto* text = level->Seats().front().data.scores.Get()) label = text->text();
        if (t < 6) return;
        level->GetGrassPlacer()->GrassParticleSystem()->Clear();
        cleared = true;
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(cleared);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(label, "0%");
    for (const auto& p : out.game.players) EXPECT_EQ(p.result, "0.00");
}

// A blade eaten by one mower flies on into a second mower's trigger: it counts once.
TEST_F(LawnMowerHeadlessTest, ABladeThroughTwoTriggersCountsOnce) {
    auto request = Idle({Players::Blue, Players::Green}, 20);
    int step = 0;
    int blue = -1, green = -1, counted = -1;
    const auto triggerOf = [](Mower* mower) {
        return mower->gameObject().GetComponentInChildren<MowerTrigger>()->gameObject().GetComponent<engine::BoxCollider2D>();
    };
    const auto move = [](Mower* mower, engine::Vec2 at) {
        mower->transform().SetPosition({at.x, at.y, 0});
        mower->RigidBody2D()->SetPosition(at);
        mower->RigidBody2D()->SetVelocity({});
    };
    request.onFrame = [&](double t) {
        Mowers* level = Running();
        if (!level || !Playing() || t < 6 || step > 3) return;
        Mower* b = level->FindSeat(Players::Blue)->Pawn();
        Mower* g = level->FindSeat(Players::Green)->Pawn();
        auto* grass = level->GetGrassPlacer()->GrassParticleSystem();
        auto particles = grass->particles();
        const auto blueTrigger = triggerOf(b)->transform().position();
        if (step == 0) {
            // One blade into Blue's trigger, Green parked far away.
            particles[0].position = {blueTrigger.x, blueTrigger.y, 3};
            grass->SetParticles(particles);
            ++step;
        } else if (step == 1 && level->Counted() == 1) {
            // Blue eaten it; Blue leaves, Green's trigger goes where the blade flies.
            const auto at = grass->particles()[0].position;
            const auto gTrigger = triggerOf(g)->transform().position(), gBody = g->transform().position();
            move(b, {blueTrigger.x, blueTrigger.y - 6});
            move(g, {at.x - (gTrigger.x - gBody.x), at.y - (gTrigger.y - gBody.y)});
            ++step;
        } else if (step >= 2) {
            ++step;  // a few frames for the blade to be seen inside Green's trigger
            blue = level->FindSeat(Players::Blue)->score;
            green = level->FindSeat(Players::Green)->score;
            counted = level->Counted();
        }
    };
    BotRun::Play(request);
    EXPECT_EQ(step, 4);
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(counted, 1);
}

// The handling, one stick after another on a person's mower parked with its nose to the lawn.
TEST_F(LawnMowerHeadlessTest, TheMowerDrivesBrakesReversesAndDrifts) {
    struct Phase {
        const char* name;
        double seconds;
        engine::Vec2 stick;  // x along the mower's right, y along its nose, taken at the phase's start
        bool slide = false;  // starts with a sideways shove instead
    };
    const Phase phases[] = {
        {"full ahead", 2, {0, 1}},   {"released", 1.5, {0, 0}},      {"coasting", 3, {0, 0}},
        {"sideways at rest", 1, {1, 0}}, {"backwards", 3, {0, -1}}, {"released again", 4, {0, 0}},
        {"shoved sideways", 0.5, {0, 0}, true},
    };
    auto request = Idle({Players::Blue}, 40);
    std::size_t index = 0;
    double since = -1, speedAtRelease = 0;
    float rotationAtRest = 0;
    engine::Vec2 stick{};
    request.onFrame = [&](double t) {
        Mowers* level = Running();
        if (!level || !Playing() || index >= std::size(phases)) return;
        Mower& m = *level->FindSeat(Players::Blue)->Pawn();
        auto* rb = m.RigidBody2D();
        const engine::Vec2 up = m.transform().up(), right = m.transform().right();
        const Phase& phase = phases[index];
        if (since < 0) {
            since = t;
            stick = right * phase.stick.x + up * phase.stick.y;
            rotationAtRest = m.RotationAngle();
            if (phase.slide) rb->SetVelocity(right * 5);
        }
        m.SetDirection(stick);
        if (t - since < phase.seconds) return;
        SCOPED_TRACE(phase.name);
        const engine::Vec2 v = rb->velocity();
        const float along = up.x * v.x + up.y * v.y, aside = right.x * v.x + right.y * v.y;
        switch (index) {
        case 0:
            EXPECT_EQ(rb->drag(), 0.f);
            EXPECT_GT(along, 0.9f * m.maxSpeed);
            EXPECT_LE(v.Length(), m.maxSpeed + 0.5f);
            speedAtRelease = v.Length();
            break;
        case 1:  // the drag climbs towards 3.5 and the mower slows
            EXPECT_GT(rb->drag(), 3.4f);
            EXPECT_LE(rb->drag(), m.breakFactor);
            EXPECT_LT(v.Length(), speedAtRelease / 2);
            break;
        case 2: EXPECT_LT(v.Length(), 0.05f); break;
        case 3: EXPECT_NEAR(m.RotationAngle(), rotationAtRest, 0.5f); break;  // no turn standing
        case 4:  // backwards up to half the top speed
            EXPECT_LT(along, -0.4f * m.maxSpeed);
            EXPECT_GE(along, -0.5f * m.maxSpeed - 0.3f);
            break;
        case 6:  // the slide fades step by step: a drift, not a stop
            EXPECT_GT(std::abs(aside), 0.2f);
            EXPECT_LT(std::abs(aside), 1.6f);
            break;
        default: break;
        }
        ++index;
        since = -1;
    };
    BotRun::Play(request);
    EXPECT_EQ(index, std::size(phases));
}

// A bot's searches: an empty cone falls back on the whole lawn, one search runs at a time, a bot
// pushing another player picks from the whole lawn without a search, and with the lawn gone the
// bot stops for good.
TEST_F(LawnMowerHeadlessTest, TheBotSearchesOnceAtATimeAndFallsBackOnTheWholeLawn) {
    auto request = Row(1, Difficult::Medium, 4);
    request.people = {Players::Green};
    request.maxSeconds = 30;
    int step = 0, searches = 0;
    request.onFrame = [&](double) {
        Mowers* level = Running();
        if (!level || !Playing() || step > 4) return;
        MowerAI* bot = level->FindSeat(Players::Blue)->Bot();
        Mower* mower = bot->mower.Get();
        const auto onLawn = [](engine::Vec3 p) { return std::abs(p.x) <= 14.5f && std::abs(p.y) <= 14.5f; };
        if (step == 0) {
            if (bot->Refreshing()) return;
            // Its nose away from the lawn: nothing in the cone.
            mower->transform().SetRotationZ(-90);
            mower->RigidBody2D()->SetRotation(-90);
            mower->transform().SetPosition({18.5f, -7, 0});
            mower->RigidBody2D()->SetPosition({18.5f, -7});
            searches = bot->Searches();
            bot->RefreshTarget();
            bot->RefreshTarget();
            EXPECT_TRUE(bot->JobPending());
            EXPECT_EQ(bot->Searches(), searches + 1);
            ++step;
        } else if (step == 1) {
            EXPECT_FALSE(bot->JobPending());
            EXPECT_FALSE(bot->Refreshing());
            EXPECT_TRUE(onLawn(bot->Target()));
            ++step;
        } else if (step == 2) {
            if (bot->Refreshing()) return;
            engine::Collision2D touch;
            touch.collider = level->FindSeat(Players::Green)->Pawn()->Box();
            bot->OnCollisionEnter2D(touch);
            EXPECT_TRUE(bot->PlayerCollision());
            searches = bot->Searches();
            bot->RefreshTarget();
            EXPECT_FALSE(bot->Refreshing());
            EXPECT_EQ(bot->Searches(), searches);
            EXPECT_TRUE(onLawn(bot->Target()));
            bot->OnCollisionExit2D(touch);
            EXPECT_FALSE(bot->PlayerCollision());
            ++step;
        } else if (step == 3) {
            if (bot->Refreshing()) return;
            level->GetGrassPlacer()->GrassParticleSystem()->Clear();
            bot->RefreshTarget();
            EXPECT_FALSE(bot->isActive);
            EXPECT_EQ(mower->Direction(), (engine::Vec2{0, 0}));
            step = 5;
        }
    };
    const auto out = BotRun::Play(request);
    EXPECT_EQ(step, 5);
    EXPECT_TRUE(out.ended) << out.error;
}

// A bot destroyed while its search runs on a worker completes the job before its copy goes; the
// match goes on with the other bot.
TEST_F(LawnMowerHeadlessTest, ABotDestroyedMidSearchLeavesNothingBehind) {
    const bool wasInline = engine::Jobs::IsInline();
    engine::Jobs::SetInline(false);
    auto request = Row(2, Difficult::Hard, 6);
    bool destroyed = false;
    request.onFrame = [&](double t) {
        Mowers* level = Running();
        if (!level || !Playing() || destroyed || t < 5) return;
        MowerAI* bot = level->FindSeat(Players::Green)->Bot();
        if (bot->Refreshing()) return;
        bot->RefreshTarget();
        if (!bot->JobPending()) return;
        if (Mower* mower = bot->mower.Get()) mower->SetDirection({});
        engine::World::Destroy(bot);
        destroyed = true;
    };
    const auto out = BotRun::Play(request);
    engine::Jobs::SetInline(wasInline);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(out.ended) << out.error;
    for (const auto& line : out.errors) EXPECT_NE(line.rfind("LawnMower", 0), 0u) << line;
}

} // namespace
} // namespace steering
