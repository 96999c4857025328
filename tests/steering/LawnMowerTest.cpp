// The lawn's layout and the mower bot's cone search, without a match: the grid for the whole
// field, the shuffle, the share shown, and which grass the cone keeps.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "games/steering/lawnmower/GrassPlacer.h"
#include "games/steering/lawnmower/MowerAI.h"
#include "games/steering/lawnmower/Mowers.h"
#include "tests/core/CoreTest.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::LawnMower;

class LawnTest : public ::CoreTest {
protected:
    void SetUp() override {
        ::CoreTest::SetUp();
        engine::World::Reset();
        auto* go = engine::GameObject::Create("Lawn");
        system = go->AddComponent<engine::ParticleSystem>();
        system->shape.shapeType = engine::ParticleShapeType::Box;
        system->shape.boxSize = {28, 28};
        system->main.startSize = 0.45f;
        placer = go->AddComponent<GrassPlacer>();
        placer->grassParticleSystem = system;
    }
    void TearDown() override {
        engine::World::Reset();
        ::CoreTest::TearDown();
    }
    engine::ParticleSystem* system = nullptr;
    GrassPlacer* placer = nullptr;
};

// 1505 grass on a square: 39 columns and 39 rows, the last row holding only 23.
TEST_F(LawnTest, TheGridCoversTheWholeFieldRowByRowFromTheLowerLeft) {
    EXPECT_EQ(GrassPlacer::GridOf({28, 28}, 1505), (engine::Vec2i{39, 39}));
    EXPECT_EQ(GrassPlacer::GridOf({40, 10}, 100), (engine::Vec2i{20, 5}));
    const float cell = 28.f / 39, shift = 0.85f;  // no particle read yet: no size taken off
    struct Row {
        int index, col, row;
    };
    for (const Row r : {Row{0, 0, 0}, Row{38, 38, 0}, Row{39, 0, 1}, Row{1504, 22, 38}}) {
        const auto p = placer->CalculatePosition(r.index, 1505);
        const float cx = -14 + cell * (float(r.col) + 0.5f), cy = -14 + cell * (float(r.row) + 0.5f);
        EXPECT_LE(std::hypot(p.x - cx, p.y - cy), shift + 1e-4f) << r.index;
        EXPECT_GE(p.z, 0.f);
        EXPECT_LE(p.z, GrassPlacer::MaxDepth);
    }
}

TEST(LawnShuffleTest, ShufflesTheLiveParticlesAndLeavesTheRest) {
    engine::Random::Seed(5);
    std::vector<engine::Particle> particles(20);
    for (std::size_t i = 0; i < particles.size(); ++i) particles[i].randomSeed = std::uint32_t(i);
    GrassPlacer::ShuffleParticles(particles, 15);
    std::vector<std::uint32_t> seeds;
    for (const auto& p : particles) seeds.push_back(p.randomSeed);
    for (std::size_t i = 15; i < 20; ++i) EXPECT_EQ(seeds[i], i);  // past the live ones
    std::vector<std::uint32_t> head(seeds.begin(), seeds.begin() + 15);
    EXPECT_FALSE(std::is_sorted(head.begin(), head.end()));
    std::sort(head.begin(), head.end());
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(head[i], i);
}

TEST(LawnPercentTest, TheShareHasTwoDecimalsAndAPoint) {
    struct Row {
        int score, total;
        const char* text;
    };
    for (const Row r : {Row{1, 1505, "0.07"}, {0, 1505, "0.00"}, {753, 1505, "50.03"}, {1505, 1505, "100.00"},
                        {3, 0, "0.00"}})
        EXPECT_EQ(MowersPlayer::FloatPercent(r.score, r.total), r.text) << r.score << "/" << r.total;
}

// The cone ahead of the mower, 90 degrees wide, depth included: strictly inside only.
TEST(MowerConeTest, KeepsTheGrassStrictlyInsideTheConeAhead) {
    MowerAI::FindTargetJob job;
    job.mowerPosition = {0, 0, 5};
    job.mowerDirection = {0, 1, 0};
    job.viewCosine = std::cos(45 * 3.14159265f / 180);
    struct Row {
        engine::Vec3 at;
        bool kept;
    };
    const Row rows[] = {
        {{0, 3, 5}, true},     // straight ahead
        {{1, 3, 5}, true},     // a little aside
        {{3, 1, 5}, false},    // beyond the cone's side
        {{0, -3, 5}, false},   // behind
        {{0, 0, 5}, false},    // under the mower's centre
        {{0, 0.5f, 0}, false}, // close ahead, but mostly below: the depth counts
        {{0, 10, 0}, true},    // far ahead, a depth 5 away
    };
    for (const auto& r : rows) {
        engine::Particle p;
        p.position = r.at;
        job.particles.push_back(p);
    }
    job.Execute();
    std::vector<engine::Vec3> expected;
    for (const auto& r : rows)
        if (r.kept) expected.push_back(r.at);
    EXPECT_EQ(job.candidates, expected);
}

} // namespace
} // namespace steering
