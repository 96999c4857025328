// HighWay: the lane grammar and tables, the lanes on scripted draws, the data checks, the
// crosser and its bot in a running match, and whole matches of bots.
#include <algorithm>
#include <deque>
#include <map>
#include <tuple>
#include <set>
#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "core/camera/CameraFollow.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/survival/highway/HighWay.h"
#include "games/survival/highway/HighWayTuning.h"
#include "tests/arena/ArenaFixture.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::HighWay;
using General::Enums::Difficult;
using Testing::BotRun;
using RT = RoadType;
using Weights = std::vector<HighWay::RoadWeight>;

// ---- The grammar and the tables. ----

std::set<RT> Reachable(RT previous, const Weights& weights, int tier) {
    std::set<RT> seen;
    int sum = 0;
    for (const auto& w : weights)
        if (HighWay::MayFollow(previous, w.type)) sum += w.weight[std::size_t(tier)];
    for (int r = 0; r < std::max(sum, 1); ++r)
        seen.insert(HighWay::PickRoad(previous, weights, tier, [r](int) { return r; }));
    return seen;
}

TEST(HighWayGrammar, EachTypeIsFollowedOnlyByItsAllowedTypes) {
    const std::vector<std::pair<RT, std::set<RT>>> rows{
        {RT::Free, {RT::Open, RT::Train, RT::WaterOpen}}, {RT::Open, {RT::Center, RT::Close}},
        {RT::Center, {RT::Center, RT::Close}},            {RT::Close, {RT::Free}},
        {RT::Train, {RT::Free, RT::Train}},               {RT::WaterOpen, {RT::WaterCenter, RT::WaterClose}},
        {RT::WaterCenter, {RT::WaterCenter, RT::WaterClose}}, {RT::WaterClose, {RT::Free}},
        {RT::None, {RT::Free}},
    };
    for (int tier = 0; tier < HighWay::Tiers; ++tier)
        for (const auto& [previous, expected] : rows)
            EXPECT_EQ(Reachable(previous, Tuning::RoadWeights, tier), expected)
                << "after " << int(previous) << " at tier " << tier;
}

TEST(HighWayGrammar, TheWeightedPickFavoursTheFirstCandidate) {
    const Weights weights{{RT::Open, {0, 0, 0, 0, 0}}, {RT::Train, {5, 5, 5, 5, 5}}, {RT::WaterOpen, {1, 1, 1, 1, 1}}};
    const auto pick = [&](int r) { return HighWay::PickRoad(RT::Free, weights, 0, [r](int) { return r; }); };
    EXPECT_EQ(pick(0), RT::Open);  // a draw of 0 takes the first whatever its weight
    EXPECT_EQ(pick(5), RT::Train);
    // The last candidate gets one draw fewer than its weight: here none.
    EXPECT_EQ(Reachable(RT::Free, weights, 0), (std::set<RT>{RT::Open, RT::Train}));
    // A zero sum takes the first candidate; no candidate gives grass.
    const Weights zero{{RT::Center, {0, 0, 0, 0, 0}}, {RT::Close, {0, 0, 0, 0, 0}}};
    EXPECT_EQ(HighWay::PickRoad(RT::Open, zero, 0, [](int) { return 99; }), RT::Center);
    EXPECT_EQ(HighWay::PickRoad(RT::Train, zero, 0, [](int) { return 0; }), RT::Free);
}

TEST(HighWayGrammar, TiersRowsAndRounding) {
    const std::vector<std::pair<int, int>> tiers{{0, 0}, {20, 0}, {21, 1}, {50, 1}, {51, 2},
                                                 {200, 2}, {201, 3}, {500, 3}, {501, 4}};
    for (auto [lines, tier] : tiers) EXPECT_EQ(HighWay::TierOf(lines), tier) << lines;
    const std::vector<HighWay::Difficult> rows{{0}, {30}, {90}};
    EXPECT_EQ(HighWay::RowFor(rows, 0), 0);  // nothing strictly below: row 0
    EXPECT_EQ(HighWay::RowFor(rows, 30), 0);
    EXPECT_EQ(HighWay::RowFor(rows, 30.01f), 1);
    EXPECT_EQ(HighWay::RowFor(rows, 500), 2);
    // 1.5 and 2.5 tiles both score 2: halves to even.
    EXPECT_EQ(HighWay::Near(2.25f / 1.5f), 2);
    EXPECT_EQ(HighWay::Near(3.75f / 1.5f), 2);
    EXPECT_FLOAT_EQ(HighWay::Snap(2.25f, 1.5f), 3);
    EXPECT_FLOAT_EQ(HighWay::Snap(-0.75f, 1.5f), 0);
}

