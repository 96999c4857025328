// Boomerangs: the seat row, the lines and the hit voices as tables, and the level in the whole
// app on the simulated clock: the timer and its end, the first play after a cut countdown, the
// worm's hits and sinking, the thrower's flight and the bot's looks. The seats are people's
// unless a test needs a bot, so nothing throws but what the test throws.
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "games/onebutton/boomerangs/Boomerangs.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using engine::Vec2;
using Games::Boomerangs::Boomerang;
using Games::Boomerangs::LineDirection;
using Games::Boomerangs::Worm;
using General::Common::SoundType;

// The fixed order seen in the table is Green, Red, Pink, Blue, whatever order the colours are
// passed in. Seats are centred on zero and stand four units apart, twice the 2 given to
// PlayerPositions, and half comes back as the x of the outermost seat.
TEST(BoomerangsRow, SeatsStandInTheFixedColourOrderAndTheWormsEnterBeyondThem) {
    using Games::Boomerangs::LineStarts;
    using Games::Boomerangs::PlayerPositions;
    struct Case {
        std::vector<Players> colours;
        std::vector<std::pair<Players, float>> row;
        float half;
    };
    // Place i of n seats is at 4 * (i - (n - 1) / 2). With three seats that gives -4, 0 and 4,
    // with four -6, -2, 2 and 6. One seat stands at 0, and an empty list must give an empty row
    // and a half of 0.
    const std::vector<Case> cases = {
        {{Players::Pink}, {{Players::Pink, 0}}, 0},
        {{Players::Blue, Players::Red}, {{Players::Red, -2}, {Players::Blue, 2}}, 2},
        {{Players::Blue, Players::Green, Players::Red, Players::Pink},
         {{Players::Green, -6}, {Players::Red, -2}, {Players::Pink, 2}, {Players::Blue, 6}}, 6},
        {{Players::Blue, Players::Green, Players::Pink}, {{Players::Green, -4}, {Players::Pink, 0}, {Players::Blue, 4}}, 4},
        {{}, {}, 0},
    };
    for (const auto& c : cases) {
        // Preset to a value no case expects, so a call that leaves half unwritten fails, also for
        // one seat or none, where 0 is the right answer.
        float half = -1;
        const auto row = PlayerPositions(c.colours, 2, -6.5f, half);
        ASSERT_EQ(row.size(), c.row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i].player, c.row[i].first);
            EXPECT_FLOAT_EQ(row[i].position.x, c.row[i].second);
            EXPECT_FLOAT_EQ(row[i].position.y, -6.5f);
        }
        EXPECT_FLOAT_EQ(half, c.half);
        // The lines alternate from the drawn first way; a Right line enters on the left.
        for (int first : {0, 1}) {
            const auto lines = LineStarts(first, {-2.5f, 0, 2.5f, 5}, 2, half);
            ASSERT_EQ(lines.size(), 4u);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // With first 0 the lines go Left, Right, Left, Right, and with first 1 the other
                // way round.
                const bool right = (first + int(i)) % 2 == 1;
                EXPECT_EQ(lines[i].direction, right ? LineDirection::Right : LineDirection::Left);
                // The start lies four units beyond the outermost seat, on the side the worm comes
                // from. With four seats half is 6, so a Right line starts at -10 and a Left line
                // at 10.
                EXPECT_FLOAT_EQ(lines[i].x, (right ? -1.f : 1.f) * (4 + c.half));
            }
            EXPECT_FLOAT_EQ(lines[3].y, 5);
        }
    }
}

