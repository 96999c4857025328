// Zuma's frogs, shots, ends and bot steps in the real scene, with the chains rolling.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Global.h"
#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/core/World.h"
#include "games/survival/zuma/Zuma.h"
#include "games/survival/zuma/ZumaEnd.h"
#include "games/survival/zuma/ZumaScene.h"
#include "games/survival/zuma/ZumaTuning.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Zuma;
using General::Common::SoundType;
using General::Enums::Players;
using Games::Arena::MatchState;

std::vector<SoundType> sounds;
void Listen(SoundType type, float, float) { sounds.push_back(type); }
int Count(SoundType type) { return int(std::count(sounds.begin(), sounds.end(), type)); }

class ZumaTest : public arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        sounds.clear();
    }
    // Loads Zuma with these seats (true: a bot) and waits for the set-up.
    spine::GameManager* LoadZuma(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Zuma");
        if (!m || !ReadyUp()) return nullptr;
        Level().zumaLines->playSound = &Listen;
        return m;
    }
    spine::GameManager* PlayZuma(const std::vector<bool>& bots) {
        auto* m = LoadZuma(bots);
        if (!m) return nullptr;
        m->StartGame();
        return RunUntil([] { return Level().State() == MatchState::Running; }, 15) ? m : nullptr;
    }

public:
    static Zuma& Level() { return *dynamic_cast<Zuma*>(Games::Level::Existing()); }
    static ZumaFrog& Frog(Players colour) { return *Level().FindPawn(colour); }
    static ZumaFrogAI& Bot(Players colour) { return *Level().FindBot(colour); }
    static ZumaEnd* End(Players colour) {
        for (auto* end : engine::World::FindObjectsOfType<ZumaEnd>())
            if (end->player == colour) return end;
        return nullptr;
    }
    static engine::Vec2 Up(const ZumaFrog& frog) { return frog.Body()->up(); }
    // A chain ball's proxy of that seat, the first one in play.
    static LineBall* Proxy(Players colour) {
        auto* line = Level().zumaLines->Line(colour);
        if (!line) return nullptr;
        for (auto& ball : line->lineBalls)
            if (ball && ball->Enabled()) return ball.Get();
        return nullptr;
    }
    // Until the frog can shoot again.
    bool Reloaded(Players colour, double seconds = 6) {
        return RunUntil([colour] { return Frog(colour).IsReady(); }, seconds);
    }
};

TEST_F(ZumaTest, TheSceneSeatsAFrogAtEachSpiralCentreAndAnEndBeforeEachPathEnd) {
    ASSERT_TRUE(LoadZuma({true, true, true, true}));
    const auto paths = ZumaPaths();
    for (int i = 0; i < 4; ++i) {
        const Players colour = Players(i);
        const auto at = Frog(colour).transform().position();
        EXPECT_NEAR(at.x, ZumaSpiralCentre(i).x, 1e-4);
        EXPECT_NEAR(at.y, ZumaSpiralCentre(i).y, 1e-4);
        const auto& path = paths[std::size_t(i)];
        const auto end = End(colour)->transform().position();
        const auto want = path.PointAtDistance(path.Length() - Tuning::EndBeforePathEnd);
        EXPECT_NEAR(end.x, want.x, 1e-4);
        EXPECT_NEAR(end.y, want.y, 1e-4);
        // No other seat's path comes near this end, nor its own a turn out: only the front ball
        // of its own chain reaches it.
        for (int j = 0; j < 4; ++j) {
            const auto& other = paths[std::size_t(j)];
            const float upTo = j == i ? other.Length() - 2 : other.Length();
            const float clear = j == i ? 0.375f + Tuning::EndRadius + 0.1f : 2.f;
            for (float d = 0; d < upTo; d += 0.05f) ASSERT_GT((other.PointAtDistance(d) - want).Length(), clear) << j << " at " << d;
        }
    }
    EXPECT_EQ(Frog(Players::Blue).fireSpeed, Tuning::FireSpeed);
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_GE(cam->orthographicSize, Tuning::ViewHalfHeight - 1e-4);
}

