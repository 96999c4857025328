// The Bombers bot in a running level: scheduling, taking results, waiting, freezing, pauses and
// the level going away with jobs still out.
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "tests/arena/BombersFixture.h"

namespace arena {
namespace {

using Type = BomberAI::TargetType;

// Exposes the bot's steps so a test can run them one at a time.
class OpenBot : public BomberAI {
public:
    using BomberAI::_anotherPlayersGrid;
    using BomberAI::_buffers;
    using BomberAI::_safeZoneRefreshedFrame;
    using BomberAI::_safeZoned;
    using BomberAI::_target;
    using BomberAI::_waitingTime;
    using BomberAI::_wantRefreshTarget;
    using BomberAI::_wantSafeZone;
    using BomberAI::Complete;
};

class BomberAIPlayTest : public BombersTest {
protected:
    void TearDown() override {
        engine::Jobs::SetInline(_inlineWas);
        BombersTest::TearDown();
    }
    // Green is a real bot (the others are people, out of the way) on an empty field.
    OpenBot* GreenBotOnEmptyField() {
        if (!PlayBombers({false, true})) return nullptr;
        ClearMap();
        PutAway(Players::Blue);
        Put(Players::Green, {2, 2});
        auto& level = Level();
        auto* bot = engine::GameObject::Create("OpenBot")->AddComponent<OpenBot>();
        bot->player = Players::Green;
        bot->bomber = &PawnOf(Players::Green);
        // The fixture's bot of the seat steps aside for this one.
        if (auto* old = level.FindBot(Players::Green)) old->isActive = false;
        bot->Init(level);
        bot->isActive = true;
        _bot = bot;
        return bot;
    }
    static void Step(OpenBot& bot) {
        bot.OnUpdate(engine::Time::deltaTime());
        bot.OnLateUpdate(engine::Time::deltaTime());
    }

