// Navigation and tile maps: builds and one-tile updates of an arena and of a tile map, line
// tests and samples, a frame of four agents, one cell's collider rebuild, and the hex floor
// losing a tile (which has to stay well under a frame for headless runs far above real time).
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSourceCache.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Physics2D.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapNavSource.h"

namespace {

using namespace engine;

// 40 x 24 arena with 40 box and round obstacles.
NavSurface* Arena() {
    // The library may call a benchmark function several times while it settles the iteration
    // count, so each call starts from an empty world.
    World::Reset();
    auto* s = GameObject::Create("Arena")->AddComponent<NavSurface>();
    s->bounds = {-20, -12, 40, 24};
    s->cellSize = 0.1f;
    s->agentRadius = 0.4f;
    s->tileSize = 6.4f;
    s->collectObjects = false;
    // A fixed seed, so that repeated calls time the same obstacles.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-18, 18), y(-10, 10), r(0.3f, 1.2f);
    for (int i = 0; i < 40; ++i) {
        if (i % 2) s->AddShape(NavShape::Circle({x(rng), y(rng)}, r(rng), NavAreas::NotWalkable));
        else {
            float w = r(rng) * 2, h = r(rng) * 2;
            s->AddShape(NavShape::Box({x(rng), y(rng), w, h}, NavAreas::NotWalkable));
        }
    }
    return s;
}

// 26 x 26 cells of 0.5 units: steel and brick walls in a pattern, a water layer.
struct CityMap {
    NavSurface* surface;
    Tilemap* top;
    std::shared_ptr<Tile> wall;
};

// Returns the surface unbuilt, so each caller decides whether the first build is timed; the top
// map and its tile go along for callers that edit cells.
CityMap City() {
    World::Reset();
    auto* root = GameObject::Create("Map");
    root->AddComponent<Grid>()->cellSize = {0.5f, 0.5f};
    auto* topGo = GameObject::Create("Top", &root->transform());
    auto* top = topGo->AddComponent<Tilemap>();
    topGo->AddComponent<TilemapNavSource>()->area = NavAreas::NotWalkable;
    auto* bottomGo = GameObject::Create("Bottom", &root->transform());
    auto* bottom = bottomGo->AddComponent<Tilemap>();
    bottomGo->AddComponent<TilemapNavSource>()->area = NavAreas::Jump;
    auto wall = std::make_shared<Tile>();
    wall->colliderType = TileColliderType::Grid;
    for (int y = -13; y < 13; ++y)
        for (int x = -13; x < 13; ++x) {
            // The offset of 13 keeps the remainders from going negative. Walls are blocks 2 wide
            // and 4 high repeating every 6 cells, left out of the first two columns and rows;
            // water lies in runs of 3 on every sixth row. Cell (-9, -9) gets cx = cy = 4 and so
            // starts empty.
            const int cx = (x + 13) % 6, cy = (y + 13) % 6;
            if (cx < 2 && cy < 4 && (x + 13) > 1 && (y + 13) > 1) top->SetTile({x, y, 0}, wall);
            else if (cx >= 3 && cy == 5) bottom->SetTile({x, y, 0}, wall);
        }
    // No AddShape here: the obstacles come from the two TilemapNavSource components.
    auto* s = GameObject::Create("Surface")->AddComponent<NavSurface>();
    s->bounds = {-6.5f, -6.5f, 13, 13};
    s->cellSize = 0.05f;
    s->agentRadius = 0.2f;
    s->tileSize = 3.2f;
    return {s, top, wall};
}

void BM_ArenaBuild(benchmark::State& state) {
    NavSurface* s = Arena();
    for (auto _ : state) benchmark::DoNotOptimize(s->BuildNow());
}
BENCHMARK(BM_ArenaBuild)->Unit(benchmark::kMillisecond);

void BM_ArenaOneTileUpdate(benchmark::State& state) {
    NavSurface* s = Arena();
    s->BuildNow();
    // Handle of the added shape, 0 for none. Iterations alternate between adding and removing it,
    // so the reported time averages both.
    int wreck = 0;
    for (auto _ : state) {
        if (wreck) {
            s->RemoveShape(wreck);
            wreck = 0;
        } else {
            // In the middle of one tile, clear of its neighbours' borders.
            wreck = s->AddShape(NavShape::Circle({2.4f, 4.f}, 0.5f, NavAreas::NotWalkable));
        }
        s->UpdateNow();
        // Counted from the low corner of the bounds, (2.4, 4) lies 22.4 / 6.4 = 3.5 and 16 / 6.4 =
        // 2.5 tiles in, a tile's centre. Radius plus agent radius is 0.9, well short of the 3.2 to
        // the border.
        if (s->lastRebuiltTiles() != 1) state.SkipWithError("more than one tile rebuilt");
    }
}
BENCHMARK(BM_ArenaOneTileUpdate)->Unit(benchmark::kMillisecond);

void BM_CityBuild(benchmark::State& state) {
    CityMap m = City();
    for (auto _ : state) benchmark::DoNotOptimize(m.surface->BuildNow());
}
BENCHMARK(BM_CityBuild)->Unit(benchmark::kMillisecond);

void BM_CityOneCellUpdate(benchmark::State& state) {
    CityMap m = City();
    m.surface->BuildNow();
    // Covers 2 to 2.5 units from the low corner of the bounds on both axes; widened by the agent
    // radius it ends at 2.7, before the tile border at 3.2.
    const Vec3i cell{-9, -9, 0};  // inside one navigation tile
    for (auto _ : state) {
        if (m.top->HasTile(cell)) m.top->RemoveTile(cell);
        else m.top->SetTile(cell, m.wall);
        m.surface->UpdateNow();
    }
}
BENCHMARK(BM_CityOneCellUpdate)->Unit(benchmark::kMillisecond);

void BM_LineTestsAndSamples10k(benchmark::State& state) {
    NavSurface* s = Arena();
    s->BuildNow();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-19, 19), y(-11, 11);
    // Drawn before the loop to keep the random numbers out of the timing. Line i runs from point
    // 2i to 2i + 1; the samples use the first 10000 points.
    std::vector<Vec2> pts(20000);
    for (auto& p : pts) p = {x(rng), y(rng)};
    for (auto _ : state) {
        int blocked = 0, found = 0;
        for (int i = 0; i < 10000; ++i) {
            blocked += s->Raycast(pts[std::size_t(2 * i)], pts[std::size_t(2 * i + 1)]).blocked;
            found += s->SamplePosition(pts[std::size_t(i)], 2.f, NavAreas::Bit(NavAreas::Walkable)).has_value();
        }
        benchmark::DoNotOptimize(blocked + found);
    }
}
BENCHMARK(BM_LineTestsAndSamples10k)->Unit(benchmark::kMillisecond);

