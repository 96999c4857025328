// Football's rules without a match: who a goal counts for, and the bot's behaviour odds.
#include <array>
#include <map>

#include <gtest/gtest.h>

#include "games/steering/football/Football.h"
#include "games/steering/football/FootballerAI.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Football;
using General::Enums::Difficult;
using General::Enums::Players;

TEST(FootballScorerTest, TheLastKickerUnlessItIsTheOwnerThenTheOneBefore) {
    struct Row {
        Players current, previous, owner, scorer;
    };
    for (const Row r : {Row{Players::Blue, Players::Blue, Players::Green, Players::Blue},  // untouched first ball
                        {Players::Blue, Players::Blue, Players::Blue, Players::Blue},      // ... into Blue's own goal
                        {Players::Green, Players::Blue, Players::Green, Players::Blue},    // an own goal after Blue
                        {Players::Red, Players::Green, Players::Pink, Players::Red}})
        EXPECT_EQ(Football::Scorer(r.current, r.previous, r.owner), r.scorer);
}

TEST(FootballerAIOddsTest, TheBehaviourFollowsTheDrawAndTheDifficulty) {
    using S = FootballerAI::State;
    struct Row {
        Difficult difficult;
        std::array<int, 2> edges;  // the first draw of Target and of Guard
    };
    for (const Row r : {Row{Difficult::Easy, {50, 80}}, {Difficult::Medium, {40, 70}}, {Difficult::Hard, {30, 60}}}) {
        SCOPED_TRACE(int(r.difficult));
        std::map<S, int> counts;
        for (int a = 0; a < 100; ++a) ++counts[FootballerAI::StateFor(r.difficult, a)];
        EXPECT_EQ(counts[S::Stay], r.edges[0]);
        EXPECT_EQ(counts[S::Target], r.edges[1] - r.edges[0]);
        EXPECT_EQ(counts[S::Guard], 100 - r.edges[1]);
        EXPECT_EQ(FootballerAI::StateFor(r.difficult, r.edges[0] - 1), S::Stay);
        EXPECT_EQ(FootballerAI::StateFor(r.difficult, r.edges[0]), S::Target);
        EXPECT_EQ(FootballerAI::StateFor(r.difficult, r.edges[1]), S::Guard);
    }
    for (int a : {0, 50, 99}) EXPECT_EQ(FootballerAI::StateFor(Difficult(7), a), S::Guard);
}

} // namespace
} // namespace steering
