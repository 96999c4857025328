/*
 * Checks the particle simulation with fixed time steps, taken either by ticking the whole world or
 * by stepping one system directly. Tests set a system up, emit by rate, burst or hand, and then
 * compare counts, positions, trigger reports or, in the last test, drawn pixels. Where two runs
 * are compared, the random generator is seeded anew before each. Expected counts follow from step
 * length times number of steps, so changing either changes the numbers wanted.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine_render/WorldRenderFixture.h"

namespace engine::test {
namespace {

class ParticleSystemTest : public WorldRenderTest {
protected:
    ParticleSystem* MakeSystem(Vec3 position = {}) {
        auto* ps = Make("particles", position)->AddComponent<ParticleSystem>();
        // With the rate at zero, a test's counts come from the bursts, rates and Emit calls it
        // sets itself.
        ps->emission.rateOverTime = 0;
        return ps;
    }
    // Ticks the world n times; at the default step 10 frames make 0.2 s.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) World::Tick(dt);
    }
};

// A box in the world.
class BoxShape : public IParticleTriggerShape {
public:
    explicit BoxShape(Rect r) : box(r) {}
    bool Contains(Vec2 p) const override { return box.Contains(p); }
    Rect box;
};

// Returns copies, so the positions can still be compared after the system is destroyed.
std::vector<Vec3> Positions(const ParticleSystem& ps) {
    std::vector<Vec3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
}

TEST_F(ParticleSystemTest, SeededBurstsReplayExactly) {
    // Each run seeds the generator, builds a fresh system and destroys it again, so the second run
    // starts from the same state as the first. It returns the count after the first burst and the
    // positions after both.
    auto run = [&] {
        Random::Seed(1234);
        ParticleSystem* ps = MakeSystem();
        ps->main.startLifetime = MinMaxFloat(1, 1.5f);
        ps->main.startSpeed = MinMaxFloat(1, 3);
        ps->shape.shapeType = ParticleShapeType::Circle;
        // The first burst has a random size from 10 to 20, the second a fixed 5, which is why the
        // final count must be the first count plus 5.
        ps->emission.bursts = {{0, MinMaxFloat(10, 20)}, {0.5f, MinMaxFloat(5)}};
        Frames(10);  // 0.2 s: the first burst only
        const int first = ps->particleCount();
        Frames(20);  // 0.6 s: the second burst too
        auto out = std::make_pair(first, Positions(*ps));
        World::DestroyImmediate(&ps->gameObject());
        return out;
    };
    const auto a = run(), b = run();
    EXPECT_GE(a.first, 10);
    EXPECT_LE(a.first, 20);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(int(a.second.size()), a.first + 5) << "nothing died yet: lifetimes are at least 1 s";
}

TEST_F(ParticleSystemTest, LifetimesEndParticlesOnTime) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1;
    // A duration of 0.5 s and a lifetime of 1 s set the two ends apart: emission is over at 0.5 s,
    // the particles at 1 s. At 0.82 s the system has therefore stopped emitting but still plays.
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->emission.bursts = {{0, 30}};
    // One frame is enough for a burst at time 0 to fire.
    Frames(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 30);
    Frames(40);  // 0.82 s
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_FALSE(ps->isEmitting()) << "a one-shot system stops emitting after its duration";
    EXPECT_TRUE(ps->isPlaying()) << "and plays on while its particles live";
    Frames(11);  // 1.04 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, EmissionCountsOverTimeDistanceAndLoops) {
    struct Case {
        const char* what;
        // move is the shift along x in each frame, in units.
        float rate, distanceRate, move;
        std::vector<ParticleBurst> bursts;
        float seconds;
        int want;
    };
    // A burst reads as time, count, cycles, interval and chance. {0, 2, 3, 0.1f} gives 2 particles
    // at 0, 0.1 and 0.2 s, so 6 in all; a last value of 0 keeps a burst from firing.
    const Case cases[] = {
        {"rate over time", 10, 0, 0, {}, 1.0f, 10},
        {"rate over distance", 0, 2, 0.1f, {}, 1.0f, 10},  // 5 units moved
        {"looping burst every cycle", 0, 0, 0, {{0, 3}}, 2.5f, 9},  // cycles of 1 s start at 0, 1, 2
        {"repeating burst", 0, 0, 0, {{0, 2, 3, 0.1f}}, 0.5f, 6},
        {"burst that never fires", 0, 0, 0, {{0, 4, 1, 0.01f, 0}}, 0.5f, 0},
        {"capped by maxParticles", 0, 0, 0, {{0, 5000}}, 0.1f, 100},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem();
        ps->main.duration = 1;
        // Ten seconds outlast the longest case, 2.5 s, so the live count equals the number
        // emitted.
        ps->main.startLifetime = 10;
        ps->main.maxParticles = 100;
        ps->emission.rateOverTime = c.rate;
        ps->emission.rateOverDistance = c.distanceRate;
        ps->emission.bursts = c.bursts;
        // The step of zero adds no time, so the loop below simulates just the seconds of the case.
        Frames(1, 0);  // plays on its first frame
        // Adding 0.5 rounds to the nearest whole step. Without it a quotient a hair under 50 would
        // be cut to 49, and the last particle could be missing.
        for (int i = 0; i < int(c.seconds / 0.02f + 0.5f); ++i) {
            // Moved before the tick, so each step sees the new position. 50 steps of 0.1 make 5
            // units, and at 2 particles per unit that is 10.
            ps->transform().Translate({c.move, 0, 0});
            World::Tick(0.02f);
        }
        EXPECT_EQ(ps->particleCount(), c.want) << c.what;
        // Removed so that later cases tick just their own system.
        World::DestroyImmediate(&ps->gameObject());
    }
}

TEST_F(ParticleSystemTest, PlayStopClearAndEmitByHand) {
    ParticleSystem* ps = MakeSystem();
    ps->main.playOnAwake = false;
    // No lifetime is set, so the counts below rely on the default one outlasting the short run.
    ps->emission.rateOverTime = 50;
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 0) << "not played on awake";
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7) << "emits while stopped";
    ps->Play();
    Frames(10);
    // The 7 emitted by hand plus 50 per second over 0.2 s, which is 10 more.
    EXPECT_EQ(ps->particleCount(), 17);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 17) << "stopping keeps the live particles";
    ps->Pause();
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 17);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    // Clear must drop particles on a stopped system as well, so a few are emitted by hand first.
    ps->Emit(3);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadAndWritten) {
    ParticleSystem* ps = MakeSystem({10, 0, 0});
    ps->shape.enabled = false;
    ps->main.startSpeed = 0;
    ps->Emit(3);
    std::vector<Particle> parts;
    // The vector holds copies: edits to it reach the system through SetParticles.
    ASSERT_EQ(ps->GetParticles(parts), 3);
    parts[0].velocity = {1, 0, 0};
    parts[1].remainingLifetime = 0;  // killed on the next step
    ps->SetParticles(parts);
    ps->Step(0.5f);
    // Particle 1 had no lifetime left and is gone, while particle 0 keeps its place at the front.
    ASSERT_EQ(ps->particleCount(), 2);
    // 1 unit per second over 0.5 s gives 0.5 in local space; the system at x 10 makes that 10.5 in
    // the world.
    EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 0.5f);
    EXPECT_FLOAT_EQ(ps->WorldPosition(ps->particles()[0]).x, 10.5f) << "local space follows the system";
    // The count limits how much is taken: parts has three entries, and the first alone replaces
    // the live particles.
    ps->SetParticles(parts, 1);
    EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleSystemTest, GravityWorldSpaceAndOverLifetimeModules) {
    ParticleSystem* ps = MakeSystem({5, 5, 0});
    ps->shape.enabled = false;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 2;
    ps->main.startSize = 2;
    ps->main.gravityModifier = 1;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = Curve::Linear(0, 1, 1, 0);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient::TwoColors(kWhite, Color(1, 1, 1, 0));
    ps->Emit(1);
    ps->transform().SetPosition({0, 0, 0});  // world particles stay where they were born
    // One step of a whole second, half the lifetime of 2 s, so the size and colour curves below
    // are read at their middle.
    ps->Step(1);
    const Particle& p = ps->particles().at(0);
    EXPECT_FLOAT_EQ(p.position.x, 5);
    // The speed is updated before the position, so a single 1 s step falls the full 9.81 units.
    // The exact formula would give half of that, and smaller steps would give another value too.
    EXPECT_NEAR(p.position.y, 5 - 9.81f, 1e-4f);
    // The start size of 2 times the curve's 0.5 at half life.
    EXPECT_NEAR(ps->CurrentSize(p), 1, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, TriggerReportsEnterAndExitOncePerCollider) {
    ParticleSystem* ps = MakeSystem({-3, 0, 0});
    ps->shape.enabled = false;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 100;
    ps->trigger.enabled = true;
    // The goal spans x from -1 to 1, the wall x from 2 to 3.
    auto goal = std::make_shared<BoxShape>(Rect{-1, -1, 2, 2});
    auto wall = std::make_shared<BoxShape>(Rect{2, -1, 1, 2});
    ps->trigger.colliders = {goal, wall};
    std::vector<ParticleTriggerHit> entered, exited;
    // Enter and exit are gathered over all steps, so a hit reported twice would show up as an
    // extra entry.
    ps->OnParticleTrigger.Subscribe([&](ParticleSystem&, const ParticleTriggerReport& r) {
        entered.insert(entered.end(), r.enter.begin(), r.enter.end());
        exited.insert(exited.end(), r.exit.begin(), r.exit.end());
        EXPECT_TRUE(r.inside.empty()) << "inside is ignored by default";
    });
    ps->Emit(2);
    std::vector<Particle> parts = ps->particles();
    parts[0].velocity = {1, 0, 0};  // through the goal, then into the wall
    parts[1].velocity = {0, 1, 0};  // misses both
    ps->SetParticles(parts);
    for (int i = 0; i < 60; ++i) ps->Step(0.1f);  // x from -3 to 3
    // A hit is a pair of particle index and collider index: particle 0 enters collider 0, then
    // collider 1.
    EXPECT_EQ(entered, (std::vector<ParticleTriggerHit>{{0, 0}, {0, 1}}));
    // The run ends before the particle has left the wall, so the goal gives the one exit.
    EXPECT_EQ(exited, (std::vector<ParticleTriggerHit>{{0, 0}}));
}

TEST_F(ParticleSystemTest, TriggerCanKillOnEnterAndReportInside) {
    ParticleSystem* ps = MakeSystem();
    ps->shape.enabled = false;
    ps->main.startSpeed = 0;
    ps->trigger.enabled = true;
    // The box spans x from 0.5 to 1.5. The particles start at x 0, and the moving one lands at 1
    // after the 1 s step.
    ps->trigger.colliders = {std::make_shared<BoxShape>(Rect{0.5f, -1, 1, 2})};
    ps->trigger.enter = ParticleTriggerAction::Kill;
    ps->Emit(3);
    std::vector<Particle> parts = ps->particles();
    parts[0].velocity = {1, 0, 0};
    ps->SetParticles(parts);
    ps->Step(1);
    EXPECT_EQ(ps->particleCount(), 2) << "the one that entered died";

    ps->trigger.enter = ParticleTriggerAction::Callback;
    ps->trigger.inside = ParticleTriggerAction::Callback;
    parts = ps->particles();
    // Placed straight into the box. After the kill two particles remain, so this is index 1 and
    // the hit below is {1, 0}.
    parts[1].position = {1, 0, 0};
    ps->SetParticles(parts);
    ps->Step(0.01f);
    std::vector<Particle> inside;
    // A particle counts as inside on the very step it enters, not from the next step on.
    EXPECT_EQ(ps->GetTriggerParticles(ParticleTriggerEventType::Inside, inside), 1);
    EXPECT_EQ(ps->lastTriggerReport().enter, (std::vector<ParticleTriggerHit>{{1, 0}}));
    // The particle has not moved, so it is still inside but no longer new.
    ps->Step(0.01f);
    EXPECT_TRUE(ps->lastTriggerReport().enter.empty()) << "entered once";
    EXPECT_EQ(ps->lastTriggerReport().inside.size(), 1u);
}

// A box that may tell its bounds (a negative box while it is off) and counts the points asked.
class BoundedBox : public BoxShape {
public:
    BoundedBox(Rect r, bool bounded) : BoxShape(r), bounded(bounded) {}
    bool Contains(Vec2 p) const override {
        // Counts every question, also while the box is off, so the totals show how many points got
        // past the bounds test. The counter is mutable because Contains is const.
        ++asked;
        return !off && BoxShape::Contains(p);
    }
    std::optional<Rect> Bounds() const override {
        // No value means the bounds are unknown, and then every point has to be asked about.
        if (!bounded) return std::nullopt;
        return off ? Rect{0, 0, -1, -1} : box;
    }
    bool bounded;
    mutable int asked = 0;
    bool off = false;
};

// The broad test by the colliders' bounds gives the very reports of the test of every point, and
// asks only about the points in a box; with Outside reported, too.
TEST_F(ParticleSystemTest, TriggerBoundsChangeNoEventAndSpareTheFarPoints) {
    // Plays the same seeded scene with or without known bounds, and returns the report of every
    // step with the total number of Contains calls. The seed makes the particles of two runs
    // alike, so the reports can differ just through the trigger test.
    const auto run = [&](bool bounded, ParticleTriggerAction outside) {
        Random::Seed(77);
        ParticleSystem* ps = MakeSystem({1, 0, 0});
        // Local particles of a system away from the origin have to be turned into world positions
        // before they are held against the boxes.
        ps->main.simulationSpace = ParticleSimulationSpace::Local;
        ps->main.startLifetime = 100;
        ps->main.startSpeed = MinMaxFloat(0.5f, 2);
        ps->shape.shapeType = ParticleShapeType::Circle;
        ps->shape.radius = 0.5f;
        ps->trigger.enabled = true;
        ps->trigger.inside = ParticleTriggerAction::Callback;
        ps->trigger.outside = outside;
        const std::vector<Rect> boxes{{-1, -1, 2, 2}, {1.5f, 0, 1, 1}, {-3, -3, 6, 0.5f}};
        std::vector<std::shared_ptr<BoundedBox>> shapes;
        for (const Rect& r : boxes) {
            // The shapes are kept here as well as in the system, so the test can switch one off
            // and read the counters later.
            shapes.push_back(std::make_shared<BoundedBox>(r, bounded));
            ps->trigger.colliders.push_back(shapes.back());
        }
        ps->Emit(200);
        std::vector<ParticleTriggerReport> reports;
        for (int i = 0; i < 80; ++i) {
            // Switched off at the halfway step, while the particles fly on: those inside must be
            // reported as leaving, even though the box's bounds are now negative.
            shapes[1]->off = i >= 40;  // a box switched off holds nothing
            ps->Step(0.05f);
            reports.push_back(ps->lastTriggerReport());
        }
        int asked = 0;
        for (const auto& shape : shapes) asked += shape->asked;
        World::DestroyImmediate(&ps->gameObject());
        return std::make_pair(reports, asked);
    };
    for (ParticleTriggerAction outside : {ParticleTriggerAction::Ignore, ParticleTriggerAction::Callback}) {
        // Names the outside action in any failure message from this pass.
        SCOPED_TRACE(int(outside));
        const auto [all, askedAll] = run(false, outside);
        const auto [bounded, asked] = run(true, outside);
        ASSERT_EQ(bounded.size(), all.size());
        std::size_t events = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(bounded[i].enter, all[i].enter) << i;
            EXPECT_EQ(bounded[i].exit, all[i].exit) << i;
            EXPECT_EQ(bounded[i].inside, all[i].inside) << i;
            EXPECT_EQ(bounded[i].outside, all[i].outside) << i;
            events += all[i].enter.size() + all[i].exit.size();
        }
        // Guards against a hollow pass: two runs with empty reports would be equal as well.
        EXPECT_GT(events, 100u);
        // Without bounds each point is asked of each box: 200 particles, 80 steps and 3 boxes make
        // 48000 questions. This holds because a lifetime of 100 s lets no particle die in the 4 s
        // run.
        EXPECT_EQ(askedAll, 200 * 80 * 3);
        EXPECT_LT(asked, askedAll / 2);
    }
}

// A trigger handler that destroys a later system and makes a new one: the gone one is not
// stepped, the new one waits for the next frame, and the rest step once each.
TEST_F(ParticleSystemTest, AHandlerMayDestroyAndMakeSystemsMidStep) {
    ParticleSystem* first = MakeSystem();
    first->shape.enabled = false;
    first->main.startSpeed = 0;
    first->main.startLifetime = 100;
    first->trigger.enabled = true;
    first->trigger.inside = ParticleTriggerAction::Callback;
    // The emitted particle rests at the origin within this box, and reporting inside makes the
    // handler run.
    first->trigger.colliders = {std::make_shared<BoxShape>(Rect{-1, -1, 2, 2})};
    ParticleSystem* doomed = MakeSystem();
    ParticleSystem* last = MakeSystem();
    // At 50 per second a step of 0.02 s emits one particle, so the counts below tell how many
    // times each system was stepped.
    for (ParticleSystem* ps : {doomed, last}) ps->main.startLifetime = 100, ps->emission.rateOverTime = 50;
    ParticleSystem* made = nullptr;
    first->OnParticleTrigger.Subscribe([&](ParticleSystem&, const ParticleTriggerReport&) {
        // The event comes again in later frames while the particle is inside. The check lets the
        // handler act once, since doomed is a dangling pointer after that.
        if (made) return;
        World::DestroyImmediate(&doomed->gameObject());
        made = MakeSystem();
        made->emission.rateOverTime = 50;
    });
    first->Emit(1);
    Frames(1);
    ASSERT_TRUE(made);
    EXPECT_EQ(last->particleCount(), 1);
    EXPECT_EQ(made->particleCount(), 0) << "made during the walk: its first step is the next frame";
    Frames(1);
    EXPECT_EQ(last->particleCount(), 2);
    EXPECT_EQ(made->particleCount(), 1);
}

TEST_F(ParticleSystemTest, RunsHeadlessWithoutACanvasAndDrawsWhenAsked) {
    Camera* cam = MakeCamera();
    ParticleSystem* ps = MakeSystem();
    ps->shape.enabled = false;
    ps->main.startSpeed = 0;
    ps->main.startColor = kGreen;
    ps->emission.bursts = {{0, 1}};
    // With no canvas set the ticks still have to advance the simulation; the count shows that the
    // burst fired.
    Graphics::SetCanvas(nullptr);
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 1);
    Graphics::SetCanvas(canvas.get());
    // Hiding affects the drawing alone. The same particle is still alive and shows again once
    // visible is set.
    ps->render.visible = false;
    Frame();
    EXPECT_TRUE(Near(At({0, 0}, *cam), kBlack));
    ps->render.visible = true;
    Frame();
    EXPECT_TRUE(Near(At({0, 0}, *cam), kGreen));
}

} // namespace
} // namespace engine::test
