// Drive's car, race progress and bot on a small flat fixture: one car on a square of road in a
// world without a match, its steps called one by one and the physics stepped by the world.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/steering/drive/Driver.h"
#include "games/steering/drive/DriverAI.h"
#include "games/steering/drive/Drivers.h"
#include "tests/core/CoreTest.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Drive;
using engine::Vec2;
using engine::Vec3;
using General::Enums::Difficult;

constexpr float Step = 0.02f;

class DriveCarTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Physics2D::SetGravity({0, 0});
        // A road square of 20 round the origin.
        auto* road = engine::GameObject::Create("Road");
        road->SetTag("Road");
        road->SetLayer(engine::LayerMask::NameToLayer("Road"));
        auto* box = road->AddComponent<engine::BoxCollider2D>();
        box->SetSize({20, 20});
        box->SetTrigger(true);

        auto* go = engine::GameObject::Create("Car");
        rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(1);
        rb->SetDrag(0);
        rb->SetAngularDrag(0);
        go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 2});
        car = go->AddComponent<Driver>();
        car->rigidBody2d = rb;
        car->collider2d = go->GetComponent<engine::BoxCollider2D>();
        car->roadLayerMask = engine::LayerMask::GetMask({"Road"});
        car->torqueCurve = engine::Curve::Constant(0, 1, 1);
        car->backwardForceCurve = engine::Curve::Linear(0, 0, 1, 0.5f);
        look = engine::GameObject::Create("Look", &go->transform())->AddComponent<engine::SpriteRenderer>();
        look->sortingOrder = 5;
        car->topSortingLift = 100;
        for (Vec2 at : {Vec2{-0.4f, 0.6f}, Vec2{0.4f, 0.6f}, Vec2{-0.4f, -0.6f}, Vec2{0.4f, -0.6f}}) {
            auto* w = engine::GameObject::Create("Wheel", &go->transform());
            w->transform().SetLocalPosition({at, 0});
            auto* wheel = w->AddComponent<DriverWheel>();
            wheel->driver = car;
            car->wheels.emplace_back(wheel);
        }
    }

    void Drag(Vec2 direction) {
        car->Drive(direction);
        car->ApplyInputs();
    }
    engine::GameObject* Trigger(const std::string& tag) {
        auto* go = engine::GameObject::Create(tag);
        go->SetTag(tag);
        go->AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
        return go;
    }
    int Layer() const { return car->gameObject().layer(); }

    engine::Rigidbody2D* rb = nullptr;
    Driver* car = nullptr;
    engine::SpriteRenderer* look = nullptr;
};

