// Tanks: the hull's drive step, the turret's fire gate, shells, wrecks, the end order and the skip,
// the bot's choices on a small surface, and the game played headless by bots on fixed seeds.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/tanks/Tanks.h"
#include "games/arena/tanks/TanksTuning.h"
#include "tests/support/BotRun.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using namespace Quorrel::Frolix::Games::Tanks;
using engine::Vec2;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

// ---- The drive step ----

TEST(TanksDriveTest, StepTable) {
    const TankDrive t;  // drift 0.95, force 30, turn 3.5, brake 3.5, top speed 20
    const float dt = 0.02f;
    struct Case {
        const char* what;
        Vec2 velocity, direction;
        float drag;
        float expectDrag;
        Vec2 expectForce, expectVelocity;
        float expectRotation;
    };
    // Rotation 0: up is +y, right is +x.
    const Case cases[] = {
        {"no throttle: drag eases towards breakFactor", {0, 0}, {0, 0}, 0.5f, 0.5f + 3.0f * 0.06f, {0, 0}, {0, 0}, 0},
        {"throttle: no drag, force along up", {0, 0}, {0, 1}, 2, 0, {0, 30}, {0, 0}, 0},
        {"reverse throttle pushes back", {0, 0}, {0, -0.5f}, 2, 0, {0, -15}, {0, 0}, 0},
        {"cut-off: at top speed forwards", {0, 21}, {0, 1}, 0, 0, {0, 0}, {0, 21}, 0},
        {"cut-off: at half top speed backwards", {0, -10.5f}, {0, -1}, 0, 0, {0, 0}, {0, -10.5f}, 0},
        {"cut-off: too fast sideways", {21, 0}, {0, 1}, 0, 0, {0, 0}, {21 * 0.95f, 0}, 0},
        {"drift keeps 95 % of the sideways velocity", {4, 3}, {0, 0}, 3.5f, 3.5f, {0, 0}, {3.8f, 3}, 0},
        {"a standing tank never turns", {0, 0}, {1, 0}, 0, 0.21f, {0, 0}, {0, 0}, 0},
        {"at speed 2 and more: full turn, right is clockwise", {0, 2}, {1, 0}, 0, 0.21f, {0, 0}, {0, 2}, -3.5f},
        {"at speed 1: half a turn", {0, 1}, {-1, 0}, 0, 0.21f, {0, 0}, {0, 1}, 1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DriveStep s = StepDrive(t, 0, c.velocity, c.drag, c.direction, dt);
        EXPECT_NEAR(s.drag, c.expectDrag, 1e-4);
        EXPECT_NEAR(s.force.x, c.expectForce.x, 1e-4);
        EXPECT_NEAR(s.force.y, c.expectForce.y, 1e-4);
        EXPECT_NEAR(s.velocity.x, c.expectVelocity.x, 1e-4);
        EXPECT_NEAR(s.velocity.y, c.expectVelocity.y, 1e-4);
        EXPECT_NEAR(s.rotation, c.expectRotation, 1e-4);
    }
    // A turned hull reads the input against its own axes: facing left (90), a stick to the left
    // is throttle.
    const DriveStep turned = StepDrive(t, 90, {}, 0, {-1, 0}, dt);
    EXPECT_NEAR(turned.force.x, -30, 1e-3);
    EXPECT_NEAR(turned.force.y, 0, 1e-3);
}

TEST(TanksRulesTest, FireGateSkipAndEndOrder) {
    EXPECT_TRUE(FireGate(true, true, -0.01f, false));
    EXPECT_FALSE(FireGate(true, true, -0.01f, true));   // moving never fires
    EXPECT_FALSE(FireGate(true, true, 0, false));       // the delay must have run out
    EXPECT_FALSE(FireGate(true, false, -1, false));
    EXPECT_FALSE(FireGate(false, true, -1, false));

    EXPECT_EQ(SkipKills(4, 2), 2);
    EXPECT_EQ(SkipDamage(4, 100, 250), 150);
    // Overkill can lift the damage of all over seats x health: the winner's is clamped at 0.
    EXPECT_EQ(SkipDamage(2, 100, 230), 0);

    // Alive first, then kills, then damage; without the flag all ascending; equal keys keep the
    // seat order.
    const std::vector<EndKey> seats = {{false, 1, 0}, {true, 0, 40}, {false, 0, 1000}, {false, 1, 0}, {false, 2, 5}};
    std::vector<int> order = {0, 1, 2, 3, 4};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return EndsBefore(seats[a], seats[b], true); });
    EXPECT_EQ(order, (std::vector<int>{1, 4, 0, 3, 2}));
    order = {0, 1, 2, 3, 4};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return EndsBefore(seats[a], seats[b], false); });
    EXPECT_EQ(order, (std::vector<int>{2, 0, 3, 4, 1}));
}