// Shot n of seat p has the colour (p + entry n of the shared sequence) mod 4, the first two the
// seat's own; each reload ends with the eyes showing the following shot's colour.
TEST_F(ZumaTest, ShotsFollowTheSharedSequenceShiftedBySeatAndTheEyesShowTheNextOne) {
    ASSERT_TRUE(LoadZuma({false, false, false, false}));
    const auto colors = Level().ShotColors();
    ASSERT_EQ(colors.size(), std::size_t(Zuma::SequenceLength));
    EXPECT_EQ(colors[0], 0);
    EXPECT_EQ(colors[1], 0);
    EXPECT_TRUE(std::any_of(colors.begin() + 2, colors.end(), [](int c) { return c != 0; }));
    RunUntil([] { return !Frog(Players::Pink).Preparing(); }, 2);
    for (int p = 0; p < 4; ++p) {
        const ZumaFrog& frog = Frog(Players(p));
        EXPECT_EQ(frog.ShotColor(0), p);
        EXPECT_EQ(frog.ShotColor(1), p);
        for (int n : {2, 57, 99, 100, 163}) EXPECT_EQ(frog.ShotColor(n), (p + colors[std::size_t(n % 100)]) % 4);
        EXPECT_EQ(frog.ColorIndex(), p);
        EXPECT_EQ(frog.zumaBall->ColorIndex(), p);
        for (const auto& eye : frog.eyeSprites) {
            EXPECT_EQ(eye->color.r, General::Enums::Global::colors[std::size_t(frog.ShotColor(1))].r);
            EXPECT_FLOAT_EQ(eye->color.a, 1);
        }
    }
}

// During the countdown the frog does not turn but shoots along its facing; while the shot flies
// and while it reloads nothing more goes off. Once play runs, a drag under 0.1 does not turn it.
TEST_F(ZumaTest, AFrogShootsAlongItsFacingInTheCountdownAndOnlyWhenReady) {
    auto* m = LoadZuma({false, true});
    ASSERT_TRUE(m);
    ZumaFrog& frog = Frog(Players::Blue);
    const engine::Vec2 facing = Up(frog);
    m->StartGame();
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::CountingDown; }, 5));
    frog.OnDrag({1, 0});
    ASSERT_TRUE(Reloaded(Players::Blue, 1));
    ASSERT_EQ(Level().State(), MatchState::CountingDown);
    EXPECT_NEAR((Up(frog) - facing).Length(), 0, 1e-4);  // no turn before play
    frog.OnUp();
    EXPECT_EQ(frog.Direction(), engine::Vec2{});
    ASSERT_FALSE(frog.zumaBall->IsReady());
    const engine::Vec2 v = frog.zumaBall->rigidBody2D->velocity();
    EXPECT_NEAR(v.x, facing.x * Tuning::FireSpeed, 1e-3);
    EXPECT_NEAR(v.y, facing.y * Tuning::FireSpeed, 1e-3);
    EXPECT_EQ(Count(SoundType::Turn), 1);
    const int loaded = frog.BallsLoaded();
    frog.Fire();  // in flight
    EXPECT_EQ(Count(SoundType::Turn), 1);
    ASSERT_TRUE(RunUntil([&] { return frog.zumaBall->IsReady(); }, 5));
    EXPECT_TRUE(frog.Preparing());
    EXPECT_EQ(frog.BallsLoaded(), loaded + 1);
    frog.Fire();  // reloading
    EXPECT_EQ(Count(SoundType::Turn), 1);
    ASSERT_TRUE(Reloaded(Players::Blue));

    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
    frog.OnDrag({0.06f, 0.07f});
    Frames(2);
    EXPECT_NEAR((Up(frog) - facing).Length(), 0, 1e-4);
    frog.OnDrag({0.5f, 0});
    Frames(2);
    EXPECT_NEAR(Up(frog).x, 1, 1e-3);
    frog.OnUp();
    EXPECT_NEAR(frog.zumaBall->rigidBody2D->velocity().x, Tuning::FireSpeed, 1e-3);
}

// The middle of a reload: the ball half way out, the eyes at their lowest.
TEST_F(ZumaTest, TheReloadMovesTheBallOutAndFadesTheEyesThroughTheirLowest) {
    ASSERT_TRUE(LoadZuma({false}));
    ZumaFrog& frog = Frog(Players::Blue);
    frog.prepareTime = 1;
    ASSERT_TRUE(RunUntil([&] { return !frog.Preparing(); }, 2));
    frog.Prepare();
    float lowest = 1;
    float farthest = 0;
    while (frog.Preparing()) {
        Frames(1);
        for (const auto& eye : frog.eyeSprites) lowest = std::min(lowest, eye->color.a);
        farthest = std::max(farthest, frog.zumaBallParent->localPosition().y);
    }
    EXPECT_NEAR(lowest, frog.eyeDownAlpha, 0.05f);
    EXPECT_NEAR(frog.zumaBallParent->localPosition().y, frog.firePosition.y, 1e-4);
    EXPECT_LE(farthest, frog.firePosition.y + 1e-4);
}