// The gear of a touch is chosen by its first frame outside the dead zone, and holds for the
// whole touch; inside the dead zone the throttle follows the stick but nothing steers.
TEST_F(DriveCarTest, AGearIsChosenOncePerTouch) {
    struct Row {
        const char* name;
        std::vector<Vec2> drags;  // in one touch, the car at rest heading up
        float acceleration, steering;
    };
    const Row rows[] = {
        {"ahead", {{0, 1}}, 1, 0},
        {"ahead and right", {{0.6f, 0.8f}}, 1, -0.6f},
        {"behind", {{0, -1}}, -1, 0},
        {"behind then ahead", {{0, -1}, {0, 1}}, -1, 1},  // still backward: ahead lies behind the reversing car
        {"ahead then behind", {{0, 1}, {0, -1}}, 1, 1},   // still forward: full lock
        {"dead zone", {{0.05f, 0}}, 0.05f, 0},
        {"dead zone then behind", {{0.05f, 0}, {0, -1}}, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        car->Release();
        car->ApplyInputs();
        car->Press();
        for (Vec2 d : row.drags) Drag(d);
        EXPECT_NEAR(car->Acceleration(), row.acceleration, 1e-5f);
        EXPECT_NEAR(car->Steering(), row.steering, 1e-5f);
    }
}

TEST_F(DriveCarTest, SteeringFollowsTheStickAndLocksFullBeyondNinetyDegrees) {
    struct Row {
        Vec2 stick;
        bool forward, moving;
        float steering;
    };
    const Vec2 up{0, 1}, right{1, 0};
    for (const Row& r : {Row{{0.5f, 1}, true, true, -0.5f}, Row{{-0.5f, 1}, true, true, 0.5f},
                         Row{{-1, -1}, true, true, 1}, Row{{1, -1}, true, true, -1}, Row{{0, -1}, true, true, 1},
                         Row{{0, -1}, false, true, 0}, Row{{1, 1}, false, true, -1}, Row{{1, 1}, true, false, 0}})
        EXPECT_FLOAT_EQ(Driver::CalcSteering(r.stick, up, right, r.forward, r.moving), r.steering)
            << r.stick.x << "," << r.stick.y << " forward " << r.forward;
}

// A backward throttle brakes with the plain force while the car runs ahead above speed 1 in
// forward gear; at 1 or less, or rolling backward, it reverses by the backward curve.
TEST_F(DriveCarTest, ABackwardThrottleBrakesThenReverses) {
    struct Row {
        Vec2 velocity;
        float force;  // along the car's up axis
        Driver::Gears gear;
    };
    for (const Row& r : {Row{{0, 5}, -1000, Driver::Gears::Forward}, Row{{0, 1}, -500, Driver::Gears::Reverse},
                         Row{{0, -3}, -500, Driver::Gears::Reverse}, Row{{0, 0}, -500, Driver::Gears::Reverse}}) {
        SCOPED_TRACE(r.velocity.y);
        car->SetAcceleration(1);
        car->ApplyEngineForce();  // forward gear
        rb->SetVelocity(r.velocity);
        car->SetAcceleration(-1);
        car->ApplyEngineForce();
        EXPECT_NEAR(car->EngineForce().y, r.force, 1e-3f);
        EXPECT_EQ(car->CurrentGear(), r.gear);
    }
    // Once in reverse it stays there while the throttle is backward, whatever the speed.
    rb->SetVelocity({0, 5});
    car->ApplyEngineForce();
    EXPECT_NEAR(car->EngineForce().y, -500, 1e-3f);
}

// Every wheel pushes the engine force times the step; off the road the throttle is halved.
TEST_F(DriveCarTest, TheWheelsPushAndTheGrassHalvesTheThrottle) {
    for (bool offRoad : {false, true}) {
        SCOPED_TRACE(offRoad);
        rb->SetPosition({offRoad ? 15.f : 0.f, 0});
        rb->SetVelocity({});
        rb->SetRotation(0);
        engine::Physics2D::SyncTransforms();
        car->SenseRoad();
        EXPECT_EQ(car->IsOffRoad(), offRoad);
        car->SetAcceleration(1);
        car->ApplyEngineForce();
        for (auto& w : car->wheels) w->EnginePhysics(Step);
        engine::Physics2D::Simulate(Step);
        // Four wheels of 1000 x 0.02 (halved off the road) for one step on a mass of 1.
        EXPECT_NEAR(rb->velocity().y, (offRoad ? 40.f : 80.f) * Step, 1e-3f);
        EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f);  // the wheels stand square round the centre
    }
}

// The side grip falls from 100 at standstill to 10 at speed 50 and above.
TEST_F(DriveCarTest, TheSideGripWeakensWithSpeed) {
    for (float speed : {0.5f, 25.f, 50.f, 80.f}) {
        SCOPED_TRACE(speed);
        rb->SetRotation(0);
        rb->SetVelocity({speed, 0});  // all of it sideways
        car->ApplySlideVelocity(Step);
        engine::Physics2D::Simulate(Step);
        const float grip = 100 + (10 - 100) * std::min(speed * 0.02f, 1.f);
        EXPECT_NEAR(car->SlideSpeed(), speed, 1e-4f);
        EXPECT_NEAR(rb->velocity().x, speed - speed * grip * Step * Step, 1e-3f * speed);
    }
}

TEST_F(DriveCarTest, TheTorqueTurnsTheOtherWayInReverse) {
    for (bool reverse : {false, true}) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        car->SetAcceleration(reverse ? -1.f : 1.f);
        car->ApplyEngineForce();
        car->SetSteering(1);
        car->ApplyTorque(Step);
        engine::Physics2D::Simulate(Step);
        EXPECT_EQ(rb->angularVelocity() > 0, !reverse) << rb->angularVelocity();
        EXPECT_NE(rb->angularVelocity(), 0);
    }
}

