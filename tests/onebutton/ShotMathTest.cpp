// The pure maths of the one-button cannon games and of the Barrels bot: tables of cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/CannonBalls.h"
#include "games/onebutton/barrels/BarrelAI.h"
#include "games/onebutton/barrels/Barrels.h"

namespace {

using namespace Quorrel::Frolix::Games;
using Barrels::BarrelAI;
using Barrels::BonusKind;
using Barrels::DifficultData;
using engine::Vec2;
using Quorrel::Frolix::General::Enums::Difficult;

// The rate falls in a straight line to half at 100 units and stays there: at 50 units a quarter is
// gone, 5 * 0.75 = 3.75, and 150 gives the same 2.5 as 100.
TEST(ShotMath, AHomingBallTurnsSlowerTheFartherItsTargetUpTo100Units) {
    struct Case {
        float distance, rate;
    };
    for (const Case c : {Case{0, 5}, Case{50, 3.75f}, Case{100, 2.5f}, Case{150, 2.5f}})
        EXPECT_FLOAT_EQ(OneButton::HomingTurnRate(5, c.distance), c.rate) << c.distance;
    // The blend is not renormalised: a quarter turn toward the target slows the ball.
    const Vec2 v = OneButton::HomingVelocity({10, 0}, {0, 0}, {0, 10}, 5, 0.02f);
    // The turn rate passed in is used as it is, with no reduction for distance: 5 * 0.02 = 0.1 of
    // the way, so (10, 0) * 0.9 + (0, 10) * 0.1 = (9, 1), a length of about 9.06.
    EXPECT_NEAR(v.x, 9, 1e-4);
    EXPECT_NEAR(v.y, 1, 1e-4);
    EXPECT_LT(v.Length(), 10);
    // A whole step's worth of turn lands on the target direction at the same speed.
    const Vec2 w = OneButton::HomingVelocity({10, 0}, {0, 0}, {0, 10}, 100, 1);
    // Rate times step is 100 here, so the blend share has to stop at 1; unbounded, it would throw
    // x far past zero to the negative side.
    EXPECT_NEAR(w.x, 0, 1e-4);
    EXPECT_NEAR(w.y, 10, 1e-4);
}

TEST(ShotMath, TheFanFliesAtMinusTenZeroAndTenWithBodiesTurnedByHalf) {
    const auto fan = OneButton::TripleFan(10);
    // The order counts as well as the values: index 0 is the negative side and index 1 flies
    // straight.
    const float flights[] = {-10, 0, 10}, bodies[] = {-5, 0, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(fan[std::size_t(i)].velocityTurn, flights[i]);
        EXPECT_FLOAT_EQ(fan[std::size_t(i)].bodyTurn, bodies[i]);
    }
}

TEST(ShotMath, TheAimTakesTheNearestRivalInsideHalfTheCone) {
    using Opt = std::optional<Vec2>;
    // Places a rival by its angle off the aim line {0, 1}, seen from a shooter at the origin, so a
    // cone of 30 accepts up to 15 degrees on either side.
    const auto at = [](float degrees, float distance) {
        return Opt(engine::MathUtil::Rotate({0, distance}, degrees));
    };
    struct Case {
        std::string name;
        std::vector<Opt> candidates;
        int expected;
    };
    // The expected value is an index into the candidates with empty entries counted, so it still
    // names the seat; -1 means no target.
    const Case cases[] = {
        {"none in the cone", {at(16, 5), at(-40, 3), at(180, 2)}, -1},
        {"on the edge", {at(14.9f, 5)}, 0},
        {"the nearer of two", {at(10, 8), at(-5, 4)}, 1},
        {"a tie goes to the earlier seat", {at(5, 6), at(-5, 6)}, 0},
        {"a skipped seat is passed over", {Opt(), at(0, 9)}, 1},
        {"no candidates", {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneButton::ChooseAimTarget({0, 1}, {0, 0}, c.candidates, 30), c.expected) << c.name;
}

TEST(ShotMath, PickupKindsSplitTheHundredDraws) {
    struct Case {
        int k;
        BonusKind kind;
    };
    // Both ends of each band are checked: 0 to 30, 31 to 60 and 61 to 99.
    for (const Case c : {Case{0, BonusKind::Triple}, Case{30, BonusKind::Triple}, Case{31, BonusKind::Chain},
                         Case{60, BonusKind::Chain}, Case{61, BonusKind::Aim}, Case{99, BonusKind::Aim}})
        EXPECT_EQ(Barrels::Barrels::KindFor(c.k), c.kind) << c.k;
}

TEST(BarrelBot, TheSweepTestFollowsTheShorterTurn) {
    struct Case {
        float theta, last, current;
        bool inside;
    };
    const Case cases[] = {
        {5, 0, 10, true},       // counter-clockwise over the edge
        {5, 10, 0, true},       // clockwise over it
        {5, 6, 10, false},      // not reached
        {5, 5, 5, true},        // standing on it
        {179, 170, -170, false},  // across 180: the turn is +20, but the order test sees 170 > -170
        {-175, -170, 170, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarrelAI::IsAngleBetween(c.theta, c.last, c.current), c.inside)
            << c.theta << " " << c.last << " " << c.current;
    // Counter-clockwise is positive: from up to left is 90, from up to right -90.
    EXPECT_FLOAT_EQ(BarrelAI::Signed({0, 1}, {-1, 0}), 90);
    EXPECT_FLOAT_EQ(BarrelAI::Signed({0, 1}, {1, 0}), -90);
    // A zero vector has no direction; the angle comes out as 0, not NaN.
    EXPECT_FLOAT_EQ(BarrelAI::Signed({0, 0}, {1, 0}), 0);
}

TEST(BarrelBot, AMissingRowUsesTheFirstAndLogsAnErrorNamingIt) {
    int errors = 0;
    std::string said;
    // The sink holds references to the two locals above, so it must be removed before the test
    // returns. The checks are EXPECT, which carries on after a failure and so still reaches the
    // removal.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Error) return;
        ++errors;
        said = std::string(line);
    });
    const std::vector<DifficultData> rows = {{Difficult::Easy, {8, 20}}, {Difficult::Medium, {3, 8}}};
    EXPECT_EQ(BarrelAI::RowFor(rows, Difficult::Medium).shotAngleRange.x, 3);
    EXPECT_EQ(errors, 0);
    const auto row = BarrelAI::RowFor(rows, Difficult::Hard);
    EXPECT_EQ(row.difficult, Difficult::Easy);
    EXPECT_EQ(row.shotAngleRange.y, 20);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(said.find("Hard"), std::string::npos) << said;
    const auto none = BarrelAI::RowFor({}, Difficult::Hard);  // all zero: fires whenever it can
    EXPECT_EQ(none.nextShotRange.y, 0);
    // The count runs on from the earlier fallback: one error for the missing row, one more for the
    // empty list.
    EXPECT_EQ(errors, 2);
    engine::Log::RemoveSink(sink);
}

} // namespace
