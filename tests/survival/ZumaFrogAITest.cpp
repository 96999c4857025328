// The frog bot's choices on their own: the difficulty rows at their edges and the searches over
// hand-made chains (colours listed from the rear, index 0, to the front).
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "games/survival/zuma/ZumaFrogAI.h"

namespace survival {
namespace {

using Quorrel::Frolix::General::Enums::Difficult;
using Quorrel::Frolix::Games::Zuma::ZumaFrogAI;
using State = ZumaFrogAI::State;

TEST(ZumaFrogAITest, EachDifficultyPicksByItsRowAndAnyOtherValuePlaysEasy) {
    const struct {
        Difficult difficulty;
        int b;
        State state;
    } rows[] = {
        {Difficult::Medium, 0, State::Wait},   {Difficult::Medium, 5, State::Wait},    {Difficult::Medium, 6, State::Idle},
        {Difficult::Medium, 15, State::Idle},  {Difficult::Medium, 16, State::Random}, {Difficult::Medium, 40, State::Random},
        {Difficult::Medium, 41, State::Best},  {Difficult::Medium, 99, State::Best},   {Difficult::Hard, 2, State::Wait},
        {Difficult::Hard, 3, State::Idle},     {Difficult::Hard, 10, State::Idle},     {Difficult::Hard, 11, State::Random},
        {Difficult::Hard, 20, State::Random},  {Difficult::Hard, 21, State::Best},     {Difficult::Easy, 10, State::Wait},
        {Difficult::Easy, 11, State::Idle},    {Difficult::Easy, 20, State::Idle},     {Difficult::Easy, 21, State::Random},
        {Difficult::Easy, 60, State::Random},  {Difficult::Easy, 61, State::Best},     {Difficult(0), 10, State::Wait},
        {Difficult(7), 60, State::Random},     {Difficult(7), 61, State::Best},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ZumaFrogAI::PickState(row.difficulty, row.b), row.state)
            << "difficulty " << int(row.difficulty) << ", b " << row.b;
}

TEST(ZumaFrogAITest, BestCentresCountClosedPairsAndFrontRunsOfThreeLongestFirst) {
    const struct {
        std::vector<int> chain;
        int color;
        std::vector<int> centres;
    } rows[] = {
        {{1, 1, 0, 2, 2}, 1, {1}},              // a pair ended by another colour counts
        {{0, 2, 1, 1}, 1, {}},                  // a pair at the very front does not
        {{0, 1, 1, 1}, 1, {2}},                 // three at the front do
        {{1, 1, 0, 1, 1, 1, 0, 1, 1, 0}, 1, {4, 1, 8}},  // longest first, equal runs in chain order
        {{1, 0, 1, 0}, 1, {}},                  // single balls never
        {{}, 1, {}},
    };
    for (const auto& row : rows) EXPECT_EQ(ZumaFrogAI::FindBestCenters(row.chain, row.color), row.centres);
}

TEST(ZumaFrogAITest, FindBestStepsByTwoFromTheFrontAndFindOneNeverPicksTheRearBall) {
    const struct {
        std::vector<int> chain;
        int color;
        int index;
    } rows[] = {
        {{0, 0, 1, 1}, 1, 3},        // the front pair
        {{1, 1, 0, 0, 2}, 1, 1},     // (4, 3) no, (2, 1) no, then FindOne
        {{0, 1, 1, 0}, 1, 2},        // a pair straddling the steps is not found; FindOne takes its front ball
        {{1, 1, 0, 1, 1, 0}, 1, 1},  // the pair at (4, 3) straddles; (1, 0) is the first found
        {{1, 0, 0}, 1, 2},           // index 0 is never searched: short chain, the front ball
        {{}, 1, -1},                 // an empty chain: no index
    };
    for (const auto& row : rows) EXPECT_EQ(ZumaFrogAI::FindBest(row.chain, row.color), row.index);
}

TEST(ZumaFrogAITest, WithoutTheColourALongChainGetsARandomBallAndAShortOneItsFront) {
    engine::Random::Seed(3);
    const std::vector<int> longChain{0, 0, 2, 2, 3, 3, 0};
    std::vector<int> seen(longChain.size());
    for (int i = 0; i < 200; ++i) {
        const int at = ZumaFrogAI::FindOne(longChain, 1);
        ASSERT_GE(at, 0);
        ASSERT_LT(at, int(longChain.size()));
        ++seen[std::size_t(at)];
    }
    for (int count : seen) EXPECT_GT(count, 0);  // index 0 included: the fallback is any ball
    EXPECT_EQ(ZumaFrogAI::FindOne(std::vector<int>{0, 2, 3, 0, 2}, 1), 4);
}

} // namespace
} // namespace survival