void BM_FourAgentsFrame(benchmark::State& state) {
    NavSurface* s = Arena();
    s->BuildNow();
    std::vector<NavAgent*> agents;
    std::vector<Vec2> pos;
    const Vec2 corners[] = {{-18, -10}, {18, -10}, {18, 10}, {-18, 10}};
    for (int i = 0; i < 4; ++i) {
        auto* go = GameObject::Create("Pawn");
        auto* a = go->AddComponent<NavAgent>();
        a->Warp(corners[i]);
        a->SetDestination(corners[(i + 2) % 4]);
        agents.push_back(a);
        pos.push_back(a->nextPosition());
    }
    // Matches the destinations set above: corner (i + 2) % 4, diagonally opposite the start.
    std::vector<int> goal{2, 3, 0, 1};
    for (auto _ : state) {
        for (std::size_t i = 0; i < 4; ++i) {
            NavAgent* a = agents[i];
            // No world tick runs here, so the benchmark moves the agents itself: it hands over the
            // position, then reads the velocity and steps by 1/60 s.
            a->SetNextPosition(pos[i]);
            pos[i] += a->desiredVelocity() * (1.f / 60);
            if (a->remainingDistance() < 0.2f) {  // arrived: walk back to the other corner
                // Agent 1 heads for corner 3, then 1, then 3 again, so the loop never runs out of
                // walking.
                goal[i] = goal[i] == int(i) ? int((i + 2) % 4) : int(i);
                a->SetDestination(corners[goal[i]]);
            }
        }
    }
}
BENCHMARK(BM_FourAgentsFrame)->Unit(benchmark::kMicrosecond);