TEST(HighWayGrammar, GrassObstaclesNeverStandSideBySideAndTheDrawAlwaysEnds) {
    // Every draw sequence over five points.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
            std::deque<int> draws{a, b};
            const auto picked = FreeRoad::DrawSpread(5, 2, [&](int n) {
                const int r = draws.empty() ? 0 : draws.front() % n;
                if (!draws.empty()) draws.pop_front();
                return r;
            });
            ASSERT_EQ(picked.size(), 2u);
            EXPECT_GT(std::abs(picked[0] - picked[1]), 1);
        }
    // Three points with the middle first, and one or two points: fewer obstacles, no endless draw.
    EXPECT_EQ(FreeRoad::DrawSpread(3, 2, [](int n) { return n == 3 ? 1 : 0; }), std::vector<int>{1});
    EXPECT_EQ(FreeRoad::DrawSpread(1, 2, [](int) { return 0; }), std::vector<int>{0});
    EXPECT_EQ(FreeRoad::DrawSpread(2, 2, [](int) { return 0; }), std::vector<int>{0});
    EXPECT_TRUE(FreeRoad::DrawSpread(0, 2, [](int) { return 0; }).empty());
}

// ---- The lanes on scripted draws. ----

// A level that only lends its pools and draws to lanes made by the test; never started.
class ScriptedHighWay : public HighWay {
public:
    // Integer draws by their range's upper end (100: the lanes' coins), then the lowest.
    std::map<int, std::deque<int>> ints;
    std::deque<float> floats;  // then `fallback`, kept in the range
    float fallback = 4;
    int DrawInt(int min, int maxExclusive) override {
        auto& queue = ints[maxExclusive];
        if (queue.empty()) return min;
        const int r = queue.front();
        queue.pop_front();
        return r;
    }
    float DrawFloat(float min, float max) override {
        if (floats.empty()) return std::clamp(fallback, std::min(min, max), std::max(min, max));
        const float r = floats.front();
        floats.pop_front();
        return r;
    }
};

engine::GameObject* BareCar(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Car", parent);
    go->SetTag("Car");
    auto* car = go->AddComponent<Car>();
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    car->rigidBody = rb;
    return go;
}

engine::GameObject* BareLili(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Lili", parent);
    auto* lili = go->AddComponent<Lili>();
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    lili->rigidBody = rb;
    return go;
}

class HighWayLaneTest : public arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        ASSERT_TRUE(Boot());
        auto* go = engine::GameObject::Create("Scripted HighWay");
        go->SetActive(false);  // lends pools only
        level = go->AddComponent<ScriptedHighWay>();
        level->cars = {&BareCar};
        level->carsCount = 0;
        level->lilies = {&BareLili};
        level->liliesCount = 0;
        level->difficulty = {{}};
    }
    template <class T> T* Lane(engine::Vec2 top = {0, 9}, engine::Vec2 bottom = {0, -9}) {
        auto* lane = engine::GameObject::Create("Lane")->AddComponent<T>();
        if constexpr (std::is_base_of_v<RunningRoad, T>) {
            lane->topPoint = top;
            lane->bottomPoint = bottom;
        }
        lane->Initialize(*level);
        return lane;
    }
    ScriptedHighWay* level = nullptr;
};

std::vector<float> Ys(const CarRoad& road) {
    std::vector<float> ys;
    for (const auto& car : road.ActiveCars()) ys.push_back(car->Body()->position().y);
    return ys;
}

