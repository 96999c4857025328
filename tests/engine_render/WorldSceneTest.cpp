#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/TextMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine_render/WorldRenderFixture.h"

namespace engine::test {
namespace {

constexpr Color kYellow{1, 1, 0, 1};

class WorldSceneTest : public WorldRenderTest {};

TEST_F(WorldSceneTest, TestSceneShowsKnownColoursAtKnownPixels) {
    Camera* cam = MakeCamera("Main", kBlack);
    MakeSprite("sprite", {-8, 3, 0}, kRed);

    auto* line = Make("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-9, -3, 0}, {-5, -3, 0}});
    line->startWidth = line->endWidth = 0.6f;
    line->SetColors(kGreen, kGreen);

    GameObject* runner = Make("runner", {-2, -3, 0});
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->startWidth = trail->endWidth = 0.6f;
    trail->minVertexDistance = 0.2f;

    // A concave L: its notch must stay empty.
    const std::vector<Vec2> outline{{3, 0}, {8, 0}, {8, 1}, {4, 1}, {4, 4}, {3, 4}};
    GameObject* shape = Make("mesh");
    shape->AddComponent<MeshFilter>()->mesh = Mesh::FromPolygon(outline, kBlue);
    shape->AddComponent<MeshRenderer>();

    auto* label = Make("label", {-2, 3, 0})->AddComponent<TextMeshRenderer>();
    label->text = "Hi Привет";
    label->fontSize = 1.5f;
    label->color = kWhite;

    auto* sparks = Make("sparks", {7, -3, 0})->AddComponent<ParticleSystem>();
    sparks->shape.enabled = false;
    sparks->main.startSpeed = 0;
    sparks->main.startSize = 2;
    sparks->main.startLifetime = 10;
    sparks->main.startColor = kYellow;
    sparks->emission.rateOverTime = 0;
    sparks->emission.bursts = {{0, 1}};

    for (int i = 0; i <= 20; ++i) {
        runner->transform().SetPosition({-2.f + 0.2f * i, -3, 0});
        World::Tick(1.f / 60);
    }
    Frame();
    ASSERT_EQ(sparks->particleCount(), 1);
    EXPECT_TRUE(canvas->SavePNG((TestWorld::DataDir() / "world.png").string()));
    if (const char* keep = std::getenv("FROLIX_KEEP_SCREENSHOT")) canvas->SavePNG(keep);

    struct Probe { const char* what; Vec2 world; Color want; };
    const Probe probes[] = {
        {"sprite", {-8, 3}, kRed},          {"beside the sprite", {-6.5f, 3}, kBlack},
        {"line", {-7, -3}, kGreen},         {"above the line", {-7, -2.5f}, kBlack},
        {"trail", {0, -3}, kWhite},         {"trail start", {-1.5f, -3}, kWhite},
        {"mesh foot", {6, 0.5f}, kBlue},    {"mesh stem", {3.5f, 2}, kBlue},
        {"mesh notch", {6, 3}, kBlack},     {"particle", {7, -3}, kYellow},
        {"empty corner", {9.5f, 4.5f}, kBlack},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(At(p.world, *cam), p.want)) << p.what;

    // The text: something bright inside its box, nothing outside it.
    Rect box;
    ASSERT_TRUE(label->GetWorldBounds(box));
    EXPECT_GT(box.width, 4.f);
    int lit = 0;
    const Vec2 lo = cam->WorldToScreenPoint({box.x, box.yMax()}), hi = cam->WorldToScreenPoint({box.xMax(), box.y});
    for (int y = int(lo.y); y < int(hi.y); ++y)
        for (int x = int(lo.x); x < int(hi.x); ++x) lit += canvas->ReadPixel(x, y).g > 0.8f;
    EXPECT_GT(lit, 10);
    EXPECT_TRUE(Near(canvas->ReadPixel(int(hi.x) + 3, int(lo.y + hi.y) / 2), kBlack));
}

TEST_F(WorldSceneTest, DrawOrderIsLayerThenOrderThenDepthThenCreation) {
    SortingLayers::SetLayers({"Background", "Default", "Foreground"});
    Camera* cam = MakeCamera();
    struct Row { const char* name; const char* layer; int order; float z; };
    const Row rows[] = {
        {"fg", "Foreground", -5, 0}, {"bg-high", "Background", 9, 0}, {"bg-low", "Background", 1, 0},
        {"far", "Default", 0, 5},    {"near", "Default", 0, -1},      {"first", "Default", 0, 0},
        {"second", "Default", 0, 0}, {"ordered", "Default", 2, 100},
    };
    for (const Row& r : rows) {
        SpriteRenderer* s = MakeSprite(r.name, {0, 0, r.z}, kWhite);
        s->sortingLayerName = r.layer;
        s->sortingOrder = r.order;
    }
    std::vector<std::string> names;
    for (Renderer* r : RenderPipeline::DrawOrder(*cam)) names.push_back(r->gameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"bg-low", "bg-high", "far", "first", "second", "near", "ordered", "fg"}));
}

TEST_F(WorldSceneTest, LaterInTheOrderIsDrawnOnTop) {
    Camera* cam = MakeCamera();
    struct Case { int orderA; float zA; int orderB; float zB; Color want; };
    const Case cases[] = {
        {0, 0, 1, 0, kBlue},   // higher order on top
        {2, 0, 1, 0, kRed},
        {0, 0, 0, 3, kRed},    // same order: the nearer (smaller z) on top
        {0, 3, 0, 0, kBlue},
        {0, 0, 0, 0, kBlue},   // full tie: the one made later on top
    };
    for (const Case& c : cases) {
        SpriteRenderer* a = MakeSprite("a", {0, 0, c.zA}, kRed);
        SpriteRenderer* b = MakeSprite("b", {0, 0, c.zB}, kBlue);
        a->sortingOrder = c.orderA;
        b->sortingOrder = c.orderB;
        Frame();
        EXPECT_TRUE(Near(At({0.2f, 0.2f}, *cam), c.want)) << c.orderA << " " << c.zA << " / " << c.orderB << " " << c.zB;
        World::DestroyImmediate(&a->gameObject());
        World::DestroyImmediate(&b->gameObject());
    }
}

TEST_F(WorldSceneTest, UnknownSortingLayerLogsOnceAndDrawsAsDefault) {
    SortingLayers::SetLayers({"Back", "Default"});
    ErrorWatch watch;
    Camera* cam = MakeCamera();
    SpriteRenderer* typo = MakeSprite("typo", {0, 0, 0}, kRed);
    typo->sortingLayerName = "Bakc";
    SpriteRenderer* back = MakeSprite("back", {0, 0, 0}, kBlue);
    back->sortingLayerName = "Back";
    Frame();
    Frame();
    EXPECT_EQ(watch.errors, 1);
    EXPECT_TRUE(Near(At({0.2f, 0.2f}, *cam), kRed));
}

TEST_F(WorldSceneTest, CullingMaskAndDisabledRenderersAreSkipped) {
    Camera* cam = MakeCamera();
    cam->cullingMask = ~(1u << 2);
    SpriteRenderer* hidden = MakeSprite("hidden", {-5, 0, 0}, kRed);
    hidden->gameObject().SetLayer(2);
    SpriteRenderer* off = MakeSprite("off", {0, 0, 0}, kRed);
    off->SetEnabled(false);
    MakeSprite("far away", {500, 0, 0}, kRed);
    MakeSprite("shown", {5, 0, 0}, kGreen);
    Frame();
    EXPECT_EQ(RenderPipeline::DrawnLastFrame(), 1);
    EXPECT_TRUE(Near(At({-5, 0}, *cam), kBlack));
    EXPECT_TRUE(Near(At({0, 0}, *cam), kBlack));
    EXPECT_TRUE(Near(At({5, 0}, *cam), kGreen));
}

} // namespace
} // namespace engine::test
