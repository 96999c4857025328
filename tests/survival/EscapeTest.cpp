// Escape's field, harvester and bot in the real scene.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/camera/CameraFollow.h"
#include "engine/physics/Collider2D.h"
#include "games/survival/escape/Escape.h"
#include "games/survival/escape/EscapeTuning.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Escape;
using General::Enums::Players;
using Games::Arena::MatchState;

class EscapeTest : public arena::ArenaTest {
protected:
    spine::GameManager* LoadEscape(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Escape");
        return m && ReadyUp() ? m : nullptr;
    }
    spine::GameManager* PlayEscape(const std::vector<bool>& bots) {
        auto* m = LoadEscape(bots);
        if (!m) return nullptr;
        m->StartGame();
        return RunUntil([] { return Level().GameStarted(); }, 15) ? m : nullptr;
    }
public:
    static Escape& Level() { return *dynamic_cast<Escape*>(Games::Level::Existing()); }
    static Quorrel::Framework::CameraFollow& Rig() { return *Quorrel::Framework::CameraFollow::Existing(); }
};

std::vector<const Line*> ShownLines(const Escape& level) {
    std::vector<const Line*> shown;
    level.Lines().ForEach([&](const Line& l) {
        if (l.IsActive()) shown.push_back(&l);
    });
    std::sort(shown.begin(), shown.end(), [](const Line* a, const Line* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    return shown;
}

int BalesOn(const Escape& level, const Line& line, float size) {
    int count = 0;
    const float x = line.transform().position().x;
    level.Hays().ForEach([&](const Hay& h) {
        if (h.IsActive() && std::abs(h.transform().position().x - x) < size / 2) ++count;
    });
    return count;
}

// The view, the strips, the bales, the harvester and the camera as the scene sets them.
TEST_F(EscapeTest, TheSceneHoldsItsDesignerValues) {
    ASSERT_TRUE(LoadEscape({true, true}));
    auto& level = Level();
    EXPECT_FLOAT_EQ(Rig().Cam()->orthographicSize, Tuning::ViewHalfHeight);
    EXPECT_FLOAT_EQ(2 * Tuning::ViewHalfHeight * 16 / 9, 2 * Tuning::ViewHalfWidth);  // 19.2 x 10.8
    EXPECT_FLOAT_EQ(level.lineSize, 10.24f);
    EXPECT_EQ(level.lineCount, 5);
    EXPECT_EQ(level.hayCount, 100);
    EXPECT_EQ(level.Lines().Count(), 5u);
    EXPECT_EQ(level.Hays().Count(), 100u);
    EXPECT_EQ(level.Dies().Count(), 1u);
    const Line& line = *level.Lines().Items()[0];
    EXPECT_EQ(line.points.size(), 12u);
    EXPECT_EQ(line.hayCount[0].start, 0);
    EXPECT_EQ(line.hayCount[0].end, 1);
    EXPECT_EQ(line.hayCount[4].start, 5);
    EXPECT_EQ(line.hayCount[4].end, 7);
    for (const auto& p : line.points) {
        EXPECT_LE(std::abs(p.x), level.lineSize / 2);
        EXPECT_LE(std::abs(p.y), Tuning::ViewHalfHeight);
    }
    // A bale's collider is on its visible part, which the burst turns off.
    const Hay& hay = *level.Hays().Items()[0];
    auto* collider = hay.go->GetComponent<engine::Collider2D>();
    ASSERT_TRUE(collider);
    EXPECT_TRUE(hay.go->CompareTag("Obstacle"));

    const Harvester& h = *level.harvester;
    EXPECT_FLOAT_EQ(h.movingSpeed, 5);
    EXPECT_FLOAT_EQ(h.speedDistance, 40);
    EXPECT_EQ(h.speedRatio, (engine::Vec2{-2, 3}));
    auto* trigger = h.GetComponent<engine::BoxCollider2D>();
    ASSERT_TRUE(trigger && trigger->isTrigger());
    EXPECT_FLOAT_EQ(trigger->size().y, 2 * Tuning::ViewHalfHeight);  // nobody slips past it
    // The camera keeps the harvester in the left quarter of the view.
    const float left = Rig().Body()->position().x - Rig().SizeWidth();
    const float x = h.transform().position().x;
    EXPECT_GT(x, left);
    EXPECT_LT(x, left + Rig().SizeWidth() / 2);
    EXPECT_FLOAT_EQ(level.camSpeed, 5);
}

// Before the start: strips from the view's left edge every lineSize to about one past the right
// edge, the first three of tier 0 and so bare; later tiers by the count shown.
TEST_F(EscapeTest, TheFirstStripsCoverTheViewAndTheTiersFollowTheCount) {
    ASSERT_TRUE(LoadEscape({true}));
    auto& level = Level();
    const float c = Rig().Body()->position().x, w = Rig().SizeWidth();
    const auto shown = ShownLines(level);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_NEAR(shown.front()->transform().position().x, c - w, 1e-3);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i]->transform().position().x - shown[i - 1]->transform().position().x, level.lineSize, 1e-3);
    // The strip before the last one covers the right edge.
    const float covering = shown[shown.size() - 2]->transform().position().x;
    EXPECT_LE(covering - level.lineSize / 2, c + w);
    EXPECT_GE(covering + level.lineSize / 2, c + w);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(level.LinesShown(), int(shown.size()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BalesOn(level, *shown[std::size_t(i)], level.lineSize), 0);

    // The tier a strip is laid with is the one reached before it.
    const int tiers[] = {0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 3};  // strips 1 to 11
    for (int strip = 1; strip <= 11; ++strip) EXPECT_EQ(Escape::TierOf(strip - 1), tiers[strip - 1]) << strip;
    EXPECT_EQ(Escape::TierOf(19), 3);  // strip 20
    EXPECT_EQ(Escape::TierOf(20), 4);  // strip 21
}

// A strip with fewer places than its drawn count gets one bale on each place.
TEST_F(EscapeTest, AStripWithFewPlacesFillsEachOnce) {
    ASSERT_TRUE(LoadEscape({true}));
    auto& level = Level();
    Line* line = level.GetLine();
    ASSERT_TRUE(line);
    line->points = {{-2, 1}, {2, -1}};
    line->hayCount.fill({5, 7});
    line->Show({500, 0});
    std::vector<engine::Vec2> bales;
    level.Hays().ForEach([&](const Hay& h) {
        const auto p = h.transform().position();
        if (h.IsActive() && p.x > 400) bales.push_back({p.x, p.y});
    });
    ASSERT_EQ(bales.size(), 2u);
    std::sort(bales.begin(), bales.end(), [](auto a, auto b) { return a.x < b.x; });
    EXPECT_NEAR(bales[0].x, 498, Hay::PlaceJitter + 1e-4);
    EXPECT_NEAR(bales[0].y, 1, Hay::PlaceJitter + 1e-4);
    EXPECT_NEAR(bales[1].x, 502, Hay::PlaceJitter + 1e-4);
    EXPECT_NEAR(bales[1].y, -1, Hay::PlaceJitter + 1e-4);
    EXPECT_EQ(Line::GetRandomItemsFromList(std::vector<int>{1, 2, 3}, 2).size(), 2u);
}

// The harvester's target speed by the rearmost lead, and with nobody left in.
TEST_F(EscapeTest, TheHarvesterSpeedsUpWithTheLeadOfTheRearmost) {
    ASSERT_TRUE(LoadEscape({true}));
    const Harvester& h = *Level().harvester;
    const float leads[] = {0, 20, 40, 60, -5};
    const float speeds[] = {3, 5.5f, 8, 8, 3};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(h.TargetSpeed(leads[i]), speeds[i]) << leads[i];
    // Nobody in: the smallest x is -1, so blades at x >= -1 see no lead.
    for (auto& seat : const_cast<std::vector<EscapePlayer>&>(Level().Seats())) seat.dead = true;
    EXPECT_FLOAT_EQ(Level().MinPlayerDistance(), -1);
    EXPECT_FLOAT_EQ(h.TargetSpeed(Level().MinPlayerDistance() - std::max(h.BladesX(), -1.f)), 3);
}

// A bot boxed in on all nine rays goes straight; one blocked only ahead turns by 20 degrees;
// its own character's collider never counts.
TEST_F(EscapeTest, TheBotTakesTheFirstFreeRayElseGoesStraight) {
    ASSERT_TRUE(LoadEscape({true}));
    const engine::Vec2 at{1000, 0};
    auto* self = engine::GameObject::Create("Self");
    self->transform().SetPosition({at.x, at.y, 0});
    self->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    auto* ahead = engine::GameObject::Create("Ahead");
    ahead->transform().SetPosition({at.x + 3, at.y, 0});
    ahead->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    Frames(1);
    auto d = EscaperAI::FindFreeDirection(at);
    EXPECT_NEAR(d.x, std::cos(20 * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(d.y, std::sin(20 * 3.14159265f / 180), 1e-4);
    auto* wall = engine::GameObject::Create("Box");
    wall->transform().SetPosition({at.x + 0.6f, at.y, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 40});  // blocks every ray to the right
    Frames(1);
    d = EscaperAI::FindFreeDirection(at);
    EXPECT_EQ(d, (engine::Vec2{1, 0}));
}

// Two people who stand still are caught in the same step and tie; the bot alone left may be
// skipped, which stops the harvester at once and leaves the bot on top.
TEST_F(EscapeTest, TwoCaughtInOneStepTieAndTheSkipStopsTheHarvester) {
    auto* m = PlayEscape({false, false, true});
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([] { return Level().FindSeat(Players::Blue)->dead; }, 30));
    Frames(1);
    const auto* blue = Level().FindSeat(Players::Blue);
    const auto* green = Level().FindSeat(Players::Green);
    ASSERT_TRUE(green->dead);
    EXPECT_EQ(blue->time, green->time);
    EXPECT_FALSE(Level().FindPawn(Players::Blue)->gameObject().activeSelf());
    ASSERT_TRUE(Screen()->IsSkipShowed());
    Harvester& h = *Level().harvester;
    EXPECT_GT(h.rigidBody2D->velocity().x, 0);
    Screen()->Skip();
    EXPECT_TRUE(h.Stopped());
    EXPECT_EQ(h.rigidBody2D->velocity(), (engine::Vec2{0, 0}));
    EXPECT_EQ(h.rigidBody2D->bodyType(), engine::RigidbodyType2D::Static);
    RunToHandOver(m);
    const auto& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Red), 0);
    EXPECT_EQ(RankOf(g, Players::Blue), 1);
    EXPECT_EQ(RankOf(g, Players::Green), 1);
}

// A burst bale is out of the way at once and free again after hoopTime; a second hit does
// nothing.
TEST_F(EscapeTest, ABurstBaleIsFreeAgainAfterItsHoopTime) {
    auto* m = PlayEscape({true});
    ASSERT_TRUE(m);
    Hay* hay = Level().GetHay();
    ASSERT_TRUE(hay);
    hay->Place({2000, 0});
    hay->Hoop();
    hay->Hoop();
    EXPECT_TRUE(hay->IsActive());
    EXPECT_FALSE(hay->go->activeSelf());
    EXPECT_TRUE(hay->pa->activeSelf());
    Frames(int(hay->hoopTime * 60) - 10);
    EXPECT_TRUE(hay->IsActive());
    Frames(20);
    EXPECT_FALSE(hay->IsActive());
    EXPECT_TRUE(hay->go->activeSelf());
    EXPECT_FALSE(hay->pa->activeSelf());
}

} // namespace
} // namespace survival