TEST_F(HighWayLaneTest, ACarLaneStartsFullAndTakesBackWhatLeaves) {
    level->difficulty = {{0, 1, 10, 1, 10}};
    auto* road = Lane<CarRoad>();
    level->ints[100] = {1};  // odd: down; then every step even
    road->Activate({30, 0});
    EXPECT_EQ(road->CurrentDirection(), Direction::ToBottom);
    EXPECT_EQ(Ys(*road), (std::vector<float>{9, 5, 1, -3, -7}));
    for (const auto& car : road->ActiveCars()) {
        EXPECT_FLOAT_EQ(car->Body()->position().x, 30);
        EXPECT_FLOAT_EQ(car->rigidBody->velocity().y, -4);  // one speed for the whole lane
    }
    // The lowest car passes the bottom: it goes back to the pool; the gap at the top is 2 < 4.
    Car* last = road->ActiveCars().back().Get();
    last->Body()->SetPosition({30, -9.01f, 0});
    road->OnUpdate(0.016f);
    EXPECT_EQ(road->ActiveCars().size(), 4u);
    EXPECT_FALSE(last->gameObject().activeSelf());
    // Once the highest car is more than a gap below the top, a new one enters there.
    for (const auto& car : road->ActiveCars()) {
        const auto at = car->Body()->position();
        car->Body()->SetPosition({at.x, at.y - 4.1f, 0});
    }
    road->OnUpdate(0.016f);
    ASSERT_EQ(road->ActiveCars().size(), 5u);
    EXPECT_FLOAT_EQ(road->ActiveCars().back()->Body()->position().y, 9);
    // Odd steps lengthen a gap by a quarter; a new activation draws a new direction and speed.
    road->Deactivate();
    EXPECT_TRUE(road->ActiveCars().empty());
    level->ints[100] = {0, 1, 0};  // up; the first step odd
    level->floats = {4, 3};   // gap 4, speed 3
    road->Activate({30, 0});
    EXPECT_EQ(road->CurrentDirection(), Direction::ToTop);
    EXPECT_EQ(Ys(*road), (std::vector<float>{-9, -4.75f, -0.75f, 3.25f, 7.25f}));
    EXPECT_FLOAT_EQ(road->CarsSpeed(), 3);
}

TEST_F(HighWayLaneTest, ATrainLaneStartsWaitingOrWithATrainUnderWay) {
    auto* road = Lane<TrainRoad>({0, 14}, {0, -14});
    auto* up = engine::GameObject::Create("Up", &road->transform());
    road->toTopTrain = {&up->transform(), up->AddComponent<engine::Rigidbody2D>()};
    auto* down = engine::GameObject::Create("Down", &road->transform());
    road->toBottomTrain = {&down->transform(), down->AddComponent<engine::Rigidbody2D>()};
    road->Initialize(*level);
    EXPECT_FALSE(up->activeSelf());

    level->ints[100] = {0, 50};  // up; 50 < 51: waiting
    level->floats = {6, 2.5f};  // the row's delay, then the wait drawn within 0.1..6
    road->Activate({12, 0});
    EXPECT_FALSE(road->IsTraining());
    EXPECT_FLOAT_EQ(road->NextTrain(), 2.5f);
    road->OnUpdate(2.5f);  // the wait ends: a train enters at the bottom
    EXPECT_TRUE(road->IsTraining());
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FLOAT_EQ(up->transform().position().y, -14);

    road->Deactivate();
    level->ints[100] = {1, 51};  // down; 51: a train already under way
    level->floats = {3, 22, 5};  // its place, its speed, the next wait
    road->Activate({12, 0});
    EXPECT_TRUE(road->IsTraining());
    EXPECT_TRUE(down->activeSelf());
    EXPECT_FLOAT_EQ(down->transform().position().y, 3);
    EXPECT_FLOAT_EQ(road->toBottomTrain.rigidBody->velocity().y, -22);
    EXPECT_FLOAT_EQ(road->NextTrain(), 5);
    // The running train holds the wait until it has left.
    road->OnUpdate(10);
    EXPECT_TRUE(road->IsTraining());
    down->transform().SetPosition({12, -14.5f, 0});
    road->OnUpdate(0.1f);
    EXPECT_FALSE(road->IsTraining());
    EXPECT_FALSE(down->activeSelf());
    EXPECT_FLOAT_EQ(road->NextTrain(), 5);
}

