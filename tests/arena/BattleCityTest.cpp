// BattleCity's rules without the app: the four-way drive, the weighted draws, the brick
// quarters and the damage a bullet does to a small map, and the shipped maps themselves.
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "engine/tilemap/TilemapAsset.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "games/arena/battlecity/BattleCity.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix::Games::BattleCity;
using engine::Vec2;
using engine::Vec3i;
using Quorrel::Frolix::General::Enums::Players;

TEST(BattleCityRules, DragsAndVelocitiesGiveOneOfFourDirections) {
    const std::pair<Vec2, Vec2> cases[] = {
        {{3, 1}, {1, 0}},   {{-3, 1}, {-1, 0}}, {{1, 3}, {0, 1}},  {{1, -3}, {0, -1}},
        {{2, 2}, {0, 1}},   {{2, -2}, {0, -1}},  // equal components count as vertical
        {{0, 0}, {0, -1}},                      // and nothing gives down
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Rules::FourWay(in).x, out.x) << in.x << "," << in.y;
        EXPECT_EQ(Rules::FourWay(in).y, out.y) << in.x << "," << in.y;
    }
    // A stuck tank leaves the blocked way: the wish's other axis, or back when it has none.
    const std::tuple<Vec2, Vec2, Vec2> avoiding[] = {
        {{-1.8f, 1.7f}, {-1, 0}, {0, 1}}, {{1.7f, -1.8f}, {0, -1}, {1, 0}},
        {{-2, 0}, {-1, 0}, {1, 0}},       {{3, 1}, {0, 1}, {1, 0}},  // not the blocked way: as it is
    };
    for (const auto& [wish, blocked, out] : avoiding)
        EXPECT_EQ(Rules::FourWayAvoiding(wish, blocked), out) << wish.x << "," << wish.y;
    EXPECT_EQ(Rules::FacingAngle({0, 1}), 0);
    EXPECT_EQ(Rules::FacingAngle({-1, 0}), 90);
    EXPECT_EQ(Rules::FacingAngle({0, -1}), 180);
    EXPECT_EQ(Rules::FacingAngle({1, 0}), 270);
    // Halves go to the even multiple.
    const Vec2 snapped = Rules::RoundToNearest({0.125f, 0.375f}, 0.25f);
    EXPECT_FLOAT_EQ(snapped.x, 0);
    EXPECT_FLOAT_EQ(snapped.y, 0.5f);
}

TEST(BattleCityRules, TheMapDrawAvoidsTheLastMapAndWeightsTheRest) {
    const std::vector<MapWeight> two = {{"a", 1}, {"b", 1}};
    // Two maps alternate: the last one is never a candidate.
    EXPECT_EQ(BattleCity::ChooseMap(two, "a", 0), 1);
    EXPECT_EQ(BattleCity::ChooseMap(two, "a", 1), 1);
    EXPECT_EQ(BattleCity::ChooseMap(two, "b", 1), 0);
    // No preference yet: every map is a candidate.
    EXPECT_EQ(BattleCity::ChooseMap(two, "", 0.5f), 0);
    EXPECT_EQ(BattleCity::ChooseMap(two, "", 1.5f), 1);
    // One map: always that one.
    EXPECT_EQ(BattleCity::ChooseMap({{"a", 1}}, "a", 1), 0);
    // Weight 0 wins only at r = 0 when it comes first.
    const std::vector<MapWeight> zero = {{"z", 0}, {"b", 2}};
    EXPECT_EQ(BattleCity::ChooseMap(zero, "", 0), 0);
    EXPECT_EQ(BattleCity::ChooseMap(zero, "", 0.01f), 1);
    // Rounding past the end falls back to the first candidate.
    EXPECT_EQ(BattleCity::ChooseMap(two, "", 2.5f), 0);
    EXPECT_EQ(BattleCity::ChooseMap({}, "", 0), -1);
}