TEST_F(DriveCarTest, TheNormalisedSpeedIsCappedAndZeroWithoutAFullSpeed) {
    rb->SetVelocity({0, 45});
    EXPECT_FLOAT_EQ(car->NormalizedSpeed(), 1);
    rb->SetVelocity({0, 15});
    EXPECT_FLOAT_EQ(car->NormalizedSpeed(), 0.5f);
    car->fullThrottleVelocity = 0;
    EXPECT_FLOAT_EQ(car->NormalizedSpeed(), 0);
}

// Two overlapping "TapTop" lift the car; it comes down only once it has left both. Inside three
// the count stops at 2. "TapJump" acts only on the deck. A respawn from the deck is on the ground.
TEST_F(DriveCarTest, BridgeTriggersLiftAndLowerTheCar) {
    auto* a = Trigger("TapTop")->GetComponent<engine::BoxCollider2D>();
    auto* b = Trigger("TapTop")->GetComponent<engine::BoxCollider2D>();
    auto* c = Trigger("TapTop")->GetComponent<engine::BoxCollider2D>();
    auto* jump = Trigger("TapJump")->GetComponent<engine::BoxCollider2D>();
    const int ground = Driver::DefaultLayer(), top = Driver::AlwaysTopLayer(), ignore = Driver::RoadIgnoreLayer();
    struct Row {
        const char* name;
        std::vector<std::pair<engine::Collider2D*, bool>> events;  // trigger, entered
        bool isTop;
        int count, layer;
    };
    const Row rows[] = {
        {"one", {{a, true}}, false, 1, ground},
        {"two", {{a, true}, {b, true}}, true, 2, top},
        {"two, one left", {{a, true}, {b, true}, {a, false}}, true, 1, top},
        {"two, both left", {{a, true}, {b, true}, {a, false}, {b, false}}, false, 0, ground},
        {"three", {{a, true}, {b, true}, {c, true}}, true, 2, top},
        {"three, two left", {{a, true}, {b, true}, {c, true}, {a, false}, {b, false}}, false, 0, ground},
        {"left without entering", {{a, false}}, false, 0, ground},
        {"jump on the ground", {{jump, true}}, false, 0, ground},
        {"jump on the deck", {{a, true}, {b, true}, {jump, true}}, true, 2, ignore},
        {"jump left", {{a, true}, {b, true}, {jump, true}, {jump, false}}, true, 2, top},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        car->Respawn();
        ASSERT_EQ(Layer(), ground);
        for (auto [trigger, entered] : row.events) {
            if (entered) car->OnTriggerEnter2D(*trigger);
            else car->OnTriggerExit2D(*trigger);
        }
        EXPECT_EQ(car->IsTop(), row.isTop);
        EXPECT_EQ(car->OnTopCount(), row.count);
        EXPECT_EQ(Layer(), row.layer);
        // The pictures draw above the deck while the car is on it; the renderers keep the
        // layer of the car, not of the jump.
        EXPECT_EQ(look->sortingOrder, row.isTop ? 105 : 5);
        EXPECT_EQ(look->gameObject().layer(), row.isTop ? top : ground);
    }
    car->OnTriggerEnter2D(*a);
    car->OnTriggerEnter2D(*b);
    car->Respawn();
    EXPECT_FALSE(car->IsTop());
    EXPECT_EQ(Layer(), ground);
    EXPECT_EQ(look->sortingOrder, 5);
}

// Hits: "Road" is ignored; an "Obstacle" never plays the crash sound; the sound plays from a
// relative speed of 2, the sparkles above a car speed of 5.
TEST_F(DriveCarTest, HitsPlayTheCrashAndTheSparklesByTheirRules) {
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider2D>();
    struct Row {
        const char* tag;
        float relative, speed;
        bool crash, sparkles;
    };
    for (const Row& r : {Row{"Road", 10, 10, false, false}, Row{"Obstacle", 10, 10, false, true},
                         Row{"", 2, 3, true, false}, Row{"", 1.9f, 3, false, false}, Row{"", 8, 5, true, false},
                         Row{"", 8, 5.5f, true, true}}) {
        SCOPED_TRACE(std::string(r.tag) + " " + std::to_string(r.relative) + " " + std::to_string(r.speed));
        wall->gameObject().SetTag(r.tag);
        rb->SetVelocity({0, r.speed});
        engine::Collision2D hit;
        hit.collider = wall;
        hit.otherCollider = car->collider2d.Get();
        hit.relativeVelocity = {0, r.relative};
        engine::ContactPoint2D contact;
        contact.point = {0, 1};
        hit.contacts.push_back(contact);
        car->OnCollisionEnter2D(hit);
        EXPECT_EQ(car->LastHitCrashed(), r.crash);
        EXPECT_EQ(car->LastHitSparkled(), r.sparkles);
    }
}

