// Cosmos's rules as tables (steering, wrap, the bot's fan, the trail edges, the planet grid) and
// its UFOs, trails, bots and planets in the real scene.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "games/survival/cosmos/Cosmo.h"
#include "games/survival/cosmos/CosmosTuning.h"
#include "games/survival/cosmos/Wrap.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Cosmos;
using engine::Vec2;
using General::Enums::Players;
using Games::Arena::MatchState;

constexpr float Eps = 1e-4f;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

engine::Particle Dot(Vec2 at, float remaining, float start = 10) {
    engine::Particle p;
    p.position = {at.x, at.y, 0};
    p.startLifetime = start;
    p.remainingLifetime = remaining;
    return p;
}

// Heading up, the right side at +x; the curve as the scene sets it.
TEST(CosmosRules, SteeringTurnsTowardTheWantedSideAndNotForADirectionExactlyBehind) {
    const engine::Curve curve = engine::Curve::Linear(0, Tuning::SteeringAtAhead, 1, Tuning::SteeringAtSide);
    const float d = std::sqrt(0.5f);
    const float atHalf = 0.3f + 0.7f * d;  // the curve at |s| = 0.707
    struct Case {
        const char* name;
        Vec2 direction;
        float expected;
    };
    const Case cases[] = {
        {"ahead", {0, 1}, 0},
        {"ahead right", {d, d}, -d * atHalf},
        {"ahead left", {-d, d}, d * atHalf},
        {"just off the nose", {0.1f, 0.995f}, -0.1f * (0.3f + 0.07f)},
        {"a person's half drag scales the turn", {0.25f, 0.4330127f}, -0.25f * (0.3f + 0.7f * 0.25f)},
        {"at the side, right", {1, 0}, -1},
        {"behind right", {0.1f, -1}, -1},
        {"behind left", {-0.1f, -1}, 1},
        {"exactly behind", {0, -1}, 0},
        {"none", {0, 0}, 0},
        {"too short to count", {0.06f, 0.06f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Ufo::CalcSteering({0, 1}, {1, 0}, c.direction, curve), c.expected, 2e-3f);
    }
}

TEST(CosmosRules, TheFieldWrapsOnEachAxisAndEdge) {
    const Vec2 size{20, 12};
    struct Case {
        Vec2 at, expected;
    };
    const Case cases[] = {
        {{10.1f, 1}, {-9.9f, 1}}, {{-10.1f, 1}, {9.9f, 1}},  {{2, 6.2f}, {2, -5.8f}},
        {{2, -6.2f}, {2, 5.8f}},  {{10, -6}, {10, -6}},      {{10.5f, 6.5f}, {-9.5f, -5.5f}},
    };
    for (const auto& c : cases) {
        const Vec2 got = Wrap(c.at, size);
        EXPECT_NEAR(got.x, c.expected.x, Eps) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(got.y, c.expected.y, Eps) << c.at.x << "," << c.at.y;
    }
}

// The fan of ten rays from -150 to 150 degrees around a UFO heading up.
TEST(CosmosRules, TheFanTurnsAwayFromWhatItsRaysHit) {
    const UfoAI::Fan fan{2.5f, {-150, 150}, 10};
    Vec2 best{9, 9};
    const auto nothing = [](Vec2, Vec2, float) -> std::optional<float> { return std::nullopt; };
    EXPECT_FALSE(UfoAI::Dangerous({0, 0}, {0, 1}, 0.45f, fan, nothing, best));
    EXPECT_NEAR(Length(best), 0, Eps);

    // An obstacle on the left, one unit off: the way out lies right.
    std::vector<Vec2> origins;
    const auto left = [&](Vec2 origin, Vec2 direction, float length) -> std::optional<float> {
        origins.push_back(origin);
        EXPECT_NEAR(length, 2.5f - (0.45f / 2 + 0.1f), Eps);
        if (direction.x < -0.3f) return 1.f;
        return std::nullopt;
    };
    ASSERT_TRUE(UfoAI::Dangerous({0, 0}, {0, 1}, 0.45f, fan, left, best));
    EXPECT_GT(best.x, 0.9f);
    EXPECT_NEAR(Length(best), 1, Eps);
    ASSERT_EQ(origins.size(), 10u);
    // The first ray 150 degrees counterclockwise of the heading, starting inside the circle.
    EXPECT_NEAR(origins[0].x, std::sin(150 * 3.14159265f / 180) * 0.325f, Eps);
    EXPECT_NEAR(origins[0].y, std::cos(150 * 3.14159265f / 180) * 0.325f, Eps);

    // A closer obstacle pulls harder; no rays see nothing.
    const auto nearLeft = [](Vec2, Vec2 direction, float) -> std::optional<float> {
        if (direction.x < -0.3f) return 0.2f;
        return std::nullopt;
    };
    Vec2 closer;
    UfoAI::Dangerous({0, 0}, {0, 1}, 0.45f, fan, nearLeft, closer);
    EXPECT_GE(closer.x, best.x - Eps);
    EXPECT_FALSE(UfoAI::Dangerous({0, 0}, {0, 1}, 0.45f, {2.5f, {-150, 150}, 0}, left, best));
    // The 60 degrees behind go unwatched.
    const auto behind = [](Vec2, Vec2 direction, float) -> std::optional<float> {
        if (direction.y < -0.9f) return 0.5f;
        return std::nullopt;
    };
    EXPECT_FALSE(UfoAI::Dangerous({0, 0}, {0, 1}, 0.45f, fan, behind, best));
}

TEST(CosmosRules, EdgeChainsFollowTheTrailNewestFirstAndCutWideGaps) {
    struct Case {
        const char* name;
        std::vector<engine::Particle> dots;
        int escape;
        std::vector<std::vector<Vec2>> expected;
    };
    // Dots along x, 0.1 apart, given oldest first: the newest (most time left) leads.
    std::vector<engine::Particle> six, seven;
    for (int i = 0; i < 6; ++i) six.push_back(Dot({0.1f * float(i), 0}, float(i)));
    for (int i = 0; i < 7; ++i) seven.push_back(Dot({0.1f * float(i), 0}, float(i)));
    const Case cases[] = {
        {"one dot", {Dot({0, 0}, 1)}, 2, {}},
        {"two dots further apart than 1.5", {Dot({0, 0}, 2), Dot({2, 0}, 1)}, 2, {}},
        {"two dots close", {Dot({0, 0}, 2), Dot({1, 0}, 1)}, 2, {{{0, 0}, {1, 0}}}},
        {"every second dot; the last is the last taken", six, 2, {{{0.5f, 0}, {0.4f, 0}, {0.2f, 0}, {0, 0}}}},
        {"every second dot and the last", seven, 2, {{{0.6f, 0}, {0.5f, 0}, {0.3f, 0}, {0.1f, 0}, {0, 0}}}},
        {"a trail cut at a wrap",
         {Dot({-9.8f, 0}, 6), Dot({-9.6f, 0}, 5), Dot({-9.4f, 0}, 4), Dot({9.6f, 0}, 3), Dot({9.4f, 0}, 2), Dot({9.2f, 0}, 1)},
         1,
         {{{-9.8f, 0}, {-9.6f, 0}, {-9.4f, 0}}, {{9.6f, 0}, {9.4f, 0}, {9.2f, 0}}}},
        {"a single dot left behind a gap is dropped",
         {Dot({0, 0}, 4), Dot({0.5f, 0}, 3), Dot({5, 0}, 2), Dot({10, 0}, 1)},
         1,
         {{{0, 0}, {0.5f, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chains = CosmoController::EdgeChains(c.dots, c.escape, 1.5f);
        ASSERT_EQ(chains.size(), c.expected.size());
        for (std::size_t k = 0; k < chains.size(); ++k) {
            ASSERT_EQ(chains[k].size(), c.expected[k].size()) << "chain " << k;
            for (std::size_t i = 0; i < chains[k].size(); ++i) {
                EXPECT_NEAR(chains[k][i].x, c.expected[k][i].x, Eps);
                EXPECT_NEAR(chains[k][i].y, c.expected[k][i].y, Eps);
            }
        }
    }
}

TEST(CosmosRules, PlanetsSpreadOverAGridAndDrawLargerInFront) {
    EXPECT_EQ(Planets::GridSize(0), 0);
    EXPECT_EQ(Planets::GridSize(1), 1);
    EXPECT_EQ(Planets::GridSize(4), 2);
    EXPECT_EQ(Planets::GridSize(5), 3);
    EXPECT_EQ(Planets::GridSize(9), 3);
    // Five entries on a 3 x 3 grid over 12 x 9: 0 to 2 take row 0, 3 and 4 row 1.
    const Vec2 size{12, 9};
    for (int i = 0; i < 5; ++i) {
        const Vec2 at = Planets::CellOrigin(i, 3, size);
        EXPECT_NEAR(at.x, float(i % 3) * 4 - 6 - 2, Eps) << i;
        EXPECT_NEAR(at.y, (i < 3 ? 0.f : 3.f) - 4.5f - 1.5f, Eps) << i;
    }
    struct Order {
        float size;
        int order;
    };
    for (const Order& o : {Order{1, -100}, Order{0.5f, -150}, Order{0, -200}, Order{0.625f, -138}, Order{0.375f, -162}})
        EXPECT_EQ(Planets::SortingOrderOf(o.size), o.order) << o.size;
}

// ---- In the scene ----

class CosmosTest : public arena::ArenaTest {
protected:
    spine::GameManager* LoadCosmos(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, LevelId);
        return m && ReadyUp() ? m : nullptr;
    }
    spine::GameManager* PlayCosmos(const std::vector<bool>& bots) {
        auto* m = LoadCosmos(bots);
        if (!m) return nullptr;
        m->StartGame();
        return RunUntil([] { return Level().State() == MatchState::Running; }, 15) ? m : nullptr;
    }

public:
    static Cosmo& Level() { return *Cosmo::Running(); }
    static Ufo& UfoOf(Players colour) { return *Level().FindPawn(colour); }
    static const CosmoPlayer& SeatOf(Players colour) { return *Level().FindSeat(colour); }
    // Lays an old enough dot (one second) of `owner`'s trail where `victim` is now.
    static void DotOn(Players owner, Players victim, float age = 1) {
        auto* ps = UfoOf(owner).GetUfoTrail()->Particles();
        std::vector<engine::Particle> dots = ps->particles();
        dots.push_back(Dot(UfoOf(victim).Position(), 5 - age, 5));
        ps->SetParticles(dots);
    }
    static int ActiveDies() {
        int n = 0;
        Level().Dies().ForEach([&](const General::Common::TimedEffect& e) { n += e.IsActive(); });
        return n;
    }
};

TEST_F(CosmosTest, TheSceneHoldsItsDesignerValuesAndPeopleAloneGetNoEdges) {
    ASSERT_TRUE(LoadCosmos({false, false}));
    auto& level = Level();
    EXPECT_FALSE(level.WithAIs());
    EXPECT_FALSE(level.cosmoController->Initialized());
    EXPECT_TRUE(level.cosmoController->EdgeColliders().empty());
    EXPECT_EQ(level.Dies().Count(), 0u);  // made on first need
    // A UFO waiting for the start lays no trail.
    Frames(30);
    EXPECT_EQ(UfoOf(Players::Blue).GetUfoTrail()->Particles()->particleCount(), 0);
    const Ufo& ufo = UfoOf(Players::Blue);
    EXPECT_FLOAT_EQ(ufo.moveSpeed, 3);
    EXPECT_FLOAT_EQ(ufo.rotateSpeed, 180);
    EXPECT_FLOAT_EQ(ufo.steeringCurve.Evaluate(0), 0.3f);
    EXPECT_FLOAT_EQ(ufo.steeringCurve.Evaluate(1), 1);
    // The wrap rectangle: the view and the UFO's radius.
    const auto* cam = level.gameCamera->GetCamera();
    EXPECT_NEAR(ufo.BackgroundSize().y, 2 * cam->orthographicSize + Tuning::UfoRadius, Eps);
    EXPECT_NEAR(ufo.BackgroundSize().x, 2 * cam->orthographicSize * cam->aspect() + Tuning::UfoRadius, Eps);
    // Every UFO heads inward, 30 degrees off the centre.
    for (Players c : {Players::Blue, Players::Green}) {
        const Vec2 at = UfoOf(c).Position(), up = UfoOf(c).Body()->up();
        EXPECT_NEAR(at.x * up.x + at.y * up.y, -std::cos(30 * 3.14159265f / 180) * Length(at), 1e-3f);
    }
    // Five to nine planets inside their rectangle, behind the field, in front by size.
    const auto& planets = level.planets->All();
    EXPECT_GE(planets.size(), 5u);
    EXPECT_LE(planets.size(), 9u);
    for (const auto& p : planets) {
        const auto at = p.transform->localPosition();
        const float s = p.transform->localScale().x;
        EXPECT_LE(std::abs(at.x), level.planets->BackgroundSize().x / 2);
        EXPECT_LE(std::abs(at.y), level.planets->BackgroundSize().y / 2);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 1);
        EXPECT_EQ(p.transform->gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder, Planets::SortingOrderOf(s));
    }
}

// The two idle people, turned to fly straight at each other: both out in the same contact, a
// kill each, tied, and the match ends with no skip between the deaths.
TEST_F(CosmosTest, AHeadOnMeetingPutsBothOutTiedWithAKillEach) {
    auto* m = LoadCosmos({false, false});
    ASSERT_TRUE(m);
    for (auto [c, x, angle] : {std::tuple{Players::Blue, -3.f, -90.f}, std::tuple{Players::Green, 3.f, 90.f}}) {
        UfoOf(c).transform().SetPosition({x, 0, 0});
        UfoOf(c).transform().SetRotationZ(angle);
    }
    m->StartGame();
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 15));
    ASSERT_TRUE(RunUntil([] { return SeatOf(Players::Blue).dead || SeatOf(Players::Green).dead; }, 6));
    EXPECT_TRUE(SeatOf(Players::Blue).dead);
    EXPECT_TRUE(SeatOf(Players::Green).dead);
    EXPECT_EQ(SeatOf(Players::Blue).killed, 1);
    EXPECT_EQ(SeatOf(Players::Green).killed, 1);
    EXPECT_FLOAT_EQ(SeatOf(Players::Blue).time, SeatOf(Players::Green).time);
    // Out at once: collider off, UFO hidden, a blast each, no lightning.
    for (Players c : {Players::Blue, Players::Green}) {
        EXPECT_FALSE(UfoOf(c).CircleCollider2D()->enabled());
        EXPECT_FALSE(UfoOf(c).ufoGo->activeSelf());
        EXPECT_FALSE(UfoOf(c).lightningEffect->activeSelf());
    }
    EXPECT_EQ(ActiveDies(), 2);
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const auto& game = LastGame(m);
    EXPECT_EQ(RankOf(game, Players::Blue), RankOf(game, Players::Green));
}

// Trail hits by hand-laid dots: young ones never kill, one's own trail credits nobody, another's
// credits its owner; a UFO in its lightning phase takes the one that touches it along.
TEST_F(CosmosTest, TrailHitsCreditTheTrailsOwnerButNeverOneself) {
    ASSERT_TRUE(PlayCosmos({false, false, false, false}));
    Frames(5);
    DotOn(Players::Blue, Players::Green, 0.4f);
    Frames(2);
    EXPECT_FALSE(SeatOf(Players::Green).dead);

    DotOn(Players::Blue, Players::Green);
    Frames(2);
    EXPECT_TRUE(SeatOf(Players::Green).dead);
    EXPECT_EQ(SeatOf(Players::Blue).killed, 1);
    // The lightning phase: collider still on, the UFO still shown, no blast yet.
    Ufo& green = UfoOf(Players::Green);
    EXPECT_TRUE(green.lightningEffect->activeSelf());
    EXPECT_TRUE(green.CircleCollider2D()->enabled());
    EXPECT_EQ(ActiveDies(), 0);
    // It stands still and lays no more trail; what it laid burns out by itself.
    EXPECT_FALSE(green.GetUfoTrail()->Particles()->isEmitting());
    EXPECT_GT(green.GetUfoTrail()->Particles()->particleCount(), 0);

    // Red runs into the dying Green: out at once, credited to Green.
    Ufo& red = UfoOf(Players::Red);
    red.rigidBody2D->SetPosition(green.Position() + Vec2{0.3f, 0});
    Frames(2);
    EXPECT_TRUE(SeatOf(Players::Red).dead);
    EXPECT_EQ(SeatOf(Players::Green).killed, 1);
    EXPECT_EQ(ActiveDies(), 1);

    DotOn(Players::Pink, Players::Pink);
    Frames(2);
    EXPECT_TRUE(SeatOf(Players::Pink).dead);
    for (Players c : {Players::Blue, Players::Green, Players::Red, Players::Pink})
        EXPECT_EQ(SeatOf(c).killed, c == Players::Red || c == Players::Pink ? 0 : 1) << int(c);

    // After the lightning (at most a second) the dying UFO is gone with a blast.
    ASSERT_TRUE(RunUntil([&] { return !green.ufoGo->activeSelf(); }, 1.1));
    EXPECT_FALSE(green.CircleCollider2D()->enabled());
    EXPECT_FALSE(green.lightningEffect->activeSelf());
    EXPECT_GE(ActiveDies(), 1);
    EXPECT_FALSE(SeatOf(Players::Blue).dead);
}

// A UFO nobody steers flies straight on and wraps; its trail lives 0.25 s at the start and
// 6.25 s after a minute, and lays nothing along the jump of a wrap.
TEST_F(CosmosTest, ATrailGrowsWithPlayAndLeavesTheJumpOfAWrapEmpty) {
    ASSERT_TRUE(PlayCosmos({false}));
    Ufo& ufo = UfoOf(Players::Blue);
    auto* ps = ufo.GetUfoTrail()->Particles();
    EXPECT_NEAR(ps->main.startLifetime.max, 0.25f, 0.01f);
    // Untouchable, so that it lasts the minute.
    ufo.CircleCollider2D()->SetEnabled(false);
    const float start = Level().Timer();
    RunUntil([&] { return Level().Timer() - start >= 60 - 1e-3f; }, 70);
    EXPECT_NEAR(ps->main.startLifetime.max, 0.25f + 0.1f * Level().Timer(), 1e-3f);
    EXPECT_NEAR(ps->main.startLifetime.max, 6.25f, 0.05f);
    EXPECT_FALSE(ufo.IsDead());

    std::vector<engine::Particle> dots = ps->particles();
    ASSERT_GT(dots.size(), 100u);
    std::sort(dots.begin(), dots.end(), [](const auto& a, const auto& b) { return a.remainingLifetime > b.remainingLifetime; });
    int jumps = 0;
    for (std::size_t i = 1; i < dots.size(); ++i) {
        const float gap = Length(dots[i].position.xy() - dots[i - 1].position.xy());
        if (gap > 5) ++jumps;
        else EXPECT_LT(gap, 0.2f) << "dot " << i;
    }
    EXPECT_GE(jumps, 1);  // six seconds of flight cross a side of the field
}

TEST_F(CosmosTest, EdgesFollowTheTrailsAndOldOnesAreCleared) {
    ASSERT_TRUE(LoadCosmos({true, true}));
    auto& controller = *Level().cosmoController;
    ASSERT_TRUE(controller.Initialized());
    EXPECT_EQ(controller.EdgeColliders().size(), 4u);  // two per UFO
    const auto active = [&] {
        int n = 0;
        for (const auto& e : controller.EdgeColliders()) n += e->gameObject().activeSelf();
        return n;
    };
    // Blue's trail in five pieces far apart, Green's in one.
    std::vector<engine::Particle> blue, green{Dot({0, 0}, 2), Dot({0.5f, 0}, 1)};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 4; ++i) blue.push_back(Dot({float(k) * 3, float(i) * 0.2f}, float(40 - 4 * k - i)));
    UfoOf(Players::Blue).GetUfoTrail()->Particles()->SetParticles(blue);
    UfoOf(Players::Green).GetUfoTrail()->Particles()->SetParticles(green);
    controller.ClearEdges();
    controller.PrepareEdges();
    EXPECT_EQ(controller.EdgeColliders().size(), 6u);  // the pool grew
    EXPECT_EQ(active(), 6);
    EXPECT_EQ(controller.EdgeColliders()[5]->points().size(), 2u);
    // Only Green's remains: the rest are emptied and put away.
    UfoOf(Players::Blue).GetUfoTrail()->Particles()->SetParticles({});
    controller.ClearEdges();
    controller.PrepareEdges();
    EXPECT_EQ(active(), 1);
    for (std::size_t i = 1; i < controller.EdgeColliders().size(); ++i)
        EXPECT_TRUE(controller.EdgeColliders()[i]->points().empty());
}

