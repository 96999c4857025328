// Trigger enter, stay and exit: order, movers that Box2D alone would miss, disabling and
// deactivating.
#include "PhysicsTestSupport.h"

namespace engine::testing_physics {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    GameObject* FinishLine(const std::string& name, float x) {
        GameObject* go = Object(name, {x, 0});
        With<BoxCollider2D>(go, true)->SetSize({0.2f, 4});
        return go;
    }
    // Only the mover's view of the log, without stays.
    std::vector<std::string> MoverEvents() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind("mover ", 0) == 0 && l.find("-stay") == std::string::npos) out.push_back(l);
        return out;
    }
};

TEST_F(TriggerTest, KinematicMoverCrossingAStaticFinishLine) {
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {-1, 0});
    With<CircleCollider2D>(mover)->SetRadius(0.25f);
    auto* rb = Body(mover, RigidbodyType2D::Kinematic);
    // Moved step by step with MovePosition, as a game moves a pawn along a path.
    for (int i = 1; i <= 40; ++i) {
        rb->MovePosition({-1 + 0.05f * float(i), 0});
        Step();
    }
    EXPECT_NEAR(mover->transform().position().x, 1.f, 1e-5f);
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter finish", "mover trigger-exit finish"}));
    EXPECT_EQ(Count("finish trigger-enter mover"), 1);
    EXPECT_EQ(Count("finish trigger-exit mover"), 1);
    // Stays arrive on every step in between: the circle (0.5 wide) overlaps the line over
    // x in (-0.35, 0.35), 14 steps of 0.05, minus the entering step.
    EXPECT_GE(Count("mover trigger-stay finish"), 12);
}

// Still triggers are found from the mover's side: a trigger mover made before the row of
// tiles and one made after it, a solid mover and one moved by its transform each meet every tile
// once, and two still triggers that touch never pair.
TEST_F(TriggerTest, MoversOfEveryKindMeetARowOfStillTriggersOnce) {
    struct Case {
        bool before, trigger, body;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, true}, Case{false, false, true}, Case{true, false, false}}) {
        World::Reset();
        log.clear();
        GameObject* mover = nullptr;
        const auto makeMover = [&] {
            mover = Object("mover", {-1, 0});
            With<CircleCollider2D>(mover, c.trigger)->SetRadius(0.1f);
            if (c.body) Body(mover, RigidbodyType2D::Kinematic);
        };
        if (c.before) makeMover();
        for (int i = 0; i < 4; ++i) {
            GameObject* tile = Object("tile" + std::to_string(i), {float(i), 0});
            With<BoxCollider2D>(tile, true)->SetSize({1.02f, 1});  // neighbours overlap
        }
        if (!c.before) makeMover();
        for (int i = 1; i <= 120; ++i) {
            const Vec2 at{-1 + 0.05f * float(i), 0};
            if (c.body) mover->GetComponent<Rigidbody2D>()->MovePosition(at);
            else mover->transform().SetPosition({at, 0});
            Step();
        }
        for (int i = 0; i < 4; ++i) {
            const std::string tile = "tile" + std::to_string(i);
            EXPECT_EQ(Count("mover trigger-enter " + tile), 1) << tile << " " << c.before << c.trigger << c.body;
            EXPECT_EQ(Count("mover trigger-exit " + tile), 1) << tile << " " << c.before << c.trigger << c.body;
            EXPECT_EQ(Count(tile + " trigger-enter tile" + std::to_string((i + 1) % 4)), 0);
        }
    }
}