TEST_F(HighWayLaneTest, RiversAlternateAndAreFilledWithLilies) {
    std::vector<Direction> seen;
    for (int i = 0; i < 3; ++i) {
        auto* road = Lane<WaterRoad>();
        road->distance = 3;
        road->speed = 1;
        road->Activate({3.f * float(i), 0});
        seen.push_back(road->CurrentDirection());
        EXPECT_EQ(WaterRoad::LastDirection(), road->CurrentDirection());
        const float entry = road->CurrentDirection() == Direction::ToTop ? -9 : 9;
        ASSERT_EQ(road->ActiveLilies().size(), 6u);  // 9, 6, 3, 0, -3, -6: the exit height is not filled
        EXPECT_FLOAT_EQ(road->ActiveLilies().front()->Body()->position().y, entry);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
}

TEST_F(HighWayLaneTest, ASmallGrassLaneGetsFewerObstacles) {
    level->obstacles = {[](engine::Transform* p) { return engine::GameObject::Create("Tree", p); }};
    level->obstaclesParent = &engine::GameObject::Create("Trees")->transform();
    auto* road = Lane<FreeRoad>();
    road->spawnPoints = {{0, -1.5f}, {0, 0}, {0, 1.5f}};
    level->ints[3] = {2, 1};  // two obstacles asked; the middle drawn first
    road->Activate({6, 0});
    ASSERT_EQ(road->Placed().size(), 1u);
    EXPECT_FLOAT_EQ(road->Placed()[0]->transform().position().y, 0);
    EXPECT_EQ(road->Placed()[0]->transform().parent(), &road->transform());
    road->Deactivate();
    EXPECT_TRUE(road->Placed().empty());
    EXPECT_EQ(level->Obstacles()[0]->transform().parent(), level->obstaclesParent.Get());
    EXPECT_FALSE(level->Obstacles()[0]->activeSelf());
}

TEST_F(HighWayLaneTest, BadEditorDataIsLoggedAndPlayedAround) {
    int errors = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view) { errors += l == engine::LogLevel::Error; });
    level->difficulty.clear();
    level->roadWeights = {{RT::Open, {5, 5}}, {RT::Close, {3}}, {RT::Train, {}}};
    auto* lanes = &engine::GameObject::Create("Lanes")->transform();
    const auto grass = [](engine::Transform* p) {
        auto* go = engine::GameObject::Create("Grass", p);
        go->AddComponent<FreeRoad>()->type = RT::Free;
        return go;
    };
    level->roadData = {{RT::Free, grass, lanes, 1}};  // no lane for Open, Close, Train
    level->GeneratePools();
    EXPECT_EQ(errors, 1 + 3 + 3);  // no row; three short weight lists; three types without lanes
    ASSERT_EQ(level->difficulty.size(), 1u);
    for (const auto& w : level->roadWeights) EXPECT_EQ(w.weight.size(), std::size_t(HighWay::Tiers));
    EXPECT_EQ(level->roadWeights[0].weight.back(), 5);  // the last weight stands for the rest
    // A type without a lane gets a grass lane.
    Road* road = level->GetRoad(RT::Open);
    ASSERT_TRUE(road);
    EXPECT_EQ(road->Type(), RT::Free);
    // Past every tier, picks go on.
    for (int i = 0; i < 600; ++i) level->EmitRoadType(RT::Free);
    EXPECT_EQ(HighWay::TierOf(level->LinesCount()), 4);

    // A gap of 0 (a car each frame) and a lily distance of 0 (an endless fill).
    errors = 0;
    level->difficulty = {{0, 0, 0}};
    level->roadWeights.clear();
    level->GeneratePools();
    EXPECT_EQ(errors, 1);
    EXPECT_GE(level->GetCarsDistance(), HighWay::LeastGap);
    auto* water = engine::GameObject::Create("Water")->AddComponent<WaterRoad>();
    water->distance = 0;
    water->Initialize(*level);
    EXPECT_EQ(errors, 2);
    water->Activate({0, 0});
    EXPECT_GT(water->distance, 0);
    EXPECT_LT(water->ActiveLilies().size(), 10u);
    engine::Log::RemoveSink(sink);
}

