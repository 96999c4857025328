// BattleCity played headless: bots on every map at each difficulty, the map draw across runs of
// one data folder, a set-up with no loadable map, and a match of two idle people in which the
// test drives the tanks' rules directly (shields, ice, bodies, pickups, the bot's shot choice).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Preferences.h"
#include "engine/core/TestWorld.h"
#include "games/arena/battlecity/BattleCity.h"
#include "games/arena/battlecity/BattleCityScene.h"
#include "tests/support/BotRun.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using Games::BattleCity::BattleCity;
using Games::BattleCity::BonusType;
using Games::BattleCity::MapWeight;
using Games::BattleCity::TankType;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

constexpr const char* LastMap = BattleCity::LastMapPlayerPrefName;

class BattleCityHeadlessTest : public Testing::BotRunTest {
protected:
    void TearDown() override {
        Games::BattleCity::SetMapTableForTests(std::nullopt);
        BotRunTest::TearDown();
    }
    static void UseMaps(std::vector<MapWeight> table) { Games::BattleCity::SetMapTableForTests(std::move(table)); }
    static BotRun::Request Bots(int bots, Difficult difficulty, std::uint32_t seed) {
        BotRun::Request r;
        r.level = "BattleCity";
        r.bots = bots;
        r.difficulty = difficulty;
        r.seed = seed;
        r.maxSeconds = 600;
        return r;
    }
};

TEST_F(BattleCityHeadlessTest, BotsEndByTheirRuleOnEveryMapAndASeedReplays) {
    const Difficult difficulties[] = {Difficult::Easy, Difficult::Medium, Difficult::Hard};
    for (int m = 1; m <= 4; ++m) {
        UseMaps({{"maps/BattleCity" + std::to_string(m), 1}});
        for (int d = 0; d < 3; ++d) {
            const int bots = 2 + (m + d) % 3;
            const auto request = Bots(bots, difficulties[d], std::uint32_t(m * 10 + d));
            SCOPED_TRACE("map " + std::to_string(m) + ", difficulty " + std::to_string(d + 1) + ", bots " + std::to_string(bots));
            const auto out = BotRun::Play(request);
            ASSERT_TRUE(out.ended) << out.error;
            EXPECT_EQ(out.endRuns, 1);
            EXPECT_EQ(out.handOvers, 1);
            EXPECT_EQ(out.coins, 0);
            ASSERT_EQ(int(out.game.players.size()), bots);
            int winners = 0;
            for (const auto& p : out.game.players) winners += p.result == "Last tank standing!";
            EXPECT_LE(winners, 1);  // the last two may go out in one step and share their time
            EXPECT_EQ(engine::Preferences::GetString(LastMap), "maps/BattleCity" + std::to_string(m));
            if (d == m % 3) {
                EXPECT_EQ(out.Summary(), BotRun::Play(request).Summary());
            }
        }
    }
}

// Runs that once never ended: two tanks pushed off the grid wedged for good, and two bots of a
// duel chasing the pickups kept each other whole. No living tank stays in one spot for a minute.
struct EndingRun {
    int bots;
    Difficult difficulty;
    std::uint32_t seed;
};
class BattleCityEndingTest : public BattleCityHeadlessTest, public ::testing::WithParamInterface<EndingRun> {};