// ---- A small arena of bare tanks, driven by direct calls ----

class ProbeTanks : public Tanks {
public:
    void Start() override {}  // built by the test, not by a match
    void Go() { _gameStarted = true; }
    void Build() {
        BuildPools();
        BuildArena();
    }
    TanksPlayer& Seat(Tank& tank, TankAI* bot) {
        tank.Prepare(*this);
        _players.emplace_back(tank.player, Games::Arena::PlayerData{}, &tank, bot);
        _game.players.push_back({"probe", tank.player, "", -1, true});
        return _players.back();
    }
    void Rank() { AssignRanks(); }
    std::vector<TanksPlayer>& All() { return _players; }
    const General::Common::Game& Result() const { return _game; }
};

class ProbeTank : public Tank {
public:
    using Tank::ResetState;
};

class TanksProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Random::Seed(3);
        auto* go = engine::GameObject::Create("Tanks");
        level = go->AddComponent<ProbeTanks>();
        level->resultText = {"Tanks", "result"};
        level->resultDescending = true;
        level->bullet = [](engine::Transform* parent) {
            auto* shell = engine::GameObject::Create("Shell", parent);
            shell->SetLayer(engine::LayerMask::NameToLayer("Active"));
            auto* b = shell->AddComponent<Bullet>();
            b->rigidBody2D = shell->AddComponent<engine::Rigidbody2D>();
            b->rigidBody2D->SetGravityScale(0);
            b->boxCollider2D = shell->AddComponent<engine::BoxCollider2D>();
            return shell;
        };
        level->bulletCount = 3;
        level->obstacle = [](engine::Transform* parent) { return engine::GameObject::Create("Wreck", parent); };
    }
    void TearDown() override { engine::World::Reset(); }

    // A tank facing up at `at` with its turret and muzzle; a bot rides on it.
    ProbeTank* MakeTank(Players colour, Vec2 at, int health = 100) {
        auto* go = engine::GameObject::Create("Tank");
        go->SetTag("Player");
        go->transform().SetPosition({at.x, at.y, 0});
        auto* tank = go->AddComponent<ProbeTank>();
        tank->player = colour;
        tank->health = health;
        tank->rigidBody2D = go->AddComponent<engine::Rigidbody2D>();
        tank->rigidBody2D->SetGravityScale(0);
        tank->boxCollider2D = go->AddComponent<engine::BoxCollider2D>();
        auto* turret = engine::GameObject::Create("Turret", &go->transform());
        tank->turret = &turret->transform();
        auto* muzzle = engine::GameObject::Create("Muzzle", &turret->transform());
        muzzle->transform().SetLocalPosition({0, 1.5f, 0});
        tank->bulletPoint = &muzzle->transform();
        auto* bot = engine::GameObject::Create("Bot", &go->transform())->AddComponent<TankAI>();
        bot->player = colour;
        bot->tank = tank;
        bot->isActive = true;  // the seat needs no controls
        level->Seat(*tank, bot);
        return tank;
    }
    void Begin() {
        level->Build();
        for (auto& seat : level->All()) static_cast<ProbeTank*>(seat.Pawn())->ResetState();
        level->Go();
    }
    int Shots(Players colour) { return level->FindSeat(colour)->shoots; }
    static void Frames(Tank& tank, int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) tank.OnUpdate(dt);
    }

    ProbeTanks* level = nullptr;
};

TEST_F(TanksProbeTest, TheTurretFiresOnlyWhileStillFacingInRangeAndAfterTheDelay) {
    ProbeTank* blue = MakeTank(Players::Blue, {0, 0});
    MakeTank(Players::Green, {0, 10});
    Begin();
    ASSERT_TRUE(blue->Target());
    // A drive input longer than 0.1 never fires.
    blue->Drive({0, 0.5f});
    Frames(*blue, 20);
    EXPECT_EQ(Shots(Players::Blue), 0);
    // The delay ran on meanwhile: released, it fires at once, then again once 0.25 s passed.
    blue->Release();
    blue->OnUpdate(0.06f);
    EXPECT_EQ(Shots(Players::Blue), 1);
    Frames(*blue, 4, 0.06f);  // 0.24 s
    EXPECT_EQ(Shots(Players::Blue), 1);
    Frames(*blue, 1, 0.06f);
    EXPECT_EQ(Shots(Players::Blue), 2);
}