// Movers and still triggers pair from whichever side is smaller: a line met by a crowd of movers
// (a resting one, crossing ones, one moved by its transform, one touching its edge) hears the
// same as when far-off tiles make the triggers the larger side.
TEST_F(TriggerTest, AStillTriggerMeetsACrowdOfMoversAsTheMoversMeetIt) {
    std::vector<std::string> logs[2];
    for (const int farTiles : {0, 12}) {
        World::Reset();
        log.clear();
        FinishLine("finish", 0);
        for (int i = 0; i < farTiles; ++i) With<BoxCollider2D>(Object("far" + std::to_string(i), {50.f + 2 * float(i), 0}), true);
        std::vector<Rigidbody2D*> crossing;
        for (int i = 0; i < 3; ++i) {
            GameObject* m = Object("crossing" + std::to_string(i), {-1.f - 0.3f * float(i), 1.f - float(i)});
            With<CircleCollider2D>(m)->SetRadius(0.2f);
            crossing.push_back(Body(m, RigidbodyType2D::Kinematic));
        }
        GameObject* resting = Object("resting", {0, 1.5f});
        With<BoxCollider2D>(resting)->SetSize({0.5f, 0.5f});
        Body(resting, RigidbodyType2D::Kinematic);
        GameObject* touching = Object("touching", {0.35f, -1.5f});  // its left side on the line's right side
        With<BoxCollider2D>(touching)->SetSize({0.5f, 0.5f});
        Body(touching, RigidbodyType2D::Kinematic);
        GameObject* bare = Object("bare", {1, -1});
        With<CircleCollider2D>(bare)->SetRadius(0.2f);
        for (int i = 1; i <= 50; ++i) {
            for (std::size_t k = 0; k < crossing.size(); ++k)
                crossing[k]->MovePosition({-1.f - 0.3f * float(k) + 0.06f * float(i), 1.f - float(k)});
            bare->transform().SetPosition({1 - 0.04f * float(i), -1, 0});
            Step();
        }
        logs[farTiles ? 1 : 0] = log;
        for (const char* who : {"crossing0", "crossing1", "crossing2", "bare"}) {
            EXPECT_EQ(Count(std::string(who) + " trigger-enter finish"), 1) << who << " " << farTiles;
            EXPECT_EQ(Count(std::string(who) + " trigger-exit finish"), 1) << who << " " << farTiles;
        }
        for (const char* who : {"resting", "touching"}) {
            EXPECT_EQ(Count(std::string(who) + " trigger-enter finish"), 1) << who << " " << farTiles;
            EXPECT_EQ(Count(std::string(who) + " trigger-exit finish"), 0) << who << " " << farTiles;
        }
    }
    EXPECT_EQ(logs[0], logs[1]);
}

// A behaviour that ignores a contact is not called for it again, while one beside it on the same
// object that handles it hears every enter, stay and exit.
TEST_F(TriggerTest, ABehaviourThatIgnoresContactsLeavesItsNeighbourHearingAll) {
    struct EntersOnly : Behaviour {
        int enters = 0;
        void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    };
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {-1, 0}, false);
    With<CircleCollider2D>(mover)->SetRadius(0.25f);
    auto* rb = Body(mover, RigidbodyType2D::Kinematic);
    auto* entersOnly = mover->AddComponent<EntersOnly>();
    mover->AddComponent<Recorder>()->log = &log;
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 40; ++i) {
            rb->MovePosition({(round ? 1.f : -1.f) + (round ? -0.05f : 0.05f) * float(i), 0});
            Step();
        }
    EXPECT_EQ(entersOnly->enters, 2);
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter finish", "mover trigger-exit finish",
                                                       "mover trigger-enter finish", "mover trigger-exit finish"}));
    EXPECT_GE(Count("mover trigger-stay finish"), 24);
}

TEST_F(TriggerTest, ColliderMovedByItsTransformCrossesATrigger) {
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {-1, 0});
    With<CircleCollider2D>(mover)->SetRadius(0.25f);
    for (int i = 1; i <= 40; ++i) {
        mover->transform().SetPosition({-1 + 0.05f * float(i), 0, 0});
        Step();
    }
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter finish", "mover trigger-exit finish"}));
}