void BM_OneCellColliderRebuild(benchmark::State& state) {
    CityMap m = City();
    auto* collider = m.top->gameObject().AddComponent<TilemapCollider2D>();
    // Untimed, so that the collider's first sync of the whole map stays out of the loop.
    Physics2D::SyncTransforms();
    for (auto _ : state) {
        m.top->RefreshTile({-9, -9, 0});
        Physics2D::SyncTransforms();
    }
    benchmark::DoNotOptimize(collider->colliderCount());
}
BENCHMARK(BM_OneCellColliderRebuild)->Unit(benchmark::kMicrosecond);

// The hex floor of 159 tiles in a source cache, losing one tile per update; the argument is the
// cell size in hundredths of a unit.
void BM_HexFloorLosesATile(benchmark::State& state) {
    World::Reset();
    auto* s = GameObject::Create("Floor")->AddComponent<NavSurface>();
    s->bounds = {-13, -8, 26, 16};
    // Only the hexes give ground, so removing one leaves a hole.
    s->groundFromBounds = false;
    s->collectObjects = false;
    s->cellSize = float(state.range(0)) / 100.f;
    s->agentRadius = 0.2f;
    s->tileSize = 3.2f;
    auto* cache = GameObject::Create("Cache")->AddComponent<NavSourceCache>();
    cache->surface = s;
    // Pointy-top hexes whose flat sides sit 0.75775 from the centre.
    const float R = 0.75775f / std::cos(3.14159265f / 6);
    std::vector<Vec2> hex;
    for (int k = 0; k < 6; ++k) {
        // Corners at 30, 90, 150 degrees and so on put a point at the top. R is about 0.875, and R
        // times cos 30 gives back 0.75775.
        float a = float(k) * 3.14159265f / 3 + 3.14159265f / 6;
        hex.push_back({R * std::cos(a), R * std::sin(a)});
    }
    std::vector<GameObject*> tiles;
    int q0 = -5;
    for (int i = 0; i < 11; ++i) {
        const int r = -5 + i;
        // Each step in r shifts a row right by half a hex, so q0 drops on every odd i to undo the
        // drift: rows start in turn at x = -11.366 and -12.124. Six rows of 14 and five of 15 make
        // the 159 tiles.
        if (i > 0 && (i - 1) % 2 == 0) --q0;
        for (int j = 0; j < 14 + (i % 2); ++j) {
            auto* t = GameObject::Create("Hex");
            const int q = q0 + j;
            t->transform().SetPosition({q * 1.5155f + r * 0.75775f, r * 1.3124616f, 0});
            // The shape takes the object's matrix, so the position has to be set first.
            cache->Add(t, NavShape::Polygon(hex, NavAreas::Walkable, t->transform().localToWorld()));
            tiles.push_back(t);
        }
    }
    s->BuildNow();
    std::size_t next = 0;
    for (auto _ : state) {
        // With the whole floor gone, all tiles go back and the full build runs with the clock
        // stopped, leaving only single removals in the timing.
        if (next >= tiles.size()) {
            state.PauseTiming();
            for (GameObject* t : tiles) cache->Add(t, NavShape::Polygon(hex, NavAreas::Walkable, t->transform().localToWorld()));
            s->BuildNow();
            next = 0;
            state.ResumeTiming();
        }
        cache->Remove(tiles[next++]);
        s->UpdateNow();
    }
}
BENCHMARK(BM_HexFloorLosesATile)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