// ---- The crosser and the bot in a running match. ----

class HighWayMatchTest : public arena::ArenaTest {
protected:
    // Loads HighWay with these seats (true: a bot) and starts play.
    HighWay* Start(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "HighWay");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        auto* level = dynamic_cast<HighWay*>(Games::Level::Existing());
        if (!level || !RunUntil([level] { return level->State() == Games::Arena::MatchState::Running; }, 15))
            return nullptr;
        return level;
    }
    static Crosser* CrosserOf(HighWay& level, int seat) { return level.Seats()[std::size_t(seat)].Pawn(); }
    static void Tap(Crosser& c) {
        c.Press();
        c.Release();
    }
    static void Swipe(Crosser& c, engine::Vec2 d) {
        c.Press();
        c.Drive(d);
    }
    // Frames until the hop has landed.
    static void Land(Crosser& c) { RunUntil([&c] { return !c.IsMoving(); }, 2); }
    static engine::Vec2 At(const Crosser& c) {
        const auto p = c.Body()->position();
        return {p.x, p.y};
    }
    static float CamX() { return Quorrel::Framework::CameraFollow::Existing()->Body()->position().x; }
    static float HalfW() { return Quorrel::Framework::CameraFollow::Existing()->SizeWidth(); }
};

TEST_F(HighWayMatchTest, TheStreamStartsAfterGrassAndRecyclesBehindTheCamera) {
    auto* level = Start({false});
    ASSERT_TRUE(level);
    const auto& roads = level->ActiveRoads();
    ASSERT_FALSE(roads.empty());
    EXPECT_FLOAT_EQ(roads.front()->Body()->position().x, Tuning::TileSize);
    const RT first = roads.front()->Type();
    EXPECT_TRUE(first == RT::Open || first == RT::Train || first == RT::WaterOpen) << int(first);
    // The camera jumps on: lanes more than a tile behind its left edge go, and new ones reach
    // past its right edge.
    auto* rig = Quorrel::Framework::CameraFollow::Existing()->Body();
    rig->SetPosition({CamX() + 30, 0, 0});
    Frames(1);
    for (const auto& road : roads) EXPECT_GE(road->Body()->position().x, CamX() - HalfW() - Tuning::TileSize);
    EXPECT_GE(level->ActiveLine(), CamX() + HalfW());
    for (std::size_t i = 1; i < roads.size(); ++i)
        EXPECT_FLOAT_EQ(roads[i]->Body()->position().x - roads[i - 1]->Body()->position().x, Tuning::TileSize);
}

TEST_F(HighWayMatchTest, TapsHopForwardAndDragsTurnBeforeTheHop) {
    auto* level = Start({false});
    ASSERT_TRUE(level);
    Crosser& c = *CrosserOf(*level, 0);
    const engine::Vec2 start = At(c);
    // Back first (the start ground is free), then a tap forward.
    Swipe(c, {-1, 0.2f});
    Frames(30);
    EXPECT_FALSE(c.IsMoving());  // the drag only turns
    EXPECT_NEAR(c.Body()->rotationZ(), 90, 0.5);
    c.Release();
    Land(c);
    EXPECT_FLOAT_EQ(At(c).x, start.x - Tuning::TileSize);
    Tap(c);
    Frames(30);
    EXPECT_FLOAT_EQ(At(c).x, start.x);
    EXPECT_NEAR(std::fmod(c.Body()->rotationZ() + 360, 360.f), 270, 0.5);  // -90
    // A drag up, then a release: the hop goes up; the next tap forward again.
    Swipe(c, {0.1f, 1});
    Frames(30);
    EXPECT_NEAR(std::fmod(c.Body()->rotationZ() + 360, 360.f), 0, 0.5);
    c.Release();
    Land(c);
    EXPECT_FLOAT_EQ(At(c).y, start.y + Tuning::TileSize);
    EXPECT_EQ(c.NextAction(), Crosser::CrossAction::Up);
    // Two quick taps back: the second puts the character at the end of the first at once.
    Swipe(c, {-1, 0});
    c.Release();
    Frames(2);
    Swipe(c, {-1, 0});
    c.Release();
    EXPECT_FLOAT_EQ(At(c).x, start.x - Tuning::TileSize);
    EXPECT_FLOAT_EQ(c.Target().x, start.x - 2 * Tuning::TileSize);
    Land(c);
    EXPECT_FLOAT_EQ(At(c).x, start.x - 2 * Tuning::TileSize);
}

