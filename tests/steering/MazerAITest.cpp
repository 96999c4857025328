// The Maze bot on a real labyrinth with its mazer moved by hand: junction pauses by difficulty,
// none near the walk's end, the run home to the centre, and a bot without a maze.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "games/steering/maze/Mazer.h"
#include "games/steering/maze/MazerAI.h"
#include "tests/core/CoreTest.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Maze;
using General::Enums::Difficult;

TEST(MazerAIOddsTest, PausesFollowTheDifficulty) {
    struct Row {
        Difficult difficult;
        double rate;  // of junctions that pause
        float least, most;
    };
    for (const Row r : {Row{Difficult::Easy, 0.49, 0.35f, 2.f}, {Difficult::Medium, 0.64, 0.25f, 1.5f},
                        {Difficult::Hard, 0.84, 0.15f, 1.f}, {Difficult(0), 0.0, 0.25f, 0.25f}}) {
        engine::Random::Seed(11);
        int pauses = 0;
        float least = 100, most = -1;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            pauses += MazerAI::IsStay(r.difficult);
            const float t = MazerAI::StayTime(r.difficult);
            least = std::min(least, t), most = std::max(most, t);
        }
        EXPECT_NEAR(double(pauses) / n, r.rate, 0.015) << int(r.difficult);
        EXPECT_GE(least, r.least);
        EXPECT_LE(most, r.most);
        EXPECT_NEAR(least, r.least, 0.01);
        EXPECT_NEAR(most, r.most, 0.01);
    }
}

class MazerAITest : public ::CoreTest {
protected:
    void SetUp() override {
        ::CoreTest::SetUp();
        engine::World::Reset();
        auto* go = engine::GameObject::Create("Mazer");
        mazer = go->AddComponent<Mazer>();
        bot = engine::GameObject::Create("MazerAI")->AddComponent<MazerAI>();
        bot->mazer = mazer;
        bot->isActive = true;
    }
    void TearDown() override {
        engine::World::Reset();
        ::CoreTest::TearDown();
    }
    void Place(engine::Vec2 at) { mazer->transform().SetPosition({at.x, at.y, 0}); }
    static std::shared_ptr<Labyrinth> Blue(std::uint32_t seed) {
        const std::array<Labyrinth::Seeds, 4> seeds{{{seed, seed + 1, seed + 2}, {seed + 3, 1, 1}, {seed + 4, 1, 1}, {seed + 5, 1, 1}}};
        auto set = std::make_shared<Labyrinth::Set>(Labyrinth::BuildSeatCopies(26, 20, seeds));
        return std::shared_ptr<Labyrinth>(set, &(*set)[General::Enums::Players::Blue]);
    }
    Mazer* mazer = nullptr;
    MazerAI* bot = nullptr;
};

// Standing on each target in turn, the bot takes every walk entry in order; it pauses only at
// junctions, and never among the last twenty entries.
TEST_F(MazerAITest, TheBotTakesEveryEntryAndPausesOnlyAtJunctionsBeforeTheTail) {
    General::Common::SaveManager::Settings().difficult = Difficult::Hard;
    engine::Random::Seed(3);
    const engine::Vec2 root{0, -27};
    Place({root.x + 1.5f * 23, root.y + 1.5f * 1});
    bot->Init(Blue(8), 1.5f, root);
    const Labyrinth& l = *bot->GetLabyrinth();
    const int size = int(l.Full().size());
    int pauses = 0, expected = 0;
    for (int i = 0; i < size - 1; ++i) {
        ASSERT_EQ(bot->PathIndex(), i);
        const auto& cell = l.Full()[std::size_t(i)];
        const engine::Vec2 target = bot->Target();
        EXPECT_FLOAT_EQ(target.x, root.x + 1.5f * float(cell.X));
        EXPECT_FLOAT_EQ(target.y, root.y + 1.5f * float(cell.Y));
        Place(target);
        bot->OnUpdate(1.f / 60);
        const auto& next = l.Full()[std::size_t(i + 1)];
        if (bot->StayLeft() > 0) {
            ++pauses;
            EXPECT_GE(l.GetNeighbourCells(next.X, next.Y), 3) << i + 1;
            EXPECT_LT(i + 1, size - MazerAI::NoPauseTail) << i + 1;
            EXPECT_EQ(mazer->Direction().x, 0);
            EXPECT_EQ(mazer->Direction().y, 0);
            // Paused: nothing moves on until the pause is over.
            while (bot->StayLeft() > 0) {
                bot->OnUpdate(1.f / 60);
                ASSERT_EQ(bot->PathIndex(), i + 1);
            }
        }
        expected += l.GetNeighbourCells(next.X, next.Y) >= 3 && i + 1 < size - MazerAI::NoPauseTail;
    }
    EXPECT_EQ(bot->PathIndex(), size - 1);
    EXPECT_GT(pauses, 0);
    EXPECT_LE(pauses, expected);
}

// After the walk the bot heads straight for the origin, and within a cell of it eases its
// steering to nothing.
TEST_F(MazerAITest, AfterTheWalkTheBotHeadsForTheCentreAndEasesOffThere) {
    engine::Random::Seed(4);
    Labyrinth alone(26, 20, 5, 5, 5, 5);  // a walk of one entry: done from the start
    auto shared = std::make_shared<Labyrinth>(alone);
    Place({6, -8});
    bot->Init(shared, 1.5f, {0, 0});
    for (int i = 0; i < 30; ++i) bot->OnUpdate(1.f / 60);
    const auto far = mazer->Direction();
    EXPECT_NEAR(far.x, -6, 0.01);
    EXPECT_NEAR(far.y, 8, 0.01);
    Place({0.9f, 0.9f});  // closer than one cell
    for (int i = 0; i < 60; ++i) bot->OnUpdate(1.f / 60);
    EXPECT_NEAR(mazer->Direction().x, 0, 0.001);
    EXPECT_NEAR(mazer->Direction().y, 0, 0.001);
}

// A bot asked to play before it has a maze (the making failed, or the match started without it)
// stands still and says so once.
TEST_F(MazerAITest, ABotWithoutAMazeDoesNothingAndLogsIt) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    mazer->SetDirection({0.5f, 0});
    for (int i = 0; i < 10; ++i) bot->OnUpdate(1.f / 60);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(mazer->Direction().x, 0.5f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no maze"), std::string::npos) << errors[0];
    EXPECT_FALSE(bot->HasMaze());
}

} // namespace
} // namespace steering