TEST(BattleCityRules, ThePickupTableLosesTheShipWithoutWater) {
    const std::vector<BonusWeight> table = {{BonusType::PowerUp, 3}, {BonusType::Ship, 1}, {BonusType::Ice, 1}};
    const auto dry = Rules::MatchBonusWeights(table, false);
    ASSERT_EQ(dry.size(), 2u);
    EXPECT_EQ(dry[0].type, BonusType::PowerUp);
    EXPECT_EQ(dry[1].type, BonusType::Ice);
    EXPECT_EQ(Rules::MatchBonusWeights(table, true).size(), 3u);
    EXPECT_EQ(Rules::WeightedPick({}, 0), -1);
    EXPECT_EQ(Rules::WeightedPick({3, 1}, 3.5f), 1);
}

TEST(BattleCityRules, CornerAreasAndFilters) {
    const auto blue = Rules::CornerArea(Players::Blue);
    ASSERT_EQ(blue.size(), 81u);
    EXPECT_EQ(blue.front().x, 2);
    EXPECT_EQ(blue.front().y, -6);
    EXPECT_EQ(blue.back().x, 6);
    EXPECT_EQ(blue.back().y, -2);
    EXPECT_EQ(Rules::CornerArea(Players::Red).front().x, -6);
    EXPECT_EQ(Rules::CornerArea(Players::Red).front().y, 2);
    EXPECT_EQ(Rules::MapPoints().size(), 625u);
    // Within 2 (2 included) is removed.
    const auto kept = Rules::FarFrom({{0, 0}, {2, 0}, {2.01f, 0}}, {{0, 0}}, 2);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FLOAT_EQ(kept[0].x, 2.01f);
}

TEST(BattleCityRules, TheBotsRollFollowsItsDifficultyTable) {
    using Rules::Goal;
    struct Case {
        int difficult, roll;
        std::vector<Goal> goals;
    };
    const Case cases[] = {
        {1, 9, {Goal::Idle}},
        {1, 10, {Goal::Patrol, Goal::Idle}},
        {1, 50, {Goal::Bonus, Goal::Follow, Goal::Patrol, Goal::Idle}},
        {2, 4, {Goal::Idle}},
        {2, 24, {Goal::Patrol, Goal::Idle}},
        {2, 25, {Goal::Bonus, Goal::Follow, Goal::Patrol, Goal::Idle}},
        {3, 0, {Goal::Idle}},
        {3, 1, {Goal::Patrol, Goal::Idle}},
        {3, 5, {Goal::Bonus, Goal::Follow, Goal::Patrol, Goal::Idle}},
        {7, 19, {Goal::Idle}},  // any other value
        {7, 89, {Goal::Patrol, Goal::Idle}},
        {7, 90, {Goal::Bonus, Goal::Follow, Goal::Patrol, Goal::Idle}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::GoalsFor(c.roll, c.difficult), c.goals) << c.difficult << " " << c.roll;
    EXPECT_EQ(Rules::ThresholdsFor(1).distanceScale, 1);
    EXPECT_EQ(Rules::ThresholdsFor(2).distanceScale, 1.5f);
    EXPECT_EQ(Rules::ThresholdsFor(3).distanceScale, 2);
    EXPECT_EQ(Rules::ThresholdsFor(0).distanceScale, 1);
}

TEST(BattleCityRules, QuartersMasksAndSprites) {
    EXPECT_EQ(Rules::QuarterBit(0), 8);
    EXPECT_EQ(Rules::QuarterBit(3), 1);
    EXPECT_EQ(BricksTile::FieldName(15), "bricks1111");
    EXPECT_EQ(BricksTile::FieldName(6), "bricks0110");
    EXPECT_EQ(BricksTile::FieldName(5), "bricks0101");   // top-right and bottom-left
    EXPECT_EQ(BricksTile::FieldName(10), "bricks1010");  // top-left and bottom-right
    BricksTile tile;
    EXPECT_FALSE(tile.GetSprite(0));
    EXPECT_FALSE(tile.GetSprite(16));
    EXPECT_EQ(Rules::QuarterShapes(15).size(), 4u);
    EXPECT_TRUE(Rules::QuarterShapes(0).empty());
    // A bad index warns and the others still apply.
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_EQ(Rules::ClearParts(15, {4, 1, -1}), 11);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Invalid part index. Must be between 0 and 3."), std::string::npos);
}

// A level on a small map: a column of three bricks at x 0..0.5, y -0.5..1, and steel at 1..1.5.
class BattleCityMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        level = engine::GameObject::Create("BattleCity")->AddComponent<BattleCity>();
        const auto doc = nlohmann::json::parse(R"({
          "cellSize": [0.5, 0.5],
          "tiles": { "brick": { "class": "BricksTile" }, "steel": { "class": "StoneTile" } },
          "legend": { "B": "brick", "S": "steel" },
          "layers": [ { "name": "Top", "tag": "Obstacle", "collider": true, "origin": [0, -1],
                        "rows": [ "B.", "B.S", "B." ] } ] })");
        map = Map::Attach(*engine::TilemapAsset::Build(doc, "test"));
        level->UseMap(map);
        top = map->Top();
    }
    void TearDown() override { engine::TestWorld::End(); }

    BattleCity* level = nullptr;
    Map* map = nullptr;
    engine::Tilemap* top = nullptr;
};