    OpenBot* _bot = nullptr;
    bool _inlineWas = engine::Jobs::IsInline();
};

TEST_F(BomberAIPlayTest, ASearchResultIsTakenInTheSameFrameWithoutTheOwnCellAndAnEmptyOneWaits) {
    engine::Jobs::SetInline(true);
    OpenBot* bot = GreenBotOnEmptyField();
    ASSERT_TRUE(bot);
    auto& level = Level();
    Lay(".....b", 2);  // a brick three cells right of the bot
    level.RefreshGrid();
    bot->OnGridChanged();
    EXPECT_TRUE(bot->_wantRefreshTarget);
    bot->OnUpdate(0.016f);
    EXPECT_TRUE(bot->Pending());
    bot->OnLateUpdate(0.016f);
    EXPECT_FALSE(bot->Pending());
    const auto& t = bot->CurrentTarget();
    EXPECT_NE(t.type, Type::None);
    ASSERT_FALSE(t.path.empty());
    if (t.path.size() > 1) {
        EXPECT_NE(t.path.front(), (Cell{2, 2}));
    }
    EXPECT_EQ(bot->_safeZoneRefreshedFrame, (long long)engine::Time::frameCount());

    // Boxed in on its own bomb: no safe cell, an empty path and a wait.
    bot->_target = {};
    for (const Cell d : BomberAI::Directions) {
        const Cell c{2 + d.x, 2 + d.y};
        if (!level.OccupantAt(c)) Lay(std::string(std::size_t(c.x), '.') + "b", c.y);
    }
    Lay("..o", 2, Players::Green);
    level.RefreshGrid();
    bot->_wantRefreshTarget = true;
    Step(*bot);
    EXPECT_TRUE(bot->CurrentTarget().path.empty());
    EXPECT_GE(bot->WaitingTime(), 0.25f);
    EXPECT_LE(bot->WaitingTime(), 1.f);
}

TEST_F(BomberAIPlayTest, CompleteByTargetTypeAndTheAnswerIsFreshForOneFrame) {
    engine::Jobs::SetInline(true);
    OpenBot* bot = GreenBotOnEmptyField();
    ASSERT_TRUE(bot);
    Bomber& green = PawnOf(Players::Green);
    const auto now = (long long)engine::Time::frameCount();
    struct Case {
        const char* name;
        Type type;
        long long answerAge;  // frames since the safe-zone answer
        bool safe;
        bool bombs, wantsCheck, wantsSearch, waits;
    };
    const std::vector<Case> cases = {
        {"safe: a wait, then a search", Type::Safe, 0, true, false, false, true, true},
        {"pickup: a search", Type::Bonus, 0, true, false, false, true, false},
        {"bricks, fresh and unsafe: a short wait", Type::DestroyTwo, 0, false, false, false, false, true},
        {"bricks, stale: a check", Type::DestroyThree, 2, true, false, true, false, false},
        {"bricks, fresh and safe: a bomb", Type::DestroyOne, 1, true, true, false, false, false},
        {"rival gone: a search", Type::Player, 0, true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bot->_target = {c.type, {2, 2}, {}};
        bot->_safeZoneRefreshedFrame = now - c.answerAge;
        bot->_safeZoned = c.safe;
        bot->_wantRefreshTarget = bot->_wantSafeZone = false;
        bot->_waitingTime = 0;
        const int before = green.BombCount();
        bot->Complete();
        EXPECT_EQ(green.BombCount() > before, c.bombs);
        EXPECT_EQ(bot->_wantSafeZone, c.wantsCheck);
        EXPECT_EQ(bot->_wantRefreshTarget, c.wantsSearch);
        EXPECT_EQ(bot->WaitingTime() > 0, c.waits);
        EXPECT_EQ(green.Direction(), (engine::Vec2{}));
        if (c.bombs) {
            // Its bomb is out: at bricks it waits until it has one again.
            bot->_waitingTime = 0;
            bot->_safeZoneRefreshedFrame = now;
            bot->Complete();
            EXPECT_GT(bot->WaitingTime(), 0.2f);
            EXPECT_EQ(bot->CurrentTarget().type, c.type);
        }
    }
    // A target type outside the list is a programming error.
    bot->_target.type = Type(42);
    EXPECT_THROW(bot->Complete(), std::out_of_range);
}

TEST_F(BomberAIPlayTest, AFrozenPawnNeitherDecidesNorSteersAndAPauseHoldsTheJobsToTheNextLateStep) {
    engine::Jobs::SetMode(engine::JobMode::Workers);  // the jobs stay out until taken
    OpenBot* bot = GreenBotOnEmptyField();
    ASSERT_TRUE(bot);
    Bomber& green = PawnOf(Players::Green);
    green.Ice(true);
    bot->_wantRefreshTarget = true;
    Step(*bot);
    EXPECT_FALSE(bot->Pending());
    EXPECT_TRUE(bot->_wantRefreshTarget);
    green.Ice(false);

    // Scheduled, then paused before the late step: nothing is taken while paused, the jobs are
    // taken at the first late step after the resume.
    bot->OnUpdate(0.016f);
    ASSERT_TRUE(bot->Pending());
    Screen()->Pause(true);
    Frames(30);
    bot->OnLateUpdate(0.016f);
    EXPECT_TRUE(bot->Pending());
    Screen()->Pause(false);
    ASSERT_TRUE(RunUntil([&] { return !Level().GamePaused(); }, 3));
    bot->OnLateUpdate(0.016f);
    EXPECT_FALSE(bot->Pending());
}

TEST_F(BomberAIPlayTest, TheLevelDestroyedWhilePausedWithJobsOutCompletesThemBeforeTheCopiesGo) {
    engine::Jobs::SetMode(engine::JobMode::Workers);  // the jobs stay out until taken
    ASSERT_TRUE(PlayBombers({false, true}));
    engine::Ref<TestBomberAI> bot(dynamic_cast<TestBomberAI*>(Level().FindBot(Players::Green)));
    ASSERT_TRUE(bot && bot->isActive);
    bot->OnGridChanged();
    bot->OnUpdate(0.016f);
    ASSERT_TRUE(bot->Pending());
    Screen()->Pause(true);
    Frames(2);
    engine::World::Destroy(&Level().gameObject());
    Frames(1);
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->stops, 1);
    EXPECT_TRUE(bot->copiesAtStop);
    EXPECT_TRUE(bot->Disposed());
    EXPECT_FALSE(bot->Pending());
    bot->Dispose();  // again: frees nothing
    EXPECT_TRUE(bot->Disposed());
}

} // namespace
} // namespace arena