TEST_F(HighWayMatchTest, AHopIsRefusedIntoATreeAnotherCharacterOrBeyondTheLastRow) {
    auto* level = Start({false, false});
    ASSERT_TRUE(level);
    Crosser& a = *CrosserOf(*level, 0);  // row 4.5
    Crosser& b = *CrosserOf(*level, 1);  // row 1.5
    // Down twice: the second is refused, b stands there.
    Swipe(a, {0, -1});
    a.Release();
    Land(a);
    EXPECT_FLOAT_EQ(At(a).y, 3);
    a.Release();
    Land(a);
    EXPECT_FLOAT_EQ(At(a).y, 3);
    // Up to the last row a person reaches (the probe looks one unit ahead), then no further.
    for (int i = 0; i < 4; ++i) {
        Swipe(a, {0, 1});
        a.Release();
        Land(a);
    }
    EXPECT_FLOAT_EQ(At(a).y, 7.5f);
    // A tree beside b.
    auto* tree = engine::GameObject::Create("Tree");
    tree->SetTag("Obstacle");
    tree->AddComponent<engine::CircleCollider2D>()->SetRadius(Tuning::ObstacleRadius);
    tree->transform().SetPosition({At(b).x - Tuning::TileSize, At(b).y, 0});
    engine::Physics2D::SyncTransforms();
    Swipe(b, {-1, 0});
    b.Release();
    EXPECT_FALSE(b.IsMoving());
}

TEST_F(HighWayMatchTest, WaterDrownsAndALilyCarriesItsRider) {
    auto* level = Start({false, false});
    ASSERT_TRUE(level);
    Crosser& c = *CrosserOf(*level, 0);
    auto* water = engine::GameObject::Create("Water");
    water->SetTag("Water");
    auto* box = water->AddComponent<engine::BoxCollider2D>();
    box->SetSize({Tuning::TileSize, 20});
    box->SetTrigger(true);
    water->transform().SetPosition({-1.5f, 0, 0});
    auto* lili = engine::GameObject::Create("Lili");
    lili->SetTag("Lili");
    auto* lbox = lili->AddComponent<engine::BoxCollider2D>();
    lbox->SetSize({Tuning::LiliSize, Tuning::LiliSize});
    lbox->SetTrigger(true);
    auto* rb = lili->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    lili->transform().SetPosition({-1.5f, 4.5f + 0.3f, 0});
    engine::Physics2D::SyncTransforms();
    EXPECT_TRUE(c.CheckDip({-1.5f, 0}));
    EXPECT_FALSE(c.IsLili());

    // Onto the lily: it rides, keeping its offset, and its target follows.
    Swipe(c, {-1, 0});
    c.Release();
    Land(c);
    ASSERT_TRUE(c.IsLili());
    rb->SetVelocity({0, 1});
    Frames(30);
    EXPECT_NEAR(At(c).y - lili->transform().position().y, -0.3f, 0.01);
    EXPECT_FLOAT_EQ(c.Target().y, At(c).y);
    // Back onto land snaps onto the grid.
    Swipe(c, {1, 0});
    c.Release();
    Land(c);
    EXPECT_FALSE(c.IsLili());
    EXPECT_FLOAT_EQ(At(c).x, 0);
    EXPECT_FLOAT_EQ(At(c).y, HighWay::Snap(At(c).y, Tuning::TileSize));

    // The second seat hops into open water: it drowns, stays in view and sinks.
    Crosser& d = *CrosserOf(*level, 1);
    Swipe(d, {-1, 0});
    d.Release();
    Land(d);
    Frames(30);
    EXPECT_TRUE(d.IsDead());
    EXPECT_TRUE(d.gameObject().activeSelf());
    EXPECT_NEAR(d.Body()->localScale().x, 0.3f, 0.01);
    EXPECT_EQ(d.gameObject().layer(), engine::LayerMask::NameToLayer("Water"));
    EXPECT_TRUE(level->Seats()[1].dead);
    EXPECT_EQ(level->Seats()[1].score, -1);  // at x = -1.5: minus one tile
}

