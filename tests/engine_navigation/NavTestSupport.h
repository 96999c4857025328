#pragma once
// Small arenas and a headless frame for the navigation tests.
#include <gtest/gtest.h>

#include "engine/base/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/navigation/NavSurface.h"

namespace navtest {

class NavTest : public ::testing::Test {
protected:
    void SetUp() override { engine::TestWorld::Begin(); }
    void TearDown() override { engine::TestWorld::End(); }

    // One headless frame: the runner joins the frame's worker jobs before the next one.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::World::Tick(1.0 / 60);
            engine::WorkerPool::WaitIdle();
        }
    }

    // A surface over [x, x + w] x [y, y + h] with the ground walkable.
    static engine::NavSurface* MakeSurface(engine::Rect bounds, float radius = 0.25f, float tile = 3.2f) {
        auto* go = engine::GameObject::Create("Surface");
        auto* s = go->AddComponent<engine::NavSurface>();
        s->bounds = bounds;
        s->agentRadius = radius;
        s->tileSize = tile;
        s->collectObjects = false;
        return s;
    }
    static engine::NavShape Wall(engine::Rect r) { return engine::NavShape::Box(r, engine::NavAreas::NotWalkable); }
};

} // namespace navtest