// A trail's view of a UFO: its circle where the UFO is, nothing once the circle is off.
TEST_F(CosmosTest, ATrailSeesAUfoAsItsCircleWhileItIsOn) {
    ASSERT_TRUE(LoadCosmos({false}));
    Ufo& ufo = UfoOf(Players::Blue);
    const UfoCircleShape shape(ufo.CircleCollider2D());
    const Vec2 at = ufo.Position();
    const float r = Tuning::UfoRadius;
    struct Case {
        Vec2 offset;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{r - 0.01f, 0}, true}, Case{{0, -(r - 0.01f)}, true},
                          Case{{r + 0.01f, 0}, false}, Case{{r * 0.72f, r * 0.72f}, false}})
        EXPECT_EQ(shape.Contains(at + c.offset), c.inside) << c.offset.x << "," << c.offset.y;
    ufo.CircleCollider2D()->SetEnabled(false);
    EXPECT_FALSE(shape.Contains(at));
}

// A bot's first frame heads for the centre and picks a target inside the field; a new one comes
// every Random(1, 3) seconds.
TEST_F(CosmosTest, ABotWandersTowardTargetsItPicksInTurn) {
    ASSERT_TRUE(LoadCosmos({true}));
    UfoAI& bot = *Level().FindBot(Players::Blue);
    Ufo& ufo = UfoOf(Players::Blue);
    const Vec2 at = ufo.Position();
    bot.UpdateAI(0.02f);
    EXPECT_NEAR(ufo.Direction().x, -at.x / Length(at), Eps);
    EXPECT_NEAR(ufo.Direction().y, -at.y / Length(at), Eps);
    const Vec2 first = bot.Target();
    EXPECT_LE(std::abs(first.x), ufo.BackgroundSize().x / 2);
    EXPECT_LE(std::abs(first.y), ufo.BackgroundSize().y / 2);
    const float wait = bot.FreeMoveTimeLeft();
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 3);
    bot.UpdateAI(wait / 2);
    EXPECT_NEAR(ufo.Direction().x, (first - at).x / Length(first - at), Eps);
    EXPECT_EQ(bot.Target().x, first.x);
    bot.UpdateAI(wait / 2);
    EXPECT_NE(bot.Target().x, first.x);
}

TEST_F(CosmosTest, BadCountersAreLoggedAndTheDefaultsUsed) {
    ASSERT_TRUE(LoadCosmos({true}));
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    auto* go = engine::GameObject::Create("Checks");
    auto* bot = go->AddComponent<UfoAI>();
    bot->numRays = 1;
    bot->Init();
    auto* controller = go->AddComponent<CosmoController>();
    controller->refreshCounter = 0;
    controller->escapeCounter = -1;
    controller->Initialize({});
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(bot->numRays, UfoAI::DefaultNumRays);
    EXPECT_EQ(controller->refreshCounter, CosmoController::DefaultRefreshCounter);
    EXPECT_EQ(controller->escapeCounter, CosmoController::DefaultEscapeCounter);
    ASSERT_EQ(warnings.size(), 3u);
    for (const auto& w : warnings) EXPECT_NE(w.find("Cosmos"), std::string::npos) << w;
    // No rays: a bot that never sees danger, and no warning.
    bot->numRays = 0;
    bot->Init();
    EXPECT_EQ(bot->numRays, 0);
}

} // namespace
} // namespace survival