TEST_P(BattleCityEndingTest, BotsFinishTheMatch) {
    const auto& row = GetParam();
    auto request = Bots(row.bots, row.difficulty, row.seed);
    struct Still {
        engine::Vec2 at{};
        double since = 0;
    };
    auto still = std::make_shared<std::map<Players, Still>>();
    auto longest = std::make_shared<double>(0);
    request.onFrame = [still, longest](double t) {
        auto* level = BattleCity::Running();
        if (!level || level->State() != Games::Arena::MatchState::Running) return;
        for (const auto& seat : level->GetPlayers()) {
            const auto* tank = seat.Pawn();
            if (seat.dead || !tank) continue;
            auto [it, added] = still->try_emplace(seat.player, Still{tank->Position(), t});
            if (engine::Vec2::Distance(tank->Position(), it->second.at) >= 0.5f) it->second = {tank->Position(), t};
            *longest = std::max(*longest, t - it->second.since);
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_LT(*longest, 60) << "a tank stood wedged";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattleCityEndingTest,
                         ::testing::Values(EndingRun{4, Difficult::Medium, 46}, EndingRun{4, Difficult::Hard, 4},
                                           EndingRun{3, Difficult::Hard, 43}, EndingRun{3, Difficult::Easy, 19},
                                           EndingRun{2, Difficult::Medium, 41}));

TEST_F(BattleCityHeadlessTest, ALoneTankPlaysOnToTheCap) {
    auto request = Bots(1, Difficult::Medium, 3);
    request.maxSeconds = 20;
    const auto out = BotRun::Play(request);
    EXPECT_FALSE(out.ended);
    EXPECT_NE(out.error.find("did not end"), std::string::npos) << out.error;
    EXPECT_EQ(out.endRuns, 0);
}

TEST_F(BattleCityHeadlessTest, RunsOnOneDataFolderNeverPlayTheSameMapTwiceInARow) {
    UseMaps({{"maps/BattleCity1", 1}, {"maps/BattleCity2", 1}, {"maps/BattleCity3", 1}});
    auto request = Bots(2, Difficult::Hard, 5);
    request.keepPreferences = true;
    std::string last;
    for (int run = 0; run < 3; ++run) {
        const auto out = BotRun::Play(request);
        ASSERT_TRUE(out.ended) << out.error;
        const std::string map = engine::Preferences::GetString(LastMap);
        EXPECT_FALSE(map.empty());
        EXPECT_NE(map, last) << "run " << run;
        last = map;
    }
}

TEST_F(BattleCityHeadlessTest, AMapThatDoesNotLoadGivesWayAndNoneFailsTheSetUp) {
    // The last map was the good one, so the broken one is drawn; the good one is played and kept.
    UseMaps({{"maps/missing", 1}, {"maps/BattleCity2", 1}});
    auto request = Bots(2, Difficult::Hard, 2);
    request.keepPreferences = true;
    request.afterBoot = [] { engine::Preferences::SetString(LastMap, "maps/BattleCity2"); };
    auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(engine::Preferences::GetString(LastMap), "maps/BattleCity2");

    UseMaps({{"maps/missing", 1}, {"maps/gone", 1}});
    request.afterBoot = nullptr;
    request.maxSeconds = 5;
    out = BotRun::Play(request);
    EXPECT_FALSE(out.ended);
    EXPECT_EQ(out.endRuns, 0);
    bool named = false;
    for (const auto& line : out.errors) named = named || line.find("maps/missing, maps/gone") != std::string::npos;
    EXPECT_TRUE(named);
}

// Two idle people on the first map; the test plays the rules through the tanks' own calls.
TEST_F(BattleCityHeadlessTest, TheTanksRulesInAMatchOfPeople) {
    UseMaps({{"maps/BattleCity1", 1}});
    struct Seen {
        bool shieldAbsorbed = false, shieldGoneInTwoFrames = false;
        bool dragTurned = false, icedIgnoresDrags = false;
        bool bulletFrozen = false, releasedByTheSecondIce = false, firesAgain = false;
        bool armorKept = false, armorDropsToPower = false;
        bool pickupOnce = false;
        bool botChoices = false;
        bool turnGate = false;
        std::vector<bool> stuck;
        int navJobs = -1;
        bool withAIs = true;
    };
    auto seen = std::make_shared<Seen>();
    auto frame = std::make_shared<int>(0);
    BotRun::Request request;
    request.level = "BattleCity";
    request.bots = 0;
    request.people = {Players::Blue, Players::Green};
    request.difficulty = Difficult::Medium;
    request.seed = 7;
    request.maxSeconds = 30;
    request.onFrame = [seen, frame](double) {
        auto* level = BattleCity::Running();
        if (!level || level->State() != Games::Arena::MatchState::Running) return;
        auto* blue = level->FindPawn(Players::Blue);
        auto* green = level->FindPawn(Players::Green);
        auto* js = blue->GetJoystick();
        const int f = ++*frame;
        if (f == 2) {
            seen->navJobs = level->surface->jobsStarted();
            seen->withAIs = level->WithAIs();
            // A hit on the start shield does nothing but end it.
            green->Damage(Players::Blue);
            seen->shieldAbsorbed = green->Shielded() && green->ShieldTimer() == 0 && green->Health() == 1;
            js->OnDownEvent.Invoke();
            js->OnDragEvent.Invoke({-3, 1});
            seen->dragTurned = blue->Direction().x == -1 && blue->Direction().y == 0;
            js->OnUpEvent.Invoke();
        }
        if (f == 4) seen->shieldGoneInTwoFrames = !green->Shielded();
        if (f == 10) {
            // Blue's one bullet freezes under Green's ice; Blue's own ice then cuts Green's.
            blue->Shoot();
            green->ApplyBonus(BonusType::Ice);
            js->OnDownEvent.Invoke();
            js->OnDragEvent.Invoke({1, 0});
            seen->icedIgnoresDrags = blue->Iced() && blue->Direction().x == 0 && blue->Direction().y == 0;
            for (const auto& b : level->Bullets())
                if (b && b->IsActive() && b->Player() == Players::Blue) seen->bulletFrozen = b->rigidBody2D->velocity().Length() == 0;
            blue->ApplyBonus(BonusType::Ice);
            for (const auto& b : level->Bullets())
                if (b && b->IsActive() && b->Player() == Players::Blue)
                    seen->releasedByTheSecondIce = b->rigidBody2D->velocity().Length() > 1;
        }
        if (f > 10 && f < 600 && !seen->firesAgain && blue->ActiveBullets() == 0) seen->firesAgain = blue->CanShoot();
        if (f == 400) {
            // Bodies: three power-ups make Armor, a fourth keeps it; Armor's three hits drop it one type.
            for (int i = 0; i < 4; ++i) blue->ApplyBonus(BonusType::PowerUp);
            seen->armorKept = blue->BodyType() == TankType::Armor && blue->Health() == 3;
            for (int i = 0; i < 3; ++i) blue->Damage(Players::Green);
            seen->armorDropsToPower = blue->BodyType() == TankType::Power && blue->Shielded();
            // One pickup, two tanks in one step: the first takes it.
            auto* bonus = level->GetBonus();
            bonus->Spawn({0, 0}, BonusType::Ship);
            bonus->OnTriggerEnter2D(*blue->gameObject().GetComponent<engine::Collider2D>());
            bonus->OnTriggerEnter2D(*green->gameObject().GetComponent<engine::Collider2D>());
            seen->pickupOnce = blue->OnWater() && !green->OnWater() && !bonus->IsActive();
            // The bot's shot choice at Medium (default activeDistance 6), for Blue's bot, now Power.
            auto* bot = level->FindBot(Players::Blue);
            const engine::Vec2 brick{-4.25f, 5.25f}, steel{-0.25f, 4.25f};
            seen->botChoices = bot->ActiveDistance() == 9 && bot->WantsToShoot("Player", 5, {}, 15) &&
                               !bot->WantsToShoot("Player", 5, {}, 14) && bot->WantsToShoot("Obstacle", 3, brick, 30) &&
                               !bot->WantsToShoot("Obstacle", 3, brick, 29) && !bot->WantsToShoot("Obstacle", 0.85f, brick, 99) &&
                               !bot->WantsToShoot("Obstacle", 6, brick, 99) && !bot->WantsToShoot("Obstacle", 3, steel, 99) &&
                               level->CanDestroyTile(steel, true);
        }
        if (f == 300) {
            // The turn gate, in the open top lane: on the 0.5 grid (within 0.05), half a unit past the
            // last turn or after 10 refusals.
            auto* bot = level->FindBot(Players::Blue);
            auto at = [blue](float x, float y) { blue->transform().SetPosition({x, y, 0}); };
            bot->SetState(Games::BattleCity::TankAI::State::Patrol);
            at(0.6f, 6);
            bot->Steer({1, 0});
            const bool first = bot->ActiveDirection().x == 1;
            bot->Steer({0, 1});
            const bool offGrid = bot->ActiveDirection().x == 1 && bot->TurnTries() == 1;
            at(0.52f, 6);
            bot->Steer({0, 1});
            const bool onGrid = bot->ActiveDirection().y == 1 && bot->TurnTries() == 0;
            for (int i = 0; i < 11; ++i) bot->Steer({1, 0});
            const bool refused = bot->ActiveDirection().y == 1 && bot->TurnTries() == 11;
            bot->Steer({1, 0});
            const bool back = bot->ActiveDirection().x == 1;
            // Pushed across its way, off the grid only there, it still turns (and the turn snaps it back).
            at(1.02f, 5.93f);
            bot->Steer({0, 1});
            seen->turnGate = first && offGrid && onGrid && refused && back && bot->ActiveDirection().y == 1;
        }
        if (f == 312 || f == 325 || f == 360) seen->stuck.push_back(level->FindBot(Players::Blue)->IsStuck());
        if (f == 420) {
            // Two bullets in one step: one out, one kill.
            green->Damage(Players::Blue);
            green->Damage(Players::Blue);
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result, "Last tank standing!");
    EXPECT_EQ(seen->navJobs, 0) << "people alone build no navigation";
    EXPECT_FALSE(seen->withAIs);
    EXPECT_TRUE(seen->shieldAbsorbed);
    EXPECT_TRUE(seen->shieldGoneInTwoFrames);
    EXPECT_TRUE(seen->dragTurned);
    EXPECT_TRUE(seen->icedIgnoresDrags);
    EXPECT_TRUE(seen->bulletFrozen);
    EXPECT_TRUE(seen->releasedByTheSecondIce);
    EXPECT_TRUE(seen->firesAgain);
    EXPECT_TRUE(seen->armorKept);
    EXPECT_TRUE(seen->armorDropsToPower);
    EXPECT_TRUE(seen->pickupOnce);
    EXPECT_TRUE(seen->botChoices);
    EXPECT_TRUE(seen->turnGate);
    // Standing still: the reference point moves to the tank, the clock starts, and past 0.5 s it is stuck.
    EXPECT_EQ(seen->stuck, (std::vector<bool>{false, false, true}));
}

TEST_F(BattleCityHeadlessTest, TheMeshFollowsTheWallsAtMostEveryTwoSeconds) {
    auto starts = std::make_shared<std::vector<float>>();
    auto updating = std::make_shared<bool>(false);
    auto request = Bots(4, Difficult::Hard, 1);
    request.onFrame = [starts, updating](double) {
        auto* level = BattleCity::Running();
        if (!level || level->State() != Games::Arena::MatchState::Running) return;
        if (level->NavMeshUpdating() && !*updating) starts->push_back(level->Timer());
        *updating = level->NavMeshUpdating();
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_GE(starts->size(), 2u);
    for (std::size_t i = 1; i < starts->size(); ++i) EXPECT_GE((*starts)[i] - (*starts)[i - 1], 2 - 1e-3f);
}

class RaceHost : public engine::Behaviour {};

// The race of a navigation job against its time-out, on the simulated clock.
TEST(BattleCityRace, ATimeOutReportsFalseAndALandedJobTrue) {
    engine::TestWorld::Begin();
    auto host = engine::GameObject::Create("Host")->AddComponent<RaceHost>();
    engine::TaskSource<bool> never, landed;
    auto lost = std::make_shared<bool>(true), won = std::make_shared<bool>(false);
    host->StartRoutine(BattleCity::Race(never.task(), 5, lost));
    host->StartRoutine(BattleCity::Race(landed.task(), 5, won));
    for (int i = 0; i < 30; ++i) engine::World::Tick(1.0 / 60);
    landed.TrySetResult(true);
    engine::World::Tick(1.0 / 60);
    engine::World::Tick(1.0 / 60);
    EXPECT_TRUE(*won);
    EXPECT_TRUE(*lost) << "not yet decided";
    for (int i = 0; i < 300; ++i) engine::World::Tick(1.0 / 60);
    EXPECT_FALSE(*lost);
    never.TrySetResult(true);  // a late landing changes nothing
    engine::World::Tick(1.0 / 60);
    EXPECT_FALSE(*lost);
    engine::TestWorld::End();
}

} // namespace
} // namespace arena