TEST_F(HighWayMatchTest, AHitCountsOnceAndScoresHalvesToEven) {
    auto* level = Start({false, false, false});
    ASSERT_TRUE(level);
    Crosser& a = *CrosserOf(*level, 0);
    a.Body()->SetPosition({2.25f, 4.5f, 0});
    a.Dead();
    a.Dead();  // a car and a train in one step
    a.Dip();
    level->Dead(General::Enums::Players::Blue, true);
    Crosser& b = *CrosserOf(*level, 1);
    b.Body()->SetPosition({3.75f, 1.5f, 0});
    b.Dead();
    Frames(2);
    EXPECT_EQ(level->Seats()[0].score, 2);
    EXPECT_EQ(level->Seats()[1].score, 2);
    EXPECT_FALSE(a.gameObject().activeSelf());  // a hit hides the character behind its effect
    int shown = 0;
    level->Dies().ForEach([&](auto& effect) { shown += effect.gameObject().activeSelf(); });
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(level->Seats()[2].dead);
}

TEST_F(HighWayMatchTest, AHitBeforeTheStartDoesNotCount) {
    ASSERT_TRUE(Load({false, false}, true, "HighWay") && ReadyUp());
    auto* level = dynamic_cast<HighWay*>(Games::Level::Existing());
    ASSERT_TRUE(level);
    level->Dead(General::Enums::Players::Blue, true);
    Frames(2);
    EXPECT_FALSE(level->Seats()[0].dead);
    EXPECT_TRUE(CrosserOf(*level, 0)->gameObject().activeSelf());
}

TEST_F(HighWayMatchTest, TheCameraFollowsTheLeaderAndLeavesTheLastBehind) {
    auto* level = Start({false, false});
    ASSERT_TRUE(level);
    Frames(2);
    EXPECT_NEAR(level->CamSpeed(), Tuning::CameraRange.x, 1e-4);  // everyone behind the centre: a creep
    Crosser& lead = *CrosserOf(*level, 0);
    lead.Body()->SetPosition({CamX() + HalfW() / 2, 4.5f, 0});
    Frames(1);
    EXPECT_NEAR(level->CamSpeed(), Tuning::CameraRange.x + (Tuning::CameraRange.y - Tuning::CameraRange.x) / 2, 0.3);
    const float before = CamX();
    Frames(1);
    EXPECT_GT(CamX() - before, 0.3f);
    EXPECT_LE(CamX() - before, 1.0001f);  // at most a unit a frame
    // The one standing still falls behind the edge: out by a hit, with its effect.
    Crosser& still = *CrosserOf(*level, 1);
    lead.Body()->SetPosition({CamX() + 2 * HalfW(), 4.5f, 0});
    RunUntil([&] { return still.IsDead(); }, 10);
    EXPECT_TRUE(still.IsDead());
    EXPECT_LT(At(still).x, CamX() - HalfW() - Tuning::TileSize + 1.01f);
    EXPECT_FALSE(still.gameObject().activeSelf());
}

class HighWayBotTest : public HighWayMatchTest {
protected:
    static engine::GameObject* Thing(const char* tag, engine::Vec2 at, engine::Vec2 size) {
        auto* go = engine::GameObject::Create(tag);
        go->SetTag(tag);
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(std::string(tag) != "Obstacle");
        go->transform().SetPosition({at.x, at.y, 0});
        engine::Physics2D::SyncTransforms();
        return go;
    }
    // The hop runs out without frames: the lanes stay as the test left them.
    static void Finish(Crosser& c) {
        for (int i = 0; i < 3; ++i) c.OnUpdate(1);
    }
};