// A collider that stood still through many steps meets a still trigger once it starts to move,
// however it comes to move: by its transform, by its static body, or after its dynamic body was
// made kinematic.
TEST_F(TriggerTest, AColliderThatStartsMovingLateStillMeetsAStillTrigger) {
    enum class How { Transform, StaticBody, Retyped };
    for (const How how : {How::Transform, How::StaticBody, How::Retyped}) {
        World::Reset();
        log.clear();
        FinishLine("finish", 0);
        GameObject* mover = Object("mover", {-1, 0});
        With<CircleCollider2D>(mover)->SetRadius(0.25f);
        Rigidbody2D* rb = nullptr;
        if (how == How::StaticBody) rb = Body(mover, RigidbodyType2D::Static);
        if (how == How::Retyped) rb = Body(mover, RigidbodyType2D::Dynamic);
        Step(10);
        if (how == How::Retyped) rb->SetBodyType(RigidbodyType2D::Kinematic);
        for (int i = 1; i <= 40; ++i) {
            const Vec2 at{-1 + 0.05f * float(i), 0};
            if (how == How::Transform) mover->transform().SetPosition({at, 0});
            else if (how == How::StaticBody) rb->SetPosition(at);
            else rb->MovePosition(at);
            Step();
        }
        EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter finish", "mover trigger-exit finish"}))
            << int(how);
    }
}

TEST_F(TriggerTest, ExitOfOneTriggerComesBeforeEnterOfTheNextInTheSameStep) {
    FinishLine("a", 0);
    FinishLine("b", 0.5f);
    GameObject* mover = Object("mover", {-1, 0});
    With<CircleCollider2D>(mover)->SetRadius(0.05f);
    auto* rb = Body(mover, RigidbodyType2D::Dynamic);
    // Step onto a, then jump across onto b in one move.
    rb->SetPosition({0, 0});
    Step();
    rb->SetPosition({0.5f, 0});
    Step();
    rb->SetPosition({2, 0});
    Step();
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter a", "mover trigger-exit a",
                                                       "mover trigger-enter b", "mover trigger-exit b"}));
}

TEST_F(TriggerTest, EntersOfOneStepComeInCreationOrder) {
    FinishLine("first", 0);
    FinishLine("second", 0.05f);
    GameObject* mover = Object("mover", {-1, 0});
    With<CircleCollider2D>(mover)->SetRadius(0.3f);
    Body(mover, RigidbodyType2D::Dynamic)->SetPosition({0, 0});
    Step();
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter first", "mover trigger-enter second"}));
}

TEST_F(TriggerTest, DisablingAColliderRaisesExitAtOnce) {
    GameObject* finish = FinishLine("finish", 0);
    GameObject* mover = Object("mover", {0, 0});
    auto* circle = With<CircleCollider2D>(mover);
    Body(mover, RigidbodyType2D::Dynamic);
    Step();
    ASSERT_EQ(Count("mover trigger-enter finish"), 1);
    circle->SetEnabled(false);
    // Before any further step, both sides heard of it (the mover's object is still active).
    EXPECT_EQ(Count("mover trigger-exit finish"), 1);
    EXPECT_EQ(Count("finish trigger-exit mover"), 1);
    Step(3);
    EXPECT_EQ(Count("finish trigger-exit mover"), 1);
    EXPECT_EQ(Count("finish trigger-stay mover"), 0);
    // Enabled again while still inside: a new enter.
    circle->SetEnabled(true);
    Step();
    EXPECT_EQ(Count("finish trigger-enter mover"), 2);
    (void)finish;
}

TEST_F(TriggerTest, DeactivatedObjectsReceiveNothing) {
    GameObject* finish = FinishLine("finish", 0);
    GameObject* mover = Object("mover", {0, 0});
    With<CircleCollider2D>(mover);
    Body(mover, RigidbodyType2D::Dynamic);
    Step();
    log.clear();
    mover->SetActive(false);
    // The active side hears the exit; the inactive one nothing.
    EXPECT_EQ(log, std::vector<std::string>{"finish trigger-exit mover"});
    Step(3);
    EXPECT_EQ(log.size(), 1u);
    log.clear();
    finish->GetComponent<Recorder>()->SetEnabled(false);
    mover->SetActive(true);
    Step();
    // A disabled behaviour is skipped as well.
    EXPECT_EQ(log, std::vector<std::string>{"mover trigger-enter finish"});
}

