/*
 * Gives the tilemap tests a world of their own, a few small sprites and helpers to build grids and
 * tiles. SetUp begins the world and then loads the sprites; MakeTile looks them up by name, so it
 * belongs after SetUp. Tests build a layer, change its cells and step time with Frame, and
 * TearDown ends the world again.
 */
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

namespace tiletest {

// Sprites drawn for the tests: a full block, a brick with its two right quarters, water frames.
inline void LoadTestSprites() {
    // Rects are x, y, width and height as fractions of the picture, with y counted from the top:
    // [0.5, 0, 0.5, 1] is the right half.
    auto doc = nlohmann::ordered_json::parse(R"({
      "sprites": {
        "test/block": { "size": [32, 32], "shape": "rect", "fill": "#808080" },
        "test/brick_right": { "size": [32, 32], "layers": [ { "type": "rect", "rect": [0.5, 0, 0.5, 1], "fill": "#C0392B" } ] },
        "test/brick_topleft": { "size": [32, 32], "layers": [ { "type": "rect", "rect": [0, 0, 0.5, 0.5], "fill": "#C0392B" } ] },
        "test/water0": { "size": [32, 32], "shape": "rect", "fill": "#1F6FC2" },
        "test/water1": { "size": [32, 32], "shape": "rect", "fill": "#3FA9F5" },
        "test/water2": { "size": [32, 32], "shape": "rect", "fill": "#7FC8F8" }
      }
    })");
    engine::SpriteAtlas::Shared().LoadJson(doc, "tilemap tests");
}

class TilemapTest : public ::testing::Test {
protected:
    // A fixture that overrides this must call it before making layers or tiles, as the collider
    // tests do.
    void SetUp() override {
        engine::TestWorld::Begin();
        LoadTestSprites();
    }
    void TearDown() override { engine::TestWorld::End(); }

    static void Frame(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            engine::World::Tick(dt);
            // Waiting after each tick keeps pool work from one frame from running on into the
            // next, so results don't depend on thread timing.
            engine::WorkerPool::WaitIdle();
        }
    }

    // A grid of `cell`-sized cells with one layer.
    static engine::Tilemap* MakeLayer(float cell = 0.5f, engine::Vec2 origin = {}) {
        auto* root = engine::GameObject::Create("Grid");
        root->transform().SetPosition({origin.x, origin.y, 0});
        root->AddComponent<engine::Grid>()->cellSize = {cell, cell};
        // The layer is a child of the grid's object, so moving the grid to `origin` moves its
        // cells along.
        auto* layer = engine::GameObject::Create("Layer", &root->transform());
        return layer->AddComponent<engine::Tilemap>();
    }

    static std::shared_ptr<engine::Tile> MakeTile(const char* sprite, engine::TileColliderType type) {
        auto t = std::make_shared<engine::Tile>();
        t->sprite = engine::SpriteAtlas::Get(sprite);
        t->colliderType = type;
        return t;
    }
};

} // namespace tiletest