TEST_F(BattleCityMapTest, ALightBulletBitesOneQuarterColumnAcrossFourRows) {
    EXPECT_EQ(level->GetBricksSides({0, 0, 0}), 15);
    const auto rect = Rules::BulletRect({0, 0.25f}, {1, 0}, TankType::Basic, 0.5f, 0);
    EXPECT_TRUE(level->BulletDamage(rect, false));
    EXPECT_EQ(level->GetBricksSides({0, 0, 0}), 6);   // its two left quarters
    EXPECT_EQ(level->GetBricksSides({0, 1, 0}), 14);  // bottom-left of the brick above
    EXPECT_EQ(level->GetBricksSides({0, -1, 0}), 7);  // top-left of the brick below
    EXPECT_TRUE(level->NavMeshDirty());
    // The cell's collider follows the quarters left.
    auto* collider = top->gameObject().GetComponent<engine::TilemapCollider2D>();
    ASSERT_NE(collider->ColliderAt({0, 0, 0}), nullptr);
    EXPECT_FALSE(collider->OverlapPoint({0.125f, 0.25f}));
    EXPECT_TRUE(collider->OverlapPoint({0.375f, 0.25f}));
}

TEST_F(BattleCityMapTest, AHeavyBulletBitesTwoColumnsAndAnEmptyMaskOpensTheCell) {
    const auto rect = Rules::BulletRect({0, 0.25f}, {1, 0}, TankType::Power, 0.5f, 0);
    EXPECT_TRUE(level->BulletDamage(rect, false));
    EXPECT_FALSE(top->HasTile({0, 0, 0}));
    EXPECT_EQ(top->gameObject().GetComponent<engine::TilemapCollider2D>()->ColliderAt({0, 0, 0}), nullptr);
    EXPECT_EQ(level->GetBricksSides({0, 1, 0}), 12);
    EXPECT_EQ(level->GetBricksSides({0, -1, 0}), 3);
    EXPECT_FALSE(level->CanDestroyTile({0.25f, 0.25f}, true));
    EXPECT_TRUE(level->CanDestroyTile({0.25f, 0.75f}, false));
}

TEST_F(BattleCityMapTest, OnlyArmorRemovesSteelWhoseCentreIsInside) {
    EXPECT_FALSE(level->CanDestroyTile({1.25f, 0.25f}, false));
    EXPECT_TRUE(level->CanDestroyTile({1.25f, 0.25f}, true));
    // Power: steel changes nothing, and nothing counts as hit.
    EXPECT_FALSE(level->BulletDamage(Rules::BulletRect({1, 0.25f}, {1, 0}, TankType::Power, 0.5f, 0), false));
    EXPECT_TRUE(top->HasTile({2, 0, 0}));
    EXPECT_FALSE(level->NavMeshDirty());
    // Armor: the steel centre (1.25, 0.25) is inside; a rectangle beside it is not.
    EXPECT_FALSE(level->BulletDamage(DamageRect{{1.3f, -0.25f}, {1.6f, 0.75f}}, true));
    EXPECT_TRUE(top->HasTile({2, 0, 0}));
    EXPECT_TRUE(level->BulletDamage(Rules::BulletRect({1, 0.25f}, {1, 0}, TankType::Armor, 0.5f, 0), true));
    EXPECT_FALSE(top->HasTile({2, 0, 0}));
}