TEST_F(TanksProbeTest, AimAngleRangeAndTurretReturn) {
    ProbeTank* blue = MakeTank(Players::Blue, {0, 0});
    ProbeTank* green = MakeTank(Players::Green, {0, 10});
    Begin();
    blue->aimSpeed = 0;  // the turret holds still: only the angle decides
    green->Body()->SetPosition({std::tan(1.4f * 3.14159265f / 180) * 10, 10, 0});
    EXPECT_TRUE(blue->IsFace());
    green->Body()->SetPosition({std::tan(1.6f * 3.14159265f / 180) * 10, 10, 0});
    EXPECT_FALSE(blue->IsFace());
    Frames(*blue, 20);
    EXPECT_EQ(Shots(Players::Blue), 0);

    // Beyond 20 it does not fire; beyond 40 the turret turns back to straight ahead.
    blue->aimSpeed = 10;
    green->Body()->SetPosition({0, 45, 0});
    blue->turret->SetLocalEulerAngles({0, 0, 30});
    Frames(*blue, 10);  // half a second: 5 degrees back
    EXPECT_NEAR(blue->turret->localEulerAngles().z, 25, 1e-3);
    EXPECT_EQ(Shots(Players::Blue), 0);
    // Within 40 it turns towards the target.
    green->Body()->SetPosition({-30, 0, 0});
    Frames(*blue, 10);
    EXPECT_NEAR(engine::MathUtil::DeltaAngle(blue->turret->rotationZ(), 30), 0, 1e-3);
    EXPECT_EQ(Shots(Players::Blue), 0);
}

TEST_F(TanksProbeTest, TargetsAreTheNearestLivingRivalAndTiesGoToTheEarlierSeat) {
    ProbeTank* blue = MakeTank(Players::Blue, {0, 0});
    ProbeTank* green = MakeTank(Players::Green, {0, 30});
    ProbeTank* red = MakeTank(Players::Red, {30, 0});
    ProbeTank* pink = MakeTank(Players::Pink, {0, -30});
    Begin();
    EXPECT_EQ(level->GetNearTank(Players::Blue, {0, 0}), green);  // three at 30: the earliest seat
    EXPECT_EQ(level->GetNearTank(Players::Blue, {0, 0}, 20), nullptr);
    EXPECT_EQ(level->GetNearTank(Players::Green, {0, 0}), blue);
    // Out of range: a nearer rival is looked for every frame.
    EXPECT_EQ(blue->Target(), green);
    red->Body()->SetPosition({15, 0, 0});
    blue->OnUpdate(0.02f);
    EXPECT_EQ(blue->Target(), red);
    // A destroyed target is replaced through OnDead.
    red->TakeDamage(1000, Players::Pink);
    EXPECT_TRUE(red->IsDead());
    EXPECT_EQ(blue->Target(), green);
    EXPECT_EQ(level->GetNearTank(Players::Blue, {15, 0}), green);
    (void)pink;
}

TEST_F(TanksProbeTest, ShellsFlyStraightForTheirRangeAndAMissTiltsOnlyTheLook) {
    ProbeTank* blue = MakeTank(Players::Blue, {0, 0});
    MakeTank(Players::Green, {0, 11.5f});
    Begin();
    blue->miss = 2;
    blue->Shoot();
    Bullet* shell = nullptr;
    level->Bullets().ForEach([&](Bullet& b) {
        if (b.IsActive()) shell = &b;
    });
    ASSERT_TRUE(shell);
    EXPECT_EQ(Shots(Players::Blue), 1);
    // 10 units from the muzzle at bulletSpeed 50, measured tank to tank (11.5): 1.15 s.
    EXPECT_NEAR(shell->DeathTime() - engine::Time::time(), 11.5f / 10, 1e-4);
    const Vec2 v = shell->rigidBody2D->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, 10, 1e-4);
    const float tilt = engine::MathUtil::DeltaAngle(0, shell->transform().rotationZ());
    EXPECT_LE(std::abs(tilt), 2.0001f);
    EXPECT_GE(shell->Damage(), 10);
    EXPECT_LT(shell->Damage(), 21);
}