// These rules are tested as plain functions with the random draw passed in, so no level is loaded
// and nothing here depends on chance.
TEST(BoomerangsRules, LooksAreReusedInTurnAndOnlyTheThirdAndFourthHitsCry) {
    using Games::Boomerangs::HitVoice;
    using Games::Boomerangs::LookOfSlot;
    using Games::Boomerangs::LooksSuffice;
    // Five segments need four looks and three are too few. Running short does not stop a worm from
    // being built: its looks are then reused.
    EXPECT_TRUE(LooksSuffice(5, 4));
    EXPECT_FALSE(LooksSuffice(5, 3));
    // The slot is taken modulo the number of looks, so slot 3 of two looks wraps to 1. With no
    // looks the answer is -1, as a modulo by zero has no result.
    EXPECT_EQ(LookOfSlot(3, 4), 3);
    EXPECT_EQ(LookOfSlot(3, 2), 1);
    EXPECT_EQ(LookOfSlot(0, 0), -1);
    struct Case {
        int hit, r;
        std::optional<SoundType> voice;
    };
    // The pairs sit on both sides of each threshold: the third hit cries from 71 up and the fourth
    // from 26 up. Hits 2 and 5 stay silent even at the high draw of 99.
    for (const Case& c : std::vector<Case>{{3, 71, SoundType::VoiceMayDay}, {3, 70, std::nullopt},
                                           {4, 26, SoundType::VoiceCanStopMe}, {4, 25, std::nullopt},
                                           {4, 99, SoundType::VoiceCanStopMe}, {2, 99, std::nullopt},
                                           {5, 99, std::nullopt}})
        EXPECT_EQ(HitVoice(c.hit, c.r), c.voice) << c.hit << " " << c.r;
    // The share of draws 0..99 that cry: 29 on the third hit, 74 on the fourth.
    int third = 0, fourth = 0;
    // Draws 71 to 99 are 29 values and 26 to 99 are 74, so a bound that slips by one changes a
    // count.
    for (int r = 0; r < 100; ++r) {
        third += HitVoice(3, r).has_value();
        fourth += HitVoice(4, r).has_value();
    }
    EXPECT_EQ(third, 29);
    EXPECT_EQ(fourth, 74);
}

// Ready stops before StartGame, for tests that look at the level as set up or act during the
// countdown, while PlayBoomerangs goes on until the match runs. Both give null on failure, so a
// test asserts the result before it touches Level().
class BoomerangsTest : public ArenaTest {
protected:
    // The cast is dereferenced unchecked, so this may be called only while the Boomerangs level is
    // loaded.
    static Games::Boomerangs::Boomerangs& Level() {
        return *dynamic_cast<Games::Boomerangs::Boomerangs*>(Games::Level::Existing());
    }
    // The colour must have a seat in the loaded match, since the pawn found is dereferenced
    // directly.
    static Boomerang& ThrowerOf(Players colour) { return *Level().FindPawn(colour); }
    GameManager* Ready(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Boomerangs");
        return m && ReadyUp() ? m : nullptr;
    }
    GameManager* PlayBoomerangs(const std::vector<bool>& bots) {
        auto* m = Ready(bots);
        if (!m) return nullptr;
        m->StartGame();
        return RunUntil([] { return Level().State() == MatchState::Running; }, 15) ? m : nullptr;
    }
    // The first worm that crawls, after waiting for one.
    static Worm* Crawler() {
        // The scan does not stop at a match, so if several worms crawl in the same frame the last
        // one in line order is kept. A worm still sliding from a hit is passed over, because it
        // would ignore the next contact.
        Worm* found = nullptr;
        RunUntil([&] {
            for (const auto& line : Level().Lines())
                for (const auto& w : line.Worms)
                    if (w && w->IsMoving() && !w->Busy()) found = w.Get();
            return found != nullptr;
        }, 10);
        // Null if ten seconds pass without a free crawler.
        return found;
    }
    // Tests hand this collider straight to a worm's OnTriggerEnter2D, which makes a contact at a
    // chosen moment without aiming a throw. The points go to the seat whose dart it is.
    static engine::Collider2D& DartOf(Boomerang& b) { return *b.boomerangBody->gameObject().GetComponent<engine::Collider2D>(); }
};