// Every shot comes back to its frog: the walls close the field.
TEST_F(ZumaTest, ShotsInThirtySixDirectionsAllComeBack) {
    ASSERT_TRUE(PlayZuma({false, true, true, true}));
    ZumaFrog& frog = Frog(Players::Blue);
    for (int k = 0; k < 36; ++k) {
        const float a = float(k) * 10.f * 3.14159265f / 180.f;
        ASSERT_TRUE(Reloaded(Players::Blue)) << "direction " << k * 10;
        frog.OnDrag({std::cos(a), std::sin(a)});
        Frames(1);
        frog.OnUp();
        ASSERT_FALSE(frog.zumaBall->IsReady()) << "direction " << k * 10;
        ASSERT_TRUE(RunUntil([&] { return frog.zumaBall->IsReady(); }, 6)) << "direction " << k * 10;
    }
}

// A hit on a chain ball of another seat goes into that chain and says "oh" in about 49 of 100;
// one on the own chain never does; a chain that ran out only bursts the shot.
TEST_F(ZumaTest, HitsInsertIntoTheChainTheyMeetAndAFinishedChainBurstsThem) {
    ASSERT_TRUE(PlayZuma({false, false}));
    ASSERT_TRUE(RunUntil([] { return Proxy(Players::Green) && Proxy(Players::Blue); }, 5));
    ZumaBall& ball = *Frog(Players::Blue).zumaBall;
    const auto hit = [&](LineBall& proxy) {
        ball.Fire({0, 1}, nullptr);
        auto* collider = proxy.GetComponent<engine::CircleCollider2D>();
        ball.OnTriggerEnter2D(*collider);
    };
    engine::Random::Seed(11);
    LineBall& green = *Proxy(Players::Green);
    for (int i = 0; i < 1000; ++i) {
        hit(green);
        ASSERT_TRUE(ball.IsReady());
    }
    EXPECT_EQ(Count(SoundType::Tap), 1000);
    EXPECT_NEAR(Count(SoundType::VoiceOh), 490, 60);
    EXPECT_EQ(Level().zumaLines->Line(Players::Green)->addedBalls.size(), 1u);  // one per hit ball and frame
    sounds.clear();
    for (int i = 0; i < 100; ++i) hit(*Proxy(Players::Blue));
    EXPECT_EQ(Count(SoundType::Tap), 100);
    EXPECT_EQ(Count(SoundType::VoiceOh), 0);

    // Green's chain ran out: a shot into it bursts.
    Level().GameOver(Players::Green);
    Frames(2);
    sounds.clear();
    LineBall* finished = Proxy(Players::Green);
    ASSERT_TRUE(finished && finished->GameOver());
    Level().zumaLines->Line(Players::Green)->addedBalls.clear();
    hit(*finished);
    EXPECT_EQ(Count(SoundType::TapHex), 1);
    EXPECT_EQ(Count(SoundType::Tap), 0);
    EXPECT_TRUE(Level().zumaLines->Line(Players::Green)->addedBalls.empty());
}

// The end trigger fires once; the results follow 3 s after the last seat is out; the last seat
// among several gets the skip; an end in the end delay ranks nothing.
TEST_F(ZumaTest, AnEndFiresOnceAndTheResultsFollowThreeSecondsAfterTheLastOut) {
    auto* m = PlayZuma({false, false});
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([] { return Proxy(Players::Blue) && Proxy(Players::Green); }, 5));
    auto* ball = Proxy(Players::Blue)->GetComponent<engine::CircleCollider2D>();
    ZumaEnd& end = *End(Players::Blue);
    end.OnTriggerEnter2D(*ball);
    Frames(1);
    EXPECT_TRUE(end.Fired());
    EXPECT_TRUE(Level().FindSeat(Players::Blue)->dead);
    EXPECT_EQ(Count(SoundType::VoiceNo), 1);
    EXPECT_TRUE(Level().zumaLines->Line(Players::Blue)->gameOver);
    const float blueTime = Level().FindSeat(Players::Blue)->time;
    Frames(30);
    end.OnTriggerEnter2D(*ball);  // once only
    EXPECT_EQ(Count(SoundType::VoiceNo), 1);
    EXPECT_EQ(Level().FindSeat(Players::Blue)->time, blueTime);
    EXPECT_EQ(Level().State(), MatchState::Running);  // the last seat among several plays on...
    EXPECT_TRUE(Frog(Players::Blue).gameObject().activeSelf());  // ...and the frog of the out one stays

    // A colour without a seat changes nothing.
    Level().GameOver(Players::Pink);
    Frames(2);
    EXPECT_EQ(Level().State(), MatchState::Running);
    EXPECT_EQ(Count(SoundType::VoiceNo), 1);

    Level().GameOver(Players::Green);
    Frames(1);
    EXPECT_EQ(Level().State(), MatchState::Ended);
    End(Players::Green)->OnTriggerEnter2D(*ball);  // in the end delay: nothing
    const double waited = RunToHandOver(m, 10);
    EXPECT_NEAR(waited, Level().gameEndDelay, 0.2);
    const auto& game = LastGame(m);
    EXPECT_EQ(RankOf(game, Players::Green), 0);
    EXPECT_EQ(RankOf(game, Players::Blue), 1);
}