TEST_F(TanksProbeTest, AKillingHitDestroysOnceAndAWreckHitIsStillCredited) {
    ProbeTank* blue = MakeTank(Players::Blue, {0, 0});
    ProbeTank* green = MakeTank(Players::Green, {0, 10}, 20);
    MakeTank(Players::Red, {10, 0});
    Begin();
    Bullet* shell = level->GetFreeBullet();
    shell->bulletDamage = {30, 31};
    shell->Shoot(Players::Blue, {0, 1.5f}, {0, 1}, 0, 10);
    int damaged = 0;
    green->OnDamaged.Subscribe([&](int) { ++damaged; });
    level->BulletDamage(*shell, green);
    EXPECT_TRUE(green->IsDead());
    EXPECT_EQ(green->ActualHealth(), 0);
    EXPECT_EQ(level->FindSeat(Players::Blue)->damage, 30);  // the overkill stays credited
    EXPECT_EQ(level->FindSeat(Players::Blue)->score, 1);
    EXPECT_TRUE(level->FindSeat(Players::Green)->dead);
    EXPECT_EQ(green->rigidBody2D->bodyType(), engine::RigidbodyType2D::Static);
    // The wreck takes no more damage, but the shooter is credited (kept as the rules state it).
    level->BulletDamage(*shell, green);
    EXPECT_EQ(level->FindSeat(Players::Blue)->damage, 60);
    EXPECT_EQ(level->FindSeat(Players::Blue)->score, 1);
    EXPECT_EQ(damaged, 1);
    // A contact with no tank deals nothing.
    level->BulletDamage(*shell, nullptr);
    EXPECT_EQ(level->FindSeat(Players::Blue)->damage, 60);
    (void)blue;
}

TEST_F(TanksProbeTest, FourWrecksAtMostAndTheActivePairIsRestoredWithTheLevel) {
    MakeTank(Players::Blue, {0, 0});
    MakeTank(Players::Green, {0, 10});
    const int active = engine::LayerMask::NameToLayer("Active");
    ASSERT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(active, active));
    Begin();
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(active, active));
    for (int i = 0; i < 5; ++i) level->SetObstacle({float(i), 0});
    ASSERT_EQ(level->Obstacles().size(), 4u);
    for (const auto& wreck : level->Obstacles()) EXPECT_TRUE(wreck->activeSelf());
    EXPECT_NEAR(level->Obstacles().back()->transform().position().x, 3, 1e-5);  // the fifth placed none
    // Shells of the next scene collide with one another again.
    engine::World::Destroy(&level->gameObject());
    engine::World::Tick(1.0 / 60);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(active, active));
}

TEST_F(TanksProbeTest, EndOrderSharedRanksAndTwoOutsInOneStep) {
    MakeTank(Players::Blue, {0, 0});
    MakeTank(Players::Green, {0, 10});
    MakeTank(Players::Red, {10, 0});
    MakeTank(Players::Pink, {10, 10});
    Begin();
    auto& seats = level->All();
    // Green and Red were destroyed together; Blue with 1 kill and 0 damage and Pink with 0 kills
    // and 1000 damage share a SubScore of 1000, so they share a rank though sorted by kills.
    for (auto& s : seats) s.dead = true;
    seats[0].score = 1;
    seats[3].damage = 1000;
    seats[1].damage = 5;
    level->Rank();
    std::vector<std::pair<Players, int>> ranks;
    for (const auto& p : level->Result().players) ranks.emplace_back(p.player, p.rank);
    const auto rankOf = [&](Players c) {
        for (auto [p, r] : ranks)
            if (p == c) return r;
        return -2;
    };
    EXPECT_EQ(rankOf(Players::Blue), rankOf(Players::Pink));
    EXPECT_LT(rankOf(Players::Blue), rankOf(Players::Green));
    EXPECT_LT(rankOf(Players::Green), rankOf(Players::Red));
    EXPECT_EQ(seats[0].player, Players::Blue);  // the seats stand in the end order
    EXPECT_EQ(seats[1].player, Players::Pink);
}

// ---- The bot on a small surface ----