TEST_F(TriggerTest, DestroyedObjectEndsItsContacts) {
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {0, 0});
    With<CircleCollider2D>(mover);
    Body(mover, RigidbodyType2D::Kinematic);
    Step();
    World::Destroy(mover);
    Step(2);
    EXPECT_EQ(Count("finish trigger-exit mover"), 1);
    EXPECT_EQ(Count("mover trigger-exit finish"), 0);
}

TEST_F(TriggerTest, NoExitOnDisableWhenSwitchedOff) {
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {0, 0});
    auto* circle = With<CircleCollider2D>(mover);
    Body(mover, RigidbodyType2D::Dynamic);
    Step();
    Physics2D::SetCallbacksOnDisable(false);
    circle->SetEnabled(false);
    Step();
    EXPECT_EQ(Count("finish trigger-exit mover"), 0);
}

TEST_F(TriggerTest, ACallbackThatDisablesTheOtherSideEndsItCleanly) {
    struct Catcher : Behaviour {
        void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().SetActive(false); }
    };
    GameObject* finish = FinishLine("finish", 0);
    finish->AddComponent<Catcher>();
    GameObject* mover = Object("mover", {0, 0});
    With<CircleCollider2D>(mover);
    Body(mover, RigidbodyType2D::Dynamic);
    Step(3);
    EXPECT_FALSE(mover->activeSelf());
    EXPECT_EQ(Count("finish trigger-enter mover"), 1);
    EXPECT_EQ(Count("finish trigger-exit mover"), 1);
    // The mover was switched off before its own turn in the same step: it hears nothing.
    EXPECT_TRUE(MoverEvents().empty());
}

TEST_F(TriggerTest, ResizingKeepsAContactWithoutExitAndEnter) {
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {0.3f, 0});
    auto* circle = With<CircleCollider2D>(mover);
    circle->SetRadius(0.25f);
    Body(mover, RigidbodyType2D::Dynamic);
    Step();
    circle->SetRadius(0.4f);
    Step();
    circle->SetRadius(0.1f);  // now clear of the line
    Step();
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter finish", "mover trigger-exit finish"}));
}

TEST_F(TriggerTest, SensorEdgesAlongAGrowingTrail) {
    GameObject* trail = Object("trail", {0, 0});
    auto* edge = With<EdgeCollider2D>(trail, true);
    edge->SetPoints({{-3, 1}, {-2, 1}});
    GameObject* mover = Object("mover", {0, -1});
    With<CircleCollider2D>(mover)->SetRadius(0.2f);
    Body(mover, RigidbodyType2D::Dynamic)->SetVelocity({0, 2});
    // The trail grows to the right every step, as a fire trail does behind its ship.
    for (int i = 0; i < 75; ++i) {
        edge->SetPoints({{-3, 1}, {-2 + 0.2f * float(i), 1}});
        Step();
    }
    EXPECT_EQ(MoverEvents(), (std::vector<std::string>{"mover trigger-enter trail", "mover trigger-exit trail"}));
}

TEST_F(TriggerTest, CallbacksComeRightAfterTheStepInsideTheFrame) {
    struct Order : Behaviour {
        std::vector<std::string>* out = nullptr;
        void FixedUpdate() override { out->push_back("fixed"); }
        void Update() override { out->push_back("update"); }
        void OnTriggerEnter2D(Collider2D&) override { out->push_back("enter"); }
    };
    FinishLine("finish", 0);
    GameObject* mover = Object("mover", {0, 0}, false);
    With<CircleCollider2D>(mover);
    Body(mover, RigidbodyType2D::Kinematic);
    std::vector<std::string> order;
    mover->AddComponent<Order>()->out = &order;
    Step();  // new behaviours start before their first fixed step
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "enter", "update"}));
}

} // namespace
} // namespace engine::testing_physics