TEST_F(BoomerangsTest, TheTimerTicksFromFiveMovesTheDialsEachSecondAndEndsOnceAtHalfASecond) {
    auto* m = PlayBoomerangs({false, false});
    ASSERT_TRUE(m);
    auto& level = Level();
    ASSERT_EQ(level.timers.size(), 2u);
    EXPECT_FLOAT_EQ(level.TimeLeft(), level.gameTime);
    // The tests' sound bank is empty: a clip of their own stands in for the tick.
    level.timerAudioSource->SetClip(
        std::make_shared<engine::AudioClip>("tick", std::vector<float>(1000, 0.25f), 1000));
    int ends = 0;
    const auto sub = Games::Level::OnMatchEnded.Subscribe([&ends](const Games::Level&) { ++ends; });
    int dialMoves = 0;
    float lastFill = level.timers[0]->FillAmount();
    // -1 means not seen yet. It also lies outside the ranges checked below, so a tick that never
    // sounds or an end that never comes fails the test.
    float tickFrom = -1, endLeft = -1;
    // The condition runs on each simulated frame and doubles as the recorder. The time left is
    // read in the same frame in which the finish is first seen, before any further frame can
    // change it.
    RunUntil([&] {
        auto& l = Level();
        if (l.timers[0]->FillAmount() != lastFill) {
            ++dialMoves;
            lastFill = l.timers[0]->FillAmount();
        }
        if (tickFrom < 0 && l.timerAudioSource->isPlaying()) tickFrom = l.TimeLeft();
        if (l.GameFinished()) endLeft = l.TimeLeft();
        return l.GameFinished();
    }, 70);
    ASSERT_TRUE(level.GameFinished());
    // The first frame at or under 0.5 s.
    EXPECT_LE(endLeft, 0.5f);
    // A frame lasts 1/60 s, so the first one at or under 0.5 s has more than about 0.483 left. The
    // bound of 0.475 adds half a frame of slack.
    EXPECT_GT(endLeft, 0.5f - 1.5f / 60);
    EXPECT_EQ(level.State(), MatchState::Ended);
    EXPECT_FALSE(level.timerAudioSource->isPlaying());
    // One move at the first frame (60 left), then one per whole second down to 0.
    EXPECT_EQ(dialMoves, 61);
    EXPECT_NEAR(lastFill, 1 - 0.5f / 60, 0.01f);
    // Just under 5.5 s is where the time left starts to round to five, so the tick must begin
    // within a tenth of a second of that point.
    EXPECT_LT(tickFrom, 5.5f);
    EXPECT_GT(tickFrom, 5.4f);
    // A point after the end counts on the seat but not in the ranking made at the end.
    const std::string result = level.GetGame().FindPlayer(Players::Blue)->result;
    const int before = level.FindSeat(Players::Blue)->score;
    level.WormDestroy(Players::Blue);
    EXPECT_EQ(level.FindSeat(Players::Blue)->score, before + 1);
    EXPECT_EQ(level.GetGame().FindPlayer(Players::Blue)->result, result);
    // The worms crawl on after the end, and the hand-over comes once.
    Worm* crawler = nullptr;
    for (const auto& line : level.Lines())
        for (const auto& w : line.Worms)
            if (w && w->IsMoving()) crawler = w.Get();
    ASSERT_TRUE(crawler);
    const float x = crawler->Position();
    Frames(10);
    EXPECT_NE(crawler->Position(), x);
    RunToHandOver(m);
    // Two more seconds of play, so that a second end event or a second hand-over would show in the
    // counts below.
    Frames(120);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Games(m), 1u);
    // The handler writes to a local counter that is gone once this test returns.
    Games::Level::OnMatchEnded.Unsubscribe(sub);
}

TEST_F(BoomerangsTest, APauseInTheFirstCountdownStartsTheMatchOnTheResume) {
    auto* m = Ready({false});
    ASSERT_TRUE(m);
    auto& level = Level();
    // Set up: dials at 0, no worm out, every line has its two.
    EXPECT_FLOAT_EQ(level.timers[0]->FillAmount(), 0);
    ASSERT_EQ(level.Lines().size(), 4u);
    for (const auto& line : level.Lines()) {
        ASSERT_EQ(line.Worms.size(), 2u);
        for (const auto& w : line.Worms) EXPECT_FALSE(w->IsActive());
    }
    m->StartGame();
    Frames(10);
    ASSERT_EQ(level.State(), MatchState::CountingDown);
    Screen()->Pause(true);
    // Five seconds of simulated time spent paused. Neither the worms nor the match clock may start
    // in them.
    Frames(300);
    EXPECT_FALSE(level.WormsFirstSpawned());
    // Before the start the time left stands above the full game time, and it comes down to
    // gameTime only once the match runs.
    EXPECT_GT(level.TimeLeft(), level.gameTime);
    Screen()->Pause(false);
    ASSERT_TRUE(RunUntil([&] { return level.State() == MatchState::Running; }, 10));
    EXPECT_TRUE(level.WormsFirstSpawned());
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(level.TimeLeft(), level.gameTime, 0.05f);
    // Line by line, a second apart: the first at once, the last three seconds later.
    for (std::size_t i = 0; i < level.Lines().size(); ++i) EXPECT_TRUE(level.Lines()[i].Worms[0]->IsActive()) << i;
    EXPECT_NEAR(level.Lines()[3].NextControlTimer, 3, 0.05f);
    EXPECT_FALSE(level.CanSkip());
}