TEST_F(BattleCityMapTest, DiagonalMasksAndTheMaskTable) {
    EXPECT_TRUE(level->SetBricksSides({0, 0, 0}, 15));
    EXPECT_FALSE(level->ApplyDamageParts({0, 0, 0}, {0, 2}));
    EXPECT_EQ(level->GetBricksSides({0, 0, 0}), 5);
    EXPECT_TRUE(level->ApplyDamageParts({0, 0, 0}, {1, 3}));
    EXPECT_EQ(level->GetBricksSides({0, 0, 0}), 0);
    // An empty rectangle (min past max) hits nothing.
    EXPECT_FALSE(level->BulletDamage(DamageRect{{1, 0}, {0, 1}}, true));
}

// The shipped maps: 26 x 26 cells from -6.5 to 6.5, every start clear, the starts joined
// over cells that are not steel or water, and a free pickup point in every corner area.
class BattleCityAssetMaps : public ::testing::Test {
protected:
    void SetUp() override { engine::TestWorld::Begin(); }
    void TearDown() override { engine::TestWorld::End(); }
};

TEST_F(BattleCityAssetMaps, EveryMapIsPlayable) {
    engine::GameObject::Create("BattleCity")->AddComponent<BattleCity>();
    const std::vector<std::string> keys = {"maps/BattleCity1", "maps/BattleCity2", "maps/BattleCity3", "maps/BattleCity4"};
    int withWater = 0;
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        Map* map = Map::Load(key);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->Top(), nullptr);
        EXPECT_EQ(map->Top()->gameObject().tag(), "Obstacle");
        withWater += map->Bottom() != nullptr;
        const auto bounds = map->Top()->cellBounds();
        EXPECT_GE(bounds.xMin(), -13);
        EXPECT_LE(bounds.xMax(), 13);
        EXPECT_GE(bounds.yMin(), -13);
        EXPECT_LE(bounds.yMax(), 13);
        auto blocked = [&](int x, int y) {
            const Vec3i c{x, y, 0};
            if (map->Top()->GetTile<StoneTile>(c)) return true;
            return map->Bottom() && map->Bottom()->GetTile<WaterTile>(c) != nullptr;
        };
        // Starts: the tanks' hulls at (+-5.5, +-5.5) over cells 1 and 2 in from each edge.
        const std::pair<int, int> starts[] = {{10, -12}, {-12, -12}, {-12, 10}, {10, 10}};
        for (auto [sx, sy] : starts)
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy) {
                    EXPECT_FALSE(map->Top()->HasTile({sx + dx, sy + dy, 0})) << sx << "," << sy;
                    EXPECT_FALSE(blocked(sx + dx, sy + dy));
                }
        // Flood over hull-sized squares of cells not steel or water (bricks can be shot away).
        std::set<std::pair<int, int>> seen{starts[0]};
        std::vector<std::pair<int, int>> todo{starts[0]};
        auto open = [&](int x, int y) {
            if (x < -13 || y < -13 || x + 1 > 12 || y + 1 > 12) return false;
            return !blocked(x, y) && !blocked(x + 1, y) && !blocked(x, y + 1) && !blocked(x + 1, y + 1);
        };
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (open(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
        }
        for (auto s : starts) EXPECT_TRUE(seen.count(s)) << s.first << "," << s.second;
        // A free opening pickup point per corner: not within 2 of the tank, not on steel or water.
        const Players colours[] = {Players::Blue, Players::Green, Players::Red, Players::Pink};
        const Vec2 tanks[] = {{5.5f, -5.5f}, {-5.5f, -5.5f}, {-5.5f, 5.5f}, {5.5f, 5.5f}};
        for (int i = 0; i < 4; ++i) {
            int free = 0;
            for (Vec2 p : Rules::FarFrom(Rules::CornerArea(colours[i]), {tanks[i]}, 2)) {
                const Vec3i c = map->Top()->WorldToCell(p);
                free += !blocked(c.x, c.y);
            }
            EXPECT_GT(free, 0) << i;
        }
        engine::World::Destroy(&map->gameObject());
    }
    EXPECT_EQ(withWater, 2);
}

} // namespace
} // namespace arena