// ---- race progress --------------------------------------------------------------------------

class DriveRaceTest : public DriveCarTest {
protected:
    void SetUp() override {
        DriveCarTest::SetUp();
        level = engine::GameObject::Create("Drive")->AddComponent<Drivers>();
        for (int i = 0; i < 6; ++i) {
            auto* gate = engine::GameObject::Create("Checkpoint " + std::to_string(i));
            gate->transform().SetPosition({float(i), 10, 0});
            gate->transform().SetEulerAngles({0, 0, float(30 * i)});
            gates.emplace_back(&gate->transform());
        }
        level->checkpoints = gates;
        car->SetRace(level, gates);
    }
    void Cross(int gate) { car->CrossCheckpoint(*gates[std::size_t(gate)]); }

    Drivers* level = nullptr;
    std::vector<engine::Ref<engine::Transform>> gates;
};

// Three laps over checkpoints 0..5 from before checkpoint 0: the label reads 0 until checkpoint
// 0 comes round again, and the race is done at the 19th crossing in order.
TEST_F(DriveRaceTest, ThreeLapsFinishAtTheNineteenthCrossing) {
    std::vector<int> labels;
    int finishedAt = -1;
    for (int crossing = 1; crossing <= 20 && finishedAt < 0; ++crossing) {
        level->SetWantUpdatePlayerInfos(false);
        Cross((crossing - 1) % 6);
        EXPECT_TRUE(level->WantUpdatePlayerInfos());
        EXPECT_EQ(car->Score(), crossing);
        labels.push_back(car->CurrentLap());
        if (car->HasJustFinished(2)) finishedAt = crossing;
    }
    EXPECT_EQ(finishedAt, 19);
    EXPECT_EQ(car->FinalRank(), 2);
    EXPECT_EQ(labels.front(), 0);
    EXPECT_EQ(labels[5], 0);   // six crossings: the first lap is not done before checkpoint 0
    EXPECT_EQ(labels[6], 1);
    EXPECT_EQ(labels[12], 2);
    EXPECT_EQ(labels.back(), 3);
    EXPECT_FALSE(car->HasJustFinished(3));  // a place is given once
    EXPECT_EQ(car->FinalRank(), 2);
}

TEST_F(DriveRaceTest, OnlyTheNextCheckpointCounts) {
    struct Row {
        const char* name;
        std::vector<int> crossings;
        int score;
    };
    for (const Row& r : {Row{"in order", {0, 1, 2}, 3}, Row{"skipped ahead", {0, 2}, 1},
                         Row{"crossed backwards", {0, 1, 0}, 2}, Row{"the same twice", {0, 0}, 1},
                         Row{"a later one first", {3, 0}, 1}}) {
        SCOPED_TRACE(r.name);
        car->SetRace(level, gates);
        for (int g : r.crossings) {
            level->SetWantUpdatePlayerInfos(false);
            Cross(g);
            EXPECT_TRUE(level->WantUpdatePlayerInfos());  // the labels are refreshed anyway
        }
        EXPECT_EQ(car->Score(), r.score);
    }
}

// An open track is done once every checkpoint has been crossed, without driving back to the
// first; a loop only at checkpoint 0 after its last lap.
TEST_F(DriveRaceTest, AnOpenTrackFinishesAtItsLastCheckpoint) {
    level->closedLoopTrack = false;
    for (int g = 0; g < 5; ++g) {
        Cross(g);
        EXPECT_FALSE(car->HasJustFinished(1)) << g;
    }
    Cross(5);
    EXPECT_TRUE(car->HasJustFinished(1));
    level->closedLoopTrack = true;
    level->laps = 1;
    car->SetRace(level, gates);
    for (int g = 0; g < 6; ++g) Cross(g);
    EXPECT_FALSE(car->HasJustFinished(1));
    Cross(0);
    EXPECT_TRUE(car->HasJustFinished(1));
}