// Each hit takes one segment, so the count goes from five to four on the first, and the fourth
// hit, with two left, kills. Contacts count only while the worm crawls and is not sliding, so the
// test lets frames pass between hits.
TEST_F(BoomerangsTest, AWormOfFiveSegmentsIsWorthFourPointsAndIgnoresContactsWhileBusy) {
    ASSERT_TRUE(PlayBoomerangs({false}));
    auto& level = Level();
    Boomerang& blue = ThrowerOf(Players::Blue);
    auto& dart = DartOf(blue);
    // A rising worm scores nothing.
    Worm* rising = nullptr;
    for (const auto& line : level.Lines())
        for (const auto& w : line.Worms)
            if (w->IsActive() && !w->IsMoving()) rising = w.Get();
    // A worm that is active but not yet moving is still on its way up.
    ASSERT_TRUE(rising);
    rising->OnTriggerEnter2D(dart);
    EXPECT_EQ(level.Players()[0].score, 0);

    Worm* worm = Crawler();
    ASSERT_TRUE(worm);
    ASSERT_EQ(worm->PartsLeft(), 5);
    // A spawn while it crawls does nothing.
    const float x = worm->Position();
    worm->Spawn(0);
    EXPECT_FLOAT_EQ(worm->Position(), x);
    EXPECT_TRUE(worm->IsMoving());

    worm->OnTriggerEnter2D(dart);
    EXPECT_EQ(level.Players()[0].score, 1);
    EXPECT_EQ(worm->PartsLeft(), 4);
    // Sliding: the next contact is ignored until the segments have come down.
    worm->OnTriggerEnter2D(dart);
    EXPECT_EQ(level.Players()[0].score, 1);
    EXPECT_EQ(level.GetGame().players.size(), 1u);
    for (int hit = 2; hit <= 4; ++hit) {
        // Sixteen frames, about 0.27 s, let the slide finish. Hitting sooner would be ignored and
        // the score would lag behind the loop counter.
        Frames(16);
        ASSERT_TRUE(worm->IsMoving()) << hit;
        worm->OnTriggerEnter2D(dart);
        EXPECT_EQ(level.Players()[0].score, hit);
    }
    // The killing hit: the head sinks, and a dying worm scores nothing more.
    EXPECT_FALSE(worm->IsMoving());
    // Moving ends with the killing hit but active does not: the worm stays in play while it sinks,
    // which is why a late contact has to be refused separately.
    EXPECT_TRUE(worm->IsActive());
    Frames(20);
    worm->OnTriggerEnter2D(dart);
    EXPECT_EQ(level.Players()[0].score, 4);
    // Gone once the head is under (the line may send it in again at once).
    ASSERT_TRUE(RunUntil([&] { return !worm->Parts().back().Worm->IsActive(); }, 2));
    EXPECT_EQ(level.Players()[0].score, 4);
    // The score label shows the points.
    EXPECT_EQ(std::string(level.Players()[0].data.scores->text()), "4");
    EXPECT_EQ(blue.DestroyCounter(), 4);
}

TEST_F(BoomerangsTest, AThrowTurnsAfterItsHeightComesBackAndAHitOnTheWayBackTurnsTheEffect) {
    auto* m = Ready({false, false});
    ASSERT_TRUE(m);
    Boomerang& blue = ThrowerOf(Players::Blue);
    auto* joystick = blue.GetJoystick();
    ASSERT_TRUE(joystick);
    EXPECT_EQ(joystick->Type(), General::Enums::JoystickType::Click);
    m->StartGame();
    Frames(5);
    joystick->OnDownEvent.Invoke();  // in the countdown
    EXPECT_FALSE(blue.IsThrown());
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 15));
    Screen()->Pause(true);
    joystick->OnDownEvent.Invoke();
    EXPECT_FALSE(blue.IsThrown());
    Screen()->Pause(false);
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));

    // Finding a crawler may run frames, so it is done before the throw, whose timing is measured.
    Worm* worm = Crawler();
    ASSERT_TRUE(worm);
    const Vec2 hand = blue.boomerangBody->position().xy();
    joystick->OnDownEvent.Invoke();
    ASSERT_TRUE(blue.IsThrown());
    const double start = engine::Time::timeAsDouble();
    joystick->OnDownEvent.Invoke();  // while out: nothing new
    ASSERT_TRUE(RunUntil([&] { return blue.IsReturning(); }, 2));
    const double up = engine::Time::timeAsDouble() - start;
    // Rising some 14 units in about 0.93 s is 15 units a second, and the way back takes as long,
    // which gives the 1.87 s for the whole flight.
    EXPECT_NEAR(up, 14.0 / 15, 0.05);
    EXPECT_GT(blue.boomerangBody->position().y, blue.startPoint->position().y + 13.8f);
    // A hit now, from above.
    ASSERT_TRUE(worm->IsMoving() && !worm->Busy());
    worm->OnTriggerEnter2D(DartOf(blue));
    bool turned = false;
    // The inner abs accepts a half turn given as 180 or as -180, and the outer one allows half a
    // degree either way.
    for (auto* e : engine::World::FindObjectsOfType<Games::Boomerangs::BallDestroyEffect>())
        if (e->IsActive()) turned = std::abs(std::abs(e->transform().rotationZ()) - 180) < 0.5f;
    EXPECT_TRUE(turned);
    ASSERT_TRUE(RunUntil([&] { return !blue.IsThrown(); }, 3));
    const double flight = engine::Time::timeAsDouble() - start;
    EXPECT_NEAR(flight, 2 * 14.0 / 15, 0.1);
    Frames(2);
    EXPECT_NEAR((blue.boomerangBody->position().xy() - hand).Length(), 0, 1e-3);
}