class TanksBotTest : public TanksProbeTest {
protected:
    void SetUp() override {
        TanksProbeTest::SetUp();
        auto* navGo = engine::GameObject::Create("Surface");
        surface = navGo->AddComponent<engine::NavSurface>();
        surface->bounds = {-15, -15, 30, 30};
        surface->cellSize = 0.25f;
        surface->agentRadius = 0.5f;
        surface->colliderLayers = engine::LayerMask::GetMask({"Default"});
    }
    TankAI* BotOf(Tank& tank) {
        auto* bot = tank.GetComponentInChildren<TankAI>();
        auto* agent = bot->gameObject().AddComponent<engine::NavAgent>();
        agent->surface = surface;
        agent->speed = 6;
        bot->agent = agent;
        bot->Init();
        return bot;
    }
    engine::NavSurface* surface = nullptr;
};

TEST_F(TanksBotTest, HoldsChasesPastAWallAndRepositions) {
    ProbeTank* blue = MakeTank(Players::Blue, {-5, 0});
    ProbeTank* green = MakeTank(Players::Green, {5, 0});
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 20, 0});  // out of the way for now
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 8});
    ASSERT_TRUE(surface->BuildNow());
    TankAI* bot = BotOf(*blue);
    Begin();
    // In range on a clear line: it holds.
    blue->Drive({1, 0});
    bot->OnUpdate(0.02f);
    EXPECT_EQ(blue->Direction().Length(), 0);

    // A wall on the line: it chases along a path to the target.
    wall->transform().SetPosition({0, 0, 0});
    ASSERT_TRUE(surface->BuildNow());
    bot->OnUpdate(0.02f);
    EXPECT_NEAR(Vec2::Distance(bot->Destination(), green->Position()), 0, 1e-3);
    EXPECT_GT(blue->Direction().Length(), 0.5f);

    // Clear but out of range: a new point every 1 to 3 s.
    wall->transform().SetPosition({0, 20, 0});
    ASSERT_TRUE(surface->BuildNow());
    green->Body()->SetPosition({5, 14, 0});
    blue->Body()->SetPosition({-5, -14, 0});
    bot->OnUpdate(0.02f);
    const float drive = bot->DriveTime();
    EXPECT_GE(drive, 1);
    EXPECT_LE(drive, 3);
    const Vec2 first = bot->Destination();
    bot->OnUpdate(0.5f);
    EXPECT_EQ(bot->Destination(), first);
    EXPECT_NEAR(bot->DriveTime(), drive - 0.5f, 1e-4);
}

TEST_F(TanksBotTest, AHitStartsAnEscapeAndAFailedSampleKeepsTheDestination) {
    ProbeTank* blue = MakeTank(Players::Blue, {-5, 0});
    MakeTank(Players::Green, {5, 0});
    TankAI* bot = BotOf(*blue);
    Begin();
    // No mesh yet: the sample finds nothing and the destination stays where the tank stood.
    blue->TakeDamage(10, Players::Green);
    EXPECT_GE(bot->EscapeTime(), 1);
    EXPECT_LE(bot->EscapeTime(), 3);
    EXPECT_EQ(bot->Destination(), Vec2(-5, 0));
    ASSERT_TRUE(surface->BuildNow());
    blue->TakeDamage(10, Players::Green);
    EXPECT_LE(Vec2::Distance(bot->Destination(), blue->Position()), 2 * blue->ShootDistance());
    EXPECT_NE(bot->Destination(), Vec2(-5, 0));
    // During the escape it drives on, in range or not, until the time is spent.
    const float escape = bot->EscapeTime();
    bot->OnUpdate(0.25f);
    EXPECT_NEAR(bot->EscapeTime(), escape - 0.25f, 1e-4);
    EXPECT_GT(blue->Direction().Length(), 0.5f);
}

// A bot that holds still to fire counts as stuck after 5 s without moving half a unit, and
// escapes although nothing hit it.
TEST_F(TanksBotTest, HoldingStillForFiveSecondsCountsAsStuck) {
    ProbeTank* blue = MakeTank(Players::Blue, {-5, 0});
    ProbeTank* green = MakeTank(Players::Green, {5, 0});
    blue->shootDelay = green->shootDelay = 1000;  // no shells: no hit starts an escape
    ASSERT_TRUE(surface->BuildNow());
    TankAI* bot = BotOf(*blue);
    Begin();
    double escapedAt = -1;
    for (int frame = 1; frame <= 6 * 60 && escapedAt < 0; ++frame) {
        engine::World::Tick(1.0 / 60);
        if (bot->EscapeTime() > 0) escapedAt = frame / 60.0;
    }
    EXPECT_GT(escapedAt, 5.0);
    EXPECT_LT(escapedAt, 5.2);
    EXPECT_GT(blue->Direction().Length(), 0.5f);
}