// Before checkpoint 0 a respawn takes the start pose; after it, the pose of the last checkpoint
// crossed, the last of the list once a lap is round.
TEST_F(DriveRaceTest, ARespawnTakesTheLastCheckpointsPose) {
    struct Row {
        int crossings;
        Vec2 at;
        float angle;
    };
    int respawns = 0;
    car->OnRespawn.Subscribe([&] { ++respawns; });
    for (const Row& r : {Row{0, {-3, -4}, 200}, Row{1, {0, 10}, 0}, Row{3, {2, 10}, 60}, Row{6, {5, 10}, 150}}) {
        SCOPED_TRACE(r.crossings);
        car->SetRace(level, gates);
        car->SetStart({-3, -4, 0}, -160);
        for (int i = 0; i < r.crossings; ++i) Cross(i % 6);
        rb->SetVelocity({3, 3});
        car->Respawn();
        EXPECT_NEAR(rb->position().x, r.at.x, 1e-4f);
        EXPECT_NEAR(rb->position().y, r.at.y, 1e-4f);
        EXPECT_NEAR(rb->rotation(), r.angle, 1e-3f);
        EXPECT_EQ(rb->velocity().Length(), 0);
    }
    EXPECT_EQ(respawns, 4);
}

// The data a race needs is checked: too few start poses are shared out in turn, and a track
// without checkpoints or waypoints is reported.
TEST_F(DriveRaceTest, MissingTrackDataIsLogged) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    level->id = "Drive";
    for (float x : {1.f, 2.f}) {
        auto* go = engine::GameObject::Create("Start");
        go->transform().SetPosition({x, 0, 0});
        level->spawnPoints.emplace_back(&go->transform());
    }
    EXPECT_EQ(level->StartPoses(2).size(), 2u);
    EXPECT_TRUE(errors.empty());
    const auto poses = level->StartPoses(4);
    ASSERT_EQ(poses.size(), 4u);
    int ones = 0;
    for (const auto& pose : poses) ones += pose.position.x == 1;
    EXPECT_EQ(ones, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2 start poses for 4 seats"), std::string::npos) << errors[0];

    errors.clear();
    level->aIWaypoints.items = {{0, 0, 0}};
    EXPECT_TRUE(level->CheckTrack());
    level->checkpoints.clear();
    level->aIWaypoints.items.clear();
    EXPECT_FALSE(level->CheckTrack());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no checkpoint"), std::string::npos);
    EXPECT_NE(errors[1].find("no waypoint"), std::string::npos);
    engine::Log::RemoveSink(sink);
}

// ---- the bot --------------------------------------------------------------------------------

class DriveBotTest : public DriveCarTest {
protected:
    void SetUp() override {
        DriveCarTest::SetUp();
        bot = engine::GameObject::Create("Bot")->AddComponent<DriverAI>();
        bot->driver = car;
        bot->randomOffset = 0;
        bot->isActive = true;
        car->driverAI = bot;
    }
    DriverAI* bot = nullptr;
};

// Ahead within 5 degrees: straight at full throttle; up to 90: toward the target at the small
// throttle; behind: away from it, braking above speed 0.5 and creeping forward at or below it.
TEST_F(DriveBotTest, TheAngleBandsSetSteeringAndThrottle) {
    struct Row {
        Vec2 target;
        float speed;
        float steering, throttle;
    };
    for (const Row& r : {Row{{0, 10}, 0, 0, 0.9f}, Row{{0.5f, 10}, 0, 0, 0.9f}, Row{{3, 10}, 0, -1, 0.8f},
                         Row{{-3, 10}, 0, 1, 0.8f}, Row{{10, 0.1f}, 0, -1, 0.8f}, Row{{3, -10}, 0, 1, 0.8f},
                         Row{{-3, -10}, 0.5f, -1, 0.8f}, Row{{3, -10}, 0.6f, 1, -0.9f}, Row{{0, -10}, 2, -1, -0.9f}}) {
        SCOPED_TRACE(std::to_string(r.target.x) + "," + std::to_string(r.target.y) + " at " + std::to_string(r.speed));
        rb->SetVelocity({0, r.speed});
        bot->SetTargetWaypoint({r.target, 0});
        bot->EvaluateDirection();
        bot->CalculateValues(Step);
        EXPECT_FLOAT_EQ(bot->Direction(), r.steering);
        EXPECT_FLOAT_EQ(bot->Throttle(), r.throttle);
    }
}