TEST_F(HighWayBotTest, TheBotDodgesACarATileAwayAndWaitsForALily) {
    auto* level = Start({true});
    ASSERT_TRUE(level);
    auto& seat = level->Seats()[0];
    CrosserAI& bot = *seat.Bot();
    Crosser& c = *seat.Pawn();
    bot.isActive = false;  // the test calls it
    RunUntil([&c] { return !c.IsMoving(); }, 2);
    // Every lane cleared: only the test's things stand around.
    for (const auto& road : level->ActiveRoads()) {
        road->Deactivate();
        level->ReturnRoad(*road);
    }
    engine::Physics2D::SyncTransforms();
    bot.Init();
    const engine::Vec2 o = c.Target();
    ASSERT_LE(o.y, 5.5f);

    // Forward blocked: the first free side, up.
    Thing("Obstacle", o + engine::Vec2{1.5f, 0}, {1, 1});
    bot.OnUpdate(0);
    EXPECT_EQ(c.Target(), (o + engine::Vec2{0, 1.5f}));
    EXPECT_GE(bot.WaitingTime(), 0.15f);
    Finish(c);
    // A car a tile above: a dodge at once, whatever the wait; forward is free here.
    const engine::Vec2 p = c.Target();
    auto* car = Thing("Car", p + engine::Vec2{0, 1.2f}, {Tuning::CarWidth, Tuning::CarLength});
    bot.OnUpdate(0);
    EXPECT_TRUE(c.IsMoving());
    EXPECT_EQ(c.Target(), (p + engine::Vec2{1.5f, 0}));
    Finish(c);
    car->SetActive(false);
    // Water ahead without a lily: it waits, looking again a tenth of a second later.
    const engine::Vec2 q = c.Target();
    Thing("Water", q + engine::Vec2{1.5f, 0}, {Tuning::TileSize, 20});
    bot.OnUpdate(5);  // the wait runs out
    bot.OnUpdate(0);
    EXPECT_FALSE(c.IsMoving());
    EXPECT_FLOAT_EQ(bot.WaitingTime(), CrosserAI::WaterWait);
    EXPECT_EQ(bot.Sides()[0].state, CrosserAI::SideState::Water);
    // A lily drifts near the row: it hops on.
    Thing("Lili", q + engine::Vec2{1.5f, 0.2f}, {Tuning::LiliSize, Tuning::LiliSize});
    bot.OnUpdate(0.2f);
    bot.OnUpdate(0);
    EXPECT_TRUE(c.IsMoving());
    EXPECT_EQ(c.Target(), (q + engine::Vec2{1.5f, 0}));
}

TEST(HighWayBot, NextCheckFollowsTheDifficulty) {
    const std::vector<std::tuple<Difficult, float, float>> rows{
        {Difficult::Easy, 0.5f, 1}, {Difficult::Medium, 0.25f, 0.65f}, {Difficult::Hard, 0.15f, 0.35f}};
    for (const auto& [d, lo, hi] : rows) {
        float least = 9, most = 0;
        for (int i = 0; i < 2000; ++i) {
            const float v = CrosserAI::NextCheck(d);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        EXPECT_GE(least, lo);
        EXPECT_LE(most, hi);
        EXPECT_LT(least, lo + 0.02f);
        EXPECT_GT(most, hi - 0.02f);
    }
    EXPECT_FLOAT_EQ(CrosserAI::NextCheck(Difficult(7)), 0.25f);
}

// ---- Whole matches. ----

class HighWayHeadlessTest : public Testing::BotRunTest {};

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) {
    BotRun::Request request;
    request.level = "HighWay";
    request.bots = bots;
    request.difficulty = difficulty;
    request.seed = seed;
    request.maxSeconds = 600;
    return request;
}

TEST_F(HighWayHeadlessTest, BotsGoOutOneByOneAndRankByTheirTiles) {
    const std::string winner = General::Common::LocalizedString{"HighWay", "winner"}.GetLocalizedString();
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            const auto out = BotRun::Play(Row(bots, difficulty, std::uint32_t(40 * bots + int(difficulty))));
            ExpectSurvivalOutcome(out, winner);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            for (const auto& p : out.game.players) EXPECT_NE(p.result, winner);
        }
}

TEST_F(HighWayHeadlessTest, ASeedReplaysTheSameRun) {
    for (int bots : {1, 4}) {
        const auto request = Row(bots, Difficult::Hard, 9);
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
    }
}

} // namespace
} // namespace survival