TEST_F(ZumaTest, TwoChainsEndingInOneFrameTie) {
    auto* m = PlayZuma({false, false, true});
    ASSERT_TRUE(m);
    Frames(60);
    Level().GameOver(Players::Blue);
    Level().GameOver(Players::Green);
    Frames(1);
    EXPECT_EQ(Level().FindSeat(Players::Blue)->time, Level().FindSeat(Players::Green)->time);
    Level().GameOver(Players::Red);
    RunToHandOver(m, 10);
    const auto& game = LastGame(m);
    EXPECT_EQ(RankOf(game, Players::Red), 0);
    EXPECT_EQ(RankOf(game, Players::Blue), RankOf(game, Players::Green));
}

// The bot's steps: every shot and every timed-out aim is followed by a wait, and so is a state
// that ends while the frog reloads; in the wait the frog keeps its facing.
TEST_F(ZumaTest, TheBotWaitsAfterEachShotAndWhileItsFrogReloads) {
    ASSERT_TRUE(PlayZuma({true}));
    ZumaFrogAI& bot = Bot(Players::Blue);
    ZumaFrog& frog = Frog(Players::Blue);
    ASSERT_TRUE(Reloaded(Players::Blue));
    General::Common::SaveManager::Settings().difficult = General::Enums::Difficult::Hard;
    for (auto state : {ZumaFrogAI::State::Best, ZumaFrogAI::State::Random})
        EXPECT_EQ(bot.ChangeState(state), ZumaFrogAI::State::Wait);
    frog.Prepare();
    ASSERT_TRUE(frog.Preparing());
    for (auto state : {ZumaFrogAI::State::Idle, ZumaFrogAI::State::Wait})
        EXPECT_EQ(bot.ChangeState(state), ZumaFrogAI::State::Wait);
    EXPECT_GE(bot.Timer(), Tuning::BotWaitTime.x);
    EXPECT_LE(bot.Timer(), Tuning::BotWaitTime.y);
    ASSERT_TRUE(Reloaded(Players::Blue));
    // Ready, the draws cover the row's states; Best and Random aim at a ball of the chain.
    bool aimed = false;
    for (int i = 0; i < 200; ++i) {
        const auto state = bot.ChangeState(ZumaFrogAI::State::Wait);
        if (state == ZumaFrogAI::State::Best || state == ZumaFrogAI::State::Random) {
            const int count = int(Level().zumaLines->Line(Players::Blue)->balls.size());
            EXPECT_LT(bot.TargetIndex(), count);
            aimed = true;
        }
    }
    EXPECT_TRUE(aimed);
    frog.SetDirection({1, 0});
    bot.isActive = false;
    bot.Init(Level().zumaLines->Line(Players::Blue));
    bot.UpdateAI(0.01f);
    EXPECT_EQ(frog.Direction(), engine::Vec2{});
}

// An empty chain gives the bot nothing to aim at: it waits instead of reading past the chain.
TEST_F(ZumaTest, TheBotOfAnEmptyChainWaits) {
    ASSERT_TRUE(LoadZuma({true}));
    ZumaFrogAI& bot = Bot(Players::Blue);
    auto empty = std::make_unique<ZumaLines::LineInfo>();
    bot.Init(empty.get());
    ASSERT_TRUE(RunUntil([] { return Frog(Players::Blue).IsReady(); }, 2));
    for (int i = 0; i < 100; ++i) {
        const auto state = bot.ChangeState(ZumaFrogAI::State::Wait);
        EXPECT_NE(state, ZumaFrogAI::State::Idle);
        bot.UpdateAI(0.5f);
    }
    bot.isActive = false;
}

} // namespace
} // namespace survival