TEST_F(DriveBotTest, TheDifficultyRowSetsTheThrottlesAndTheDefaultsStandWithout) {
    bot->difficultData = {{Difficult::Easy, 0.6f, 0.45f}, {Difficult::Hard, 1, 0.75f}};
    struct Row {
        Difficult difficult;
        float full, small;
    };
    for (const Row& r : {Row{Difficult::Easy, 0.6f, 0.45f}, Row{Difficult::Hard, 1, 0.75f}, Row{Difficult::Medium, 0.9f, 0.8f}}) {
        General::Common::SaveManager::Settings().difficult = r.difficult;
        bot->Init(nullptr);
        EXPECT_FLOAT_EQ(bot->FullThrottle(), r.full);
        EXPECT_FLOAT_EQ(bot->SmallThrottle(), r.small);
    }
}

// The target moves on within 3 of it, round to the first after the last; with one waypoint it
// stays there.
TEST_F(DriveBotTest, TheTargetMovesOnAndWrapsRound) {
    bot->SetWaypoints({{0, 2, 0}, {0, 10, 0}, {5, 10, 0}});
    bot->EvaluateNextWaypoint();  // 2 away: reached
    EXPECT_EQ(bot->CurrentWaypoint(), 1);
    bot->EvaluateNextWaypoint();
    EXPECT_EQ(bot->CurrentWaypoint(), 1);
    rb->SetPosition({0, 9});
    engine::Physics2D::SyncTransforms();
    bot->EvaluateNextWaypoint();
    bot->EvaluateNextWaypoint();
    EXPECT_EQ(bot->CurrentWaypoint(), 2);  // (5, 10) is 5.1 away
    rb->SetPosition({5, 10});
    engine::Physics2D::SyncTransforms();
    bot->EvaluateNextWaypoint();
    EXPECT_EQ(bot->CurrentWaypoint(), 0);
    bot->SetWaypoints({{1, 1, 0}});
    for (int i = 0; i < 3; ++i) bot->EvaluateNextWaypoint();
    EXPECT_EQ(bot->CurrentWaypoint(), 0);
    EXPECT_EQ(bot->TargetWaypoint(), (Vec3{1, 1, 0}));
}

// A car that moves less than 0.5 for 5 s of play is stuck; one that creeps on is not; with a
// limit of 0 never.
TEST_F(DriveBotTest, AStandingCarIsStuckAfterItsLimit) {
    struct Row {
        float limit, creep;  // creep: distance a second
        bool stuck;
    };
    for (const Row& r : {Row{5, 0, true}, Row{5, 0.08f, true}, Row{5, 0.6f, false}, Row{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(r.limit) + " " + std::to_string(r.creep));
        bot->timeBeforeStuck = r.limit;
        bot->SetWaypoints({{0, 50, 0}});
        float stuckAt = -1;
        const float start = engine::Time::time();
        for (int i = 0; i < 80 && stuckAt < 0; ++i) {
            engine::World::Tick(0.1);
            rb->SetPosition({0, rb->position().y + r.creep * 0.1f});
            rb->SetVelocity({});
            engine::Physics2D::SyncTransforms();
            if (bot->IsStuck()) stuckAt = engine::Time::time() - start;
        }
        if (r.stuck) EXPECT_NEAR(stuckAt, 5.1f, 0.25f);
        else EXPECT_LT(stuckAt, 0);
    }
}

// After a respawn the bot aims at the nearest waypoint ahead of the car; with none ahead it
// keeps its target.
TEST_F(DriveBotTest, ARespawnAimsAtTheNearestWaypointAhead) {
    bot->SetWaypoints({{0, -2, 0}, {0, 8, 0}, {1, 4, 0}, {0, 20, 0}});
    bot->ResetAIWaypointToClosest();
    EXPECT_EQ(bot->CurrentWaypoint(), 2);
    bot->SetWaypoints({{0, -2, 0}, {3, -1, 0}});
    bot->ResetAIWaypointToClosest();
    EXPECT_EQ(bot->CurrentWaypoint(), 0);
    EXPECT_EQ(bot->TargetWaypoint(), (Vec3{0, -2, 0}));
}

} // namespace
} // namespace steering
