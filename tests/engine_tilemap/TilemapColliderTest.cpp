// Per-cell colliders: changed cells only, sprite shapes, contacts, queries, closest point.
#include "TilemapTestSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/TilemapCollider2D.h"

using namespace engine;
using tiletest::TilemapTest;

namespace {

// Each test starts with a row of four Grid cells, 0 to 3. At cell size 0.5 the row covers x 0 to 2
// and y 0 to 0.5, and the expected points below are worked out from that.
class TilemapColliderTest : public TilemapTest {
protected:
    void SetUp() override {
        TilemapTest::SetUp();
        map = MakeLayer(0.5f);
        map->gameObject().SetTag("Obstacle");
        block = MakeTile("test/block", TileColliderType::Grid);
        for (int x = 0; x < 4; ++x) map->SetTile({x, 0, 0}, block);
        // Added after the tiles, so the collider has to pick up cells that already exist; the
        // first test counts these as four rebuilds.
        collider = map->gameObject().AddComponent<TilemapCollider2D>();
    }
    Tilemap* map = nullptr;
    std::shared_ptr<Tile> block;
    TilemapCollider2D* collider = nullptr;
};

TEST_F(TilemapColliderTest, SetRefreshAndRemoveChangeOnlyThatCellsCollider) {
    EXPECT_EQ(collider->colliderCount(), 4);
    EXPECT_EQ(collider->cellsRebuilt(), 4);
    // Pointer and bounds are kept so that the test can tell an untouched cell collider from one
    // that was rebuilt with the same shape.
    Collider2D* first = collider->ColliderAt({0, 0, 0});
    const Rect firstBounds = first->bounds();

    // cellsRebuilt is a running total, and a removal counts too: 4, then 5, 6 and 7, one for each
    // changed cell.
    map->SetTile({5, 0, 0}, block);
    EXPECT_EQ(collider->cellsRebuilt(), 5);
    map->RefreshTile({2, 0, 0});
    EXPECT_EQ(collider->cellsRebuilt(), 6);
    map->RemoveTile({3, 0, 0});
    EXPECT_EQ(collider->cellsRebuilt(), 7);
    EXPECT_EQ(collider->ColliderAt({3, 0, 0}), nullptr);
    // Four cells, plus cell 5, minus cell 3.
    EXPECT_EQ(collider->colliderCount(), 4);
    EXPECT_EQ(collider->ColliderAt({0, 0, 0}), first);
    EXPECT_EQ(first->bounds(), firstBounds);
    // The centre of the removed cell 3, which spans x 1.5 to 2. The next query hits the centre of
    // cell 5, x 2.5 to 3.
    EXPECT_EQ(Physics2D::OverlapPoint({1.75f, 0.25f}), nullptr);
    Collider2D* at5 = Physics2D::OverlapPoint({2.75f, 0.25f});
    ASSERT_NE(at5, nullptr);
    EXPECT_EQ(collider->CellOf(at5), (Vec3i{5, 0, 0}));
    // The tag was set on the layer's object, so a hit on a single cell must still show it.
    EXPECT_TRUE(at5->gameObject().CompareTag("Obstacle"));
}

TEST_F(TilemapColliderTest, NoneTilesHaveNoColliderAndSpriteTilesCollideAsTheirPicture) {
    map->SetTile({0, 2, 0}, MakeTile("test/block", TileColliderType::None));
    EXPECT_EQ(collider->ColliderAt({0, 2, 0}), nullptr);
    // Only the right half of the cell remains.
    map->SetTile({2, 2, 0}, MakeTile("test/brick_right", TileColliderType::Sprite));
    ASSERT_NE(collider->ColliderAt({2, 2, 0}), nullptr);
    // Cell (2, 2) spans 1 to 1.5 on both axes, so its right half starts at x 1.25: 1.4 hits and
    // 1.1 misses.
    EXPECT_TRUE(collider->OverlapPoint({1.4f, 1.1f}));
    EXPECT_FALSE(collider->OverlapPoint({1.1f, 1.1f}));
    const Rect b = collider->ColliderAt({2, 2, 0})->bounds();
    EXPECT_NEAR(b.x, 1.25f, 0.015f);  // bounds carry the solver's skin
    EXPECT_NEAR(b.width, 0.25f, 0.03f);
    EXPECT_NEAR(b.height, 0.5f, 0.03f);
    // The top-left quarter: its shape is a quarter too.
    const auto& q = TilemapCollider2D::SpriteShape(SpriteAtlas::Get("test/brick_topleft"));
    ASSERT_EQ(q.size(), 1u);
    // Shape points are fractions of the cell with y upwards, so the top-left quarter runs from (0,
    // 0.5) to its opposite corner (0.5, 1).
    EXPECT_EQ(q[0][0], (Vec2{0, 0.5f}));
    EXPECT_EQ(q[0][2], (Vec2{0.5f, 1}));
}

TEST_F(TilemapColliderTest, ClosestPointOverTheLayer) {
    EXPECT_EQ(collider->ClosestPoint({1, 3}), (Vec2{1, 0.5f}));
    EXPECT_EQ(collider->ClosestPoint({-1, 0.25f}), (Vec2{0, 0.25f}));
    EXPECT_EQ(collider->ClosestPoint({0.3f, 0.2f}), (Vec2{0.3f, 0.2f}));  // inside
    Collider2D* c = collider->ColliderAt({3, 0, 0});
    // Asked of cell 3 alone, the nearest point is that cell's top right corner.
    EXPECT_EQ(Physics2D::ClosestPoint({3, 1}, *c), (Vec2{2, 0.5f}));
}

TEST_F(TilemapColliderTest, ABodyTouchesACell) {
    auto* ball = GameObject::Create("Ball");
    // x 0.75 is the middle of cell 1. The ball is 0.4 wide and the cell 0.5, so it can later drop
    // between cells 0 and 2.
    ball->transform().SetPosition({0.75f, 1.5f, 0});
    ball->AddComponent<Rigidbody2D>();
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.2f);
    Frame(60);
    Collider2D* cell = collider->ColliderAt({1, 0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(circle->IsTouching(*cell));
    EXPECT_TRUE(collider->IsTouching(*circle));
    // Resting height: the cell's top at 0.5 plus the radius 0.2.
    EXPECT_NEAR(ball->transform().position().y, 0.7f, 0.05f);
    // The cell goes: the ball falls through.
    map->RemoveTile({1, 0, 0});
    Frame(30);
    EXPECT_LT(ball->transform().position().y, 0.f);
}

} // namespace