// ---- Headless matches ----

class TanksHeadlessTest : public Testing::BotRunTest {};

Tanks* Level() { return dynamic_cast<Tanks*>(Games::Level::Existing()); }

TEST_F(TanksHeadlessTest, BotsPlayToTheLastTankAtEachDifficulty) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 2; bots <= 4; ++bots) {
            BotRun::Request request;
            request.level = "Tanks";
            request.bots = bots;
            request.difficulty = difficulty;
            request.seed = std::uint32_t(7 * bots + int(difficulty));
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            int requests = 0, completions = 0, wrecks = 0;
            request.onFrame = [&](double) {
                if (auto* level = Level()) {
                    requests = level->SurfaceRequests();
                    completions = level->SurfaceCompletions();
                    wrecks = int(std::count_if(level->Obstacles().begin(), level->Obstacles().end(),
                                               [](const auto& w) { return w && w->activeSelf(); }));
                }
            };
            const auto out = BotRun::Play(request);
            ASSERT_TRUE(out.ended) << out.error;
            EXPECT_EQ(out.endRuns, 1);
            EXPECT_EQ(out.handOvers, 1);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            // One tank drives on: it alone ranks first; every other seat left a wreck.
            EXPECT_EQ(std::count_if(out.game.players.begin(), out.game.players.end(),
                                    [](const auto& p) { return p.rank == 0; }),
                      1)
                << out.Summary();
            EXPECT_GE(wrecks, bots - 2);  // the last out may land in the end frame
            // The start's mesh update and one per wreck, each answered (updates close together
            // merge into one follow-up job and still answer every request).
            EXPECT_GE(requests, 1);
            EXPECT_LE(requests - completions, 1);
            for (const auto& p : out.game.players) EXPECT_NE(p.result.find("Kills: "), std::string::npos);
        }
}

TEST_F(TanksHeadlessTest, ASeedReplaysAndALoneTankRunsToTheCap) {
    BotRun::Request request;
    request.level = "Tanks";
    request.bots = 4;
    request.difficulty = Difficult::Hard;
    request.seed = 5;
    const auto first = BotRun::Play(request);
    const auto second = BotRun::Play(request);
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), second.Summary());

    // With one seat there is no rival: the match waits for the cap.
    BotRun::Request alone;
    alone.level = "Tanks";
    alone.bots = 1;
    alone.seed = 2;
    alone.maxSeconds = 30;
    const auto lone = BotRun::Play(alone);
    EXPECT_FALSE(lone.ended);
    EXPECT_EQ(lone.endRuns, 0);
}

// The skip with three bots alive leaves one, chosen at random, in play as the winner; the others
// are out without wrecks.
TEST_F(TanksHeadlessTest, TheSkipLeavesOneRandomWinner) {
    BotRun::Request request;
    request.level = "Tanks";
    request.bots = 3;
    request.people = {Players::Blue};
    request.seed = 4;
    request.skipAfter = 0.5;
    int wrecksAtEnd = -1;
    bool shot = false;
    request.onFrame = [&](double seconds) {
        auto* level = Level();
        if (!level) return;
        // The person's tank goes out first, so only bots play on and the skip is offered.
        if (!shot && seconds > 0.5 && level->State() == Games::Arena::MatchState::Running)
            if (auto* seat = level->FindSeat(Players::Blue); seat && seat->tank()) {
                seat->tank()->TakeDamage(1000, Players::Red);
                shot = true;
            }
        if (level->State() == Games::Arena::MatchState::Ended && wrecksAtEnd < 0)
            wrecksAtEnd = int(std::count_if(level->Obstacles().begin(), level->Obstacles().end(),
                                            [](const auto& w) { return w && w->activeSelf(); }));
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.skipsPressed, 1) << out.Summary();
    EXPECT_GE(out.RankOf(Players::Blue), 1) << out.Summary();
    EXPECT_EQ(std::count_if(out.game.players.begin(), out.game.players.end(), [](const auto& p) { return p.rank == 0; }), 1)
        << out.Summary();
    EXPECT_EQ(wrecksAtEnd, 1);  // only the person's tank left one
}

} // namespace
} // namespace arena
