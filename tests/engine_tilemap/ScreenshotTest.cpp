// A headless screenshot of a tile map with animated water under a surface's debug draw and an
// agent's path.
#include "TilemapTestSupport.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/tilemap/TilemapNavSource.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "tests/support/HeadlessCanvas.h"

using namespace engine;
using tiletest::TilemapTest;

namespace {

class ScreenshotTest : public TilemapTest {
protected:
    void SetUp() override {
        TilemapTest::SetUp();
        canvas = std::make_unique<test::HeadlessCanvas>(320, 320);
        ASSERT_TRUE(*canvas);
    }
    void TearDown() override {
        canvas.reset();
        TilemapTest::TearDown();
    }
    // Pixel of a world point (the camera shows -4..4 on both axes).
    Color At(Vec2 world) {
        return (*canvas)->ReadPixel(int((world.x + 4) / 8 * 320), int((4 - world.y) / 8 * 320));
    }
    void Shoot() {
        (*canvas)->RequestFrame();
        Frame();
    }
    std::unique_ptr<test::HeadlessCanvas> canvas;
};

TEST_F(ScreenshotTest, TileMapWithAnimatedWaterAndTheSurfacesDebugDrawWithAPath) {
    auto* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 4;

    Tilemap* water = MakeLayer(0.5f);
    water->animationFrameRate = 1;
    water->gameObject().AddComponent<TilemapRenderer>();
    water->gameObject().AddComponent<TilemapNavSource>()->area = NavAreas::Jump;
    struct Water : TileBase {
        bool GetTileAnimationData(Vec3i, Tilemap&, TileAnimationData& d) override {
            d.animatedSprites = {SpriteAtlas::Get("test/water0"), SpriteAtlas::Get("test/water2")};
            return true;
        }
    };
    auto tile = std::make_shared<Water>();
    for (int y = -8; y < -2; ++y)
        for (int x = -8; x < 8; ++x) water->SetTile({x, y, 0}, tile);

    auto* surface = GameObject::Create("Surface")->AddComponent<NavSurface>();
    surface->bounds = {-4, -4, 8, 8};
    surface->AddShape(NavShape::Box({-0.5f, -1, 1, 5}, NavAreas::NotWalkable));
    ASSERT_TRUE(surface->BuildNow());
    auto* draw = GameObject::Create("NavDraw")->AddComponent<NavDebugDraw>();
    draw->alpha = 0.35f;
    auto* pawn = GameObject::Create("Pawn");
    pawn->transform().SetPosition({-3, 2, 0});
    ASSERT_TRUE(pawn->AddComponent<NavAgent>()->SetDestination({3, 2}));

    Shoot();
    const std::string file = (TestWorld::DataDir() / "navigation_tilemap.png").string();
    ASSERT_TRUE((*canvas)->SavePNG(file));
    EXPECT_TRUE(std::filesystem::file_size(file) > 0);

    const Color waterNow = At({0, -3.2f});
    EXPECT_GT(waterNow.b, waterNow.r + 0.2f);  // water shows blue
    // The path runs under the wall's end, drawn yellow.
    const Color wallGap = At({0, -1.3f});
    EXPECT_GT(wallGap.r, 0.7f);
    EXPECT_GT(wallGap.g, 0.6f);
    EXPECT_LT(wallGap.b, 0.5f);
    // The carved wall shows the camera's background, no mesh.
    const Color wall = At({0, 2.5f});
    const Color bg = cam->GetComponent<Camera>()->backgroundColor;
    EXPECT_NEAR(wall.r, bg.r, 0.02f);
    EXPECT_NEAR(wall.b, bg.b, 0.02f);

    Frame(60);  // a second later the water shows its other frame
    Shoot();
    const Color waterLater = At({0, -3.2f});
    EXPECT_GT(std::abs(waterLater.g - waterNow.g), 0.1f);
}

} // namespace
