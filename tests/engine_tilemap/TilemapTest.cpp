// Grid maths, cells and tiles, animation and the start-up hook.
#include "TilemapTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;
using tiletest::TilemapTest;

namespace {

TEST_F(TilemapTest, WorldToCellFloorsBelowZeroAndCellsHaveCornersAndCentres) {
    Tilemap* map = MakeLayer(0.5f);
    // Negative values tell flooring from truncation: -0.51 / 0.5 = -1.02 gives cell -2, where
    // truncation would give -1. A point exactly on a border belongs to the cell above it, so 0.5
    // is in cell 1 and -0.5 in cell -1.
    struct Case { Vec2 world; Vec3i cell; } cases[] = {
        {{0.1f, 0.1f}, {0, 0, 0}},  {{-0.1f, 0.1f}, {-1, 0, 0}}, {{-0.5f, -0.5f}, {-1, -1, 0}},
        {{-0.51f, 0}, {-2, 0, 0}}, {{6.4f, -6.4f}, {12, -13, 0}}, {{0.5f, 0.5f}, {1, 1, 0}},
    };
    for (auto c : cases) EXPECT_EQ(map->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    // CellToWorld gives the lower left corner, -13 * 0.5 = -6.5; the centre adds half a cell,
    // 0.25, on each axis.
    EXPECT_EQ(map->CellToWorld({-13, 2, 0}), (Vec2{-6.5f, 1.f}));
    EXPECT_EQ(map->GetCellCenterWorld({-13, 2, 0}), (Vec2{-6.25f, 1.25f}));

    Tilemap* moved = MakeLayer(1.f, {10, 10});
    // The grid's origin is subtracted before flooring: 9.5 - 10 = -0.5 gives -1, and 10.5 - 10 =
    // 0.5 gives 0.
    EXPECT_EQ(moved->WorldToCell({9.5f, 10.5f}), (Vec3i{-1, 0, 0}));
    EXPECT_EQ(moved->CellToWorld({1, 1, 0}), (Vec2{11, 11}));
}

TEST_F(TilemapTest, SetGetRemoveAndBounds) {
    Tilemap* map = MakeLayer();
    auto block = MakeTile("test/block", TileColliderType::Grid);
    std::vector<Vec3i> changed;
    // Subscribed before the first SetTile, so the list holds the full order of changes that is
    // compared below.
    map->onCellChanged.Subscribe([&](Vec3i c) { changed.push_back(c); });
    map->SetTile({-2, 3, 0}, block);
    map->SetTile({4, -1, 0}, block);
    map->SetTile({4, -1, 0}, block);  // the same tile again changes nothing
    EXPECT_EQ(map->tileCount(), 2);
    EXPECT_EQ(map->GetTile({-2, 3, 0}), block);
    EXPECT_EQ(map->GetTile<Tile>({4, -1, 0}), block.get());
    EXPECT_EQ(map->GetTile({0, 0, 0}), nullptr);
    EXPECT_EQ(map->GetSprite({-2, 3, 0}).Name(), "test/block");
    // The second part is a size, not a far corner: x from -2 to 4 is 7 cells, y from -1 to 3 is 5,
    // and the single z layer counts as 1.
    EXPECT_EQ(map->cellBounds(), (BoundsInt{{-2, -1, 0}, {7, 5, 1}}));
    map->RemoveTile({-2, 3, 0});
    EXPECT_FALSE(map->HasTile({-2, 3, 0}));
    // Removing a tile shrinks the bounds to the one cell that is left.
    EXPECT_EQ(map->cellBounds(), (BoundsInt{{4, -1, 0}, {1, 1, 1}}));
    // Two sets and one removal. The repeated set left no entry.
    EXPECT_EQ(changed, (std::vector<Vec3i>{{-2, 3, 0}, {4, -1, 0}, {-2, 3, 0}}));
    map->RemoveTile({9, 9, 0});  // nothing there: no change
    EXPECT_EQ(changed.size(), 3u);
}

// A tile whose sprite follows a value the game keeps per cell, as a damaged brick does.
struct CountingTile : TileBase {
    // Goes up with each request for tile data, so a test can see how often the map asks.
    int calls = 0;
    Sprite sprite;
    void GetTileData(Vec3i, Tilemap&, TileData& d) override {
        ++calls;
        d.sprite = sprite;
        d.colliderType = TileColliderType::Grid;
    }
};

TEST_F(TilemapTest, RefreshAsksTheTileAgainForThatCellOnly) {
    Tilemap* map = MakeLayer();
    auto tile = std::make_shared<CountingTile>();
    tile->sprite = SpriteAtlas::Get("test/block");
    map->SetTile({0, 0, 0}, tile);
    map->SetTile({1, 0, 0}, tile);
    EXPECT_EQ(tile->calls, 2);
    // Both cells share this tile object, yet changing its sprite alone must not alter a cell. Cell
    // 0 keeps the sprite it was given, and only the refreshed cell 1 picks up the new one.
    tile->sprite = SpriteAtlas::Get("test/brick_right");
    map->RefreshTile({1, 0, 0});
    EXPECT_EQ(tile->calls, 3);
    EXPECT_EQ(map->GetSprite({0, 0, 0}).Name(), "test/block");
    EXPECT_EQ(map->GetSprite({1, 0, 0}).Name(), "test/brick_right");
}

// The water tile's rule: a start frame k (1-based) starts the animation at (k - 1) / frame rate.
struct AnimatedWater : TileBase {
    std::vector<Sprite> frames;
    float speed = 1;
    int startFrame = 0;
    GameObject* startedWith = nullptr;
    int startUps = 0;
    // The still picture is the last frame. The animation test expects "test/water1" from
    // GetSprite, so the current animated frame has to win over this one.
    void GetTileData(Vec3i, Tilemap&, TileData& d) override {
        if (!frames.empty()) d.sprite = frames.back();
    }
    bool GetTileAnimationData(Vec3i, Tilemap& map, TileAnimationData& d) override {
        if (frames.empty()) return false;
        d.animatedSprites = frames;
        d.animationSpeed = speed;
        d.animationStartTime = 0;
        // A start frame of 0 or past the last frame leaves the start time at 0, and the rate check
        // guards the division. With start frame 2 at rate 2 the time is 1 / 2 = 0.5 s, which is
        // frame index 1.
        if (startFrame > 0 && startFrame <= int(frames.size()) && map.animationFrameRate > 0)
            d.animationStartTime = float(startFrame - 1) / map.animationFrameRate;
        return true;
    }
    // Records the object it was handed, which is null when the tile data names none.
    bool StartUp(Vec3i, Tilemap&, GameObject* go) override {
        ++startUps;
        startedWith = go;
        return true;
    }
};

TEST_F(TilemapTest, StartFrameRuleAndCellsAnimateOnGameTimeAtTheirOwnSpeed) {
    Tilemap* map = MakeLayer();
    map->animationFrameRate = 2;  // frames per second at speed 1
    auto water = std::make_shared<AnimatedWater>();
    for (const char* n : {"test/water0", "test/water1", "test/water2"}) water->frames.push_back(SpriteAtlas::Get(n));
    water->startFrame = 2;
    map->SetTile({0, 0, 0}, water);
    // A separate copy, so the changes to speed and start frame don't reach water. It is taken
    // after water was placed, so the copied startUps doesn't begin at zero; only water's count is
    // checked.
    auto fast = std::make_shared<AnimatedWater>(*water);
    fast->startFrame = 0;
    fast->speed = 2;
    map->SetTile({1, 0, 0}, fast);

    EXPECT_EQ(water->startUps, 1);
    EXPECT_EQ(water->startedWith, nullptr);
    EXPECT_EQ(map->GetAnimationFrame({0, 0, 0}), 1);  // frame 2 of 3 at once
    EXPECT_EQ(map->GetSprite({0, 0, 0}).Name(), "test/water1");
    EXPECT_EQ(map->GetAnimationFrame({1, 0, 0}), 0);

    Frame(30, 1.0 / 60);  // half a second of game time
    // 0.5 s at 2 frames per second moves the first cell one frame, from 1 to 2. At double speed
    // the other moves two, from 0 to 2.
    EXPECT_EQ(map->GetAnimationFrame({0, 0, 0}), 2);
    EXPECT_EQ(map->GetAnimationFrame({1, 0, 0}), 2);  // twice the speed: two frames on
    Time::SetTimeScale(0);  // paused game time holds the frames
    Frame(60);
    EXPECT_EQ(map->GetAnimationFrame({0, 0, 0}), 2);
    Time::SetTimeScale(1);
    // One frame more than half a second, so the step lands clearly past the frame border and not
    // on it. Index 2 + 1 = 3 wraps to 0.
    Frame(31, 1.0 / 60);
    EXPECT_EQ(map->GetAnimationFrame({0, 0, 0}), 0);  // looped round
    // A cell without a tile reports -1, which can't be mistaken for frame 0.
    EXPECT_EQ(map->GetAnimationFrame({5, 5, 0}), -1);
}

TEST_F(TilemapTest, StartUpGetsTheCellsObject) {
    // Registered before the tile is placed, because the cell's object is expected as soon as
    // SetTile returns.
    Templates::Register("test/marker", [](Transform* parent) { return GameObject::Create("Marker", parent); });
    Tilemap* map = MakeLayer();
    // Keeps the base's records by forwarding both calls. Its frames stay empty, so this tile has
    // neither sprite nor animation and only the object matters.
    struct WithObject : AnimatedWater {
        void GetTileData(Vec3i c, Tilemap& m, TileData& d) override {
            AnimatedWater::GetTileData(c, m, d);
            d.gameObject = "test/marker";
        }
        bool StartUp(Vec3i c, Tilemap& m, GameObject* go) override {
            // The layer set here must survive placement; the test reads it back from the map's
            // object.
            if (go) go->SetLayer(5);
            return AnimatedWater::StartUp(c, m, go);
        }
    };
    auto tile = std::make_shared<WithObject>();
    map->SetTile({2, 1, 0}, tile);
    GameObject* go = map->GetInstantiatedObject({2, 1, 0});
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(tile->startedWith, go);
    EXPECT_EQ(go->layer(), 5);
    // The object sits at the cell's centre: (2 * 0.5 + 0.25, 1 * 0.5 + 0.25).
    EXPECT_EQ(go->transform().position().xy(), (Vec2{1.25f, 0.75f}));
    EXPECT_EQ(go->transform().parent(), &map->transform());
}

} // namespace