TEST_F(BoomerangsTest, ABotThrowsOnlyAtAWormComingTowardItsColumnAndLooksAgainLater) {
    ASSERT_TRUE(PlayBoomerangs({true}));
    Boomerang& bot = ThrowerOf(Players::Blue);
    ASSERT_TRUE(bot.IsAI());
    int throws = 0, looks = 0;
    float lastCheck = bot.NextCheckTarget();
    bool wasOut = false;
    std::string trouble;
    const Vec2 from = bot.startPoint->position().xy();
    // Repeats the bot's own ray from its start point and asks whether it meets a worm crawling the
    // given way.
    const auto sees = [&](float angle, LineDirection way) {
        engine::Collider2D* hit = nullptr;
        const float a = angle * float(M_PI) / 180;
        // An angle of 0 points straight up and a positive one leans left: 30 degrees gives (-0.5,
        // 0.87). A worm met on the left must therefore crawl Right to come toward the bot's
        // column, and one met on the right must crawl Left.
        if (!bot.AIShootRay(from, {-std::sin(a), std::cos(a)}, false, hit)) return false;
        const Worm* worm = hit->gameObject().GetComponentInParent<Worm>();
        return hit->gameObject().CompareTag("Obstacle") && worm && worm->Direction() == way;
    };
    RunUntil([&] {
        const float check = bot.NextCheckTarget();
        // Only the frame in which the boomerang leaves is judged, because the worm moves on
        // afterwards and the ray would no longer show what the bot saw.
        if (bot.IsThrown() && !wasOut) {
            ++throws;
            if (!sees(bot.aiAngleOffset, LineDirection::Right) && !sees(-bot.aiAngleOffset, LineDirection::Left))
                trouble = "a throw with no worm coming";
        }
        // The value counts down between looks, so a rise means the bot has just looked and drawn a
        // new wait, which must lie between 0.25 and 1 s.
        if (check > lastCheck) {
            ++looks;
            if (check < 0.25f || check > 1) trouble = "a look " + std::to_string(check) + " s later";
        } else if (wasOut && bot.IsThrown() && check != lastCheck) {
            // Requiring two frames in a row with the boomerang out leaves aside the frame of the
            // throw itself, where the value may still change.
            trouble = "a look while the boomerang was out";
        }
        wasOut = bot.IsThrown();
        lastCheck = check;
        // Stopping at the first trouble keeps its message from being overwritten by a later one.
        return !trouble.empty() || Level().GameFinished();
    }, 70);
    EXPECT_TRUE(trouble.empty()) << trouble;
    // These lower bounds keep the test from passing on a bot that does nothing. More looks than
    // throws means that some looks found no worm worth a throw.
    EXPECT_GT(throws, 3);
    EXPECT_GT(looks, throws);
    EXPECT_GT(Level().Players()[0].score, 0);
}

TEST_F(BoomerangsTest, AWormTemplateWithTooFewLooksIsBuiltAndNamed) {
    ASSERT_TRUE(PlayBoomerangs({false}));
    std::vector<std::string> errors;
    // The sink collects error lines only, and it is removed right after Init so that the count
    // covers nothing but the building of this worm.
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    engine::GameObject* go = Level().wormPrefab(nullptr);
    go->SetName("Short Worm");
    Worm* worm = go->GetComponent<Worm>();
    // The name and the cut to two looks both come before Init, which reports the shortage by name
    // and builds the segments.
    worm->parts.resize(2);
    worm->Init(Level(), Level().Lines()[0], {2, 4});
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Short Worm"), std::string::npos) << errors[0];
    // The segments follow partsData and not the number of looks, so the worm is built at full
    // length, and below it still rises and crawls.
    EXPECT_EQ(worm->Parts().size(), worm->partsData.size());
    worm->Spawn(0);
    EXPECT_TRUE(RunUntil([&] { return worm->IsMoving(); }, 4));
}

} // namespace
} // namespace arena
