// Map assets by key, custom tiles by name, and layers as navigation sources.
#include <fstream>

#include "TilemapTestSupport.h"
#include "engine/base/Assets.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/tilemap/TilemapAsset.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapNavSource.h"
#include "engine/tilemap/TilemapRenderer.h"

using namespace engine;
using tiletest::TilemapTest;

namespace {

struct TestStone : TileBase {
    Sprite sprite;
    TileColliderType tileColliderType = TileColliderType::Sprite;
    void Configure(const nlohmann::json& f) override {
        sprite = TileFields::GetSprite(f, "sprite");
        tileColliderType = TileFields::GetColliderType(f, "tileColliderType", TileColliderType::Sprite);
    }
    void GetTileData(Vec3i, Tilemap&, TileData& d) override {
        d.sprite = sprite;
        d.colliderType = tileColliderType;
    }
};

const char* kMap = R"({
  "cellSize": [0.5, 0.5],
  "tiles": {
    "steel": { "class": "TestStone", "fields": { "sprite": "test/block", "tileColliderType": "Grid" } },
    "water": { "class": "Tile", "fields": { "sprite": "test/water0", "colliderType": "Grid" } }
  },
  "legend": { "S": "steel" },
  "layers": [
    { "name": "Top", "tag": "Obstacle", "layer": "Default", "sortingOrder": 2, "collider": true,
      "navArea": "NotWalkable", "origin": [-4, -2],
      "rows": [ "S......S",
                "..SS....",
                "..SS..?.",
                "S......S" ] },
    { "name": "Bottom", "navArea": "Jump", "origin": [-4, -2], "legend": { "W": "water" },
      "rows": [ "........",
                "......WW",
                "......WW",
                "........" ] }
  ]
})";

class TilemapAssetTest : public TilemapTest {
protected:
    void SetUp() override {
        TilemapTest::SetUp();
        TileRegistry::Register<TestStone>("TestStone");
        root = TilemapAsset::Build(nlohmann::json::parse(kMap), "TestMap");
        ASSERT_NE(root, nullptr);
        top = root->transform().Find("Top")->gameObject().GetComponent<Tilemap>();
        bottom = root->transform().Find("Bottom")->gameObject().GetComponent<Tilemap>();
    }
    GameObject* root = nullptr;
    Tilemap* top = nullptr;
    Tilemap* bottom = nullptr;
};

TEST_F(TilemapAssetTest, LayersRowsAndLegendBuildTheMap) {
    EXPECT_EQ(root->GetComponent<Grid>()->cellSize, (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(top->gameObject().CompareTag("Obstacle"));
    EXPECT_EQ(top->tileCount(), 8);  // the unknown '?' is left empty
    // The first row is the top one; the origin is the bottom row's first cell.
    EXPECT_NE(top->GetTile<TestStone>({-4, -2, 0}), nullptr);
    EXPECT_NE(top->GetTile<TestStone>({3, 1, 0}), nullptr);
    EXPECT_NE(top->GetTile<TestStone>({-2, 0, 0}), nullptr);
    EXPECT_EQ(top->GetTile({-3, -2, 0}), nullptr);
    // One shared tile per entry, with its designer fields.
    EXPECT_EQ(top->GetTile({-4, -2, 0}), top->GetTile({3, 1, 0}));
    EXPECT_EQ(top->GetColliderType({-4, -2, 0}), TileColliderType::Grid);
    EXPECT_EQ(top->GetSprite({-4, -2, 0}).Name(), "test/block");
    EXPECT_EQ(top->GetComponent<TilemapRenderer>()->sortingOrder, 2);
    EXPECT_EQ(top->GetComponent<TilemapCollider2D>()->colliderCount(), 8);
    EXPECT_EQ(bottom->GetComponent<TilemapCollider2D>(), nullptr);
    EXPECT_EQ(bottom->tileCount(), 4);
    EXPECT_EQ(bottom->GetComponent<TilemapNavSource>()->area, NavAreas::Jump);
}

TEST_F(TilemapAssetTest, LoadsByKeyAndRefusesBadAssets) {
    std::filesystem::path dir = TestWorld::DataDir() / "assets";
    std::filesystem::create_directories(dir / "maps");
    std::ofstream(dir / "maps" / "small.json") << kMap;
    std::ofstream(dir / "maps" / "broken.json") << R"({ "cellSize": [0, 1], "layers": [] })";
    Assets::SetRoot(dir);
    GameObject* loaded = TilemapAsset::Instantiate("maps/small");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "maps/small");
    EXPECT_EQ(TilemapAsset::Instantiate("maps/missing"), nullptr);
    EXPECT_EQ(TilemapAsset::Instantiate("maps/broken"), nullptr);
    EXPECT_EQ(TilemapAsset::Instantiate("../escape"), nullptr);
    Assets::SetRoot({});
}

TEST_F(TilemapAssetTest, LayersAreNavigationSourcesAndACellChangeRebuildsFewTiles) {
    auto* s = GameObject::Create("Surface")->AddComponent<NavSurface>();
    s->bounds = {-2, -1, 4, 2};
    s->cellSize = 0.05f;
    s->agentRadius = 0.1f;
    s->tileSize = 1;
    ASSERT_TRUE(s->BuildNow());
    EXPECT_FALSE(s->SamplePosition({-0.75f, 0.25f}, 0.05f).has_value());  // steel
    auto water = s->SamplePosition({1.25f, 0.25f}, 0.05f);
    ASSERT_TRUE(water.has_value());
    EXPECT_EQ(water->area, NavAreas::Jump);
    EXPECT_TRUE(s->Raycast({-1.75f, 0.25f}, {-0.25f, 0.25f}).blocked);

    // Shoot away the steel block's two left cells.
    top->RemoveTile({-2, 0, 0});
    top->RemoveTile({-2, -1, 0});
    ASSERT_TRUE(s->UpdateNow());
    EXPECT_LT(s->lastRebuiltTiles(), s->tileCount());
    EXPECT_GT(s->lastRebuiltTiles(), 0);
    EXPECT_TRUE(s->SamplePosition({-0.75f, 0.25f}, 0.05f).has_value());
}

} // namespace
