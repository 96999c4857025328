// Asynchronous builds and updates: merging, ordered completions, dirty tiles, sources.
#include <vector>

#include "NavTestSupport.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSourceCache.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;
using navtest::NavTest;

namespace {

// Adds nothing to NavTest; it gives these tests a suite name of their own.
class NavBuildTest : public NavTest {};

TEST_F(NavBuildTest, BuildAskedInAFrameSwapsInAtTheStartOfTheNext) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    bool done = false;
    Task<bool> t = s->BuildAsync();
    t.OnCompleted([&] { done = true; });
    EXPECT_TRUE(s->IsBuilding());
    // The worker has finished here, but the result is not yet visible: the swap and the callbacks
    // wait for the next frame, so game code never sees the mesh change in the middle of a frame.
    WorkerPool::WaitIdle();  // the end of the asking frame joins the job
    EXPECT_FALSE(done);
    EXPECT_FALSE(s->HasData());
    Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(t.Result());
    EXPECT_TRUE(s->HasData());
    EXPECT_FALSE(s->IsBuilding());
}

TEST_F(NavBuildTest, RequestDuringAJobGivesOneFollowUpAndCompletionsFireInOrder) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    std::vector<int> order;
    s->BuildAsync().OnCompleted([&] { order.push_back(1); });
    // The shape is added after the first job began, so that job cannot be relied on to hold it.
    // The updates asked for below must lead to a second job.
    const int wall = s->AddShape(Wall({-1, -1, 2, 2}));
    Task<bool> second = s->UpdateAsync();
    second.OnCompleted([&] { order.push_back(2); });
    Task<bool> third = s->UpdateAsync();
    third.OnCompleted([&] { order.push_back(3); });
    // Both updates are waiting; neither starts a job while the first one runs.
    EXPECT_EQ(s->jobsStarted(), 1);
    // Six frames leave room for the first job, its follow-up and both swaps.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->jobsStarted(), 2);  // the two later requests shared one follow-up
    EXPECT_TRUE(second.Result());
    // The follow-up's mesh holds the wall.
    EXPECT_TRUE(s->Raycast({-3, 0}, {3, 0}).blocked);
    (void)wall;
}

TEST_F(NavBuildTest, UpdateWithoutDataBuilds) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    Task<bool> t = s->UpdateAsync();
    Frame(3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.Result());
    // With no earlier mesh to patch, the update rebuilds every tile.
    EXPECT_EQ(s->lastRebuiltTiles(), s->tileCount());
}

TEST_F(NavBuildTest, TimeOutThatWinsLeavesNoSecondJob) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    TaskSource<bool> race;  // the level's shared completion: first setter wins
    int resolved = 0;
    race.task().OnCompleted([&] { ++resolved; });
    bool buildFinished = false;
    // The lambda takes its own copy of race, which still refers to the same completion, and is
    // mutable because TrySetResult changes it. buildFinished is a local captured by reference, so
    // it must live until the frames below have run.
    s->BuildAsync().OnCompleted([race, &buildFinished]() mutable {
        buildFinished = true;
        race.TrySetResult(true);
    });
    // No frame has run since the build was asked for, so its callback cannot have fired yet and
    // false is sure to be set first. The later TrySetResult(true) then changes nothing, and
    // resolved stays at 1.
    race.TrySetResult(false);  // the time-out fires first
    Frame(4);
    EXPECT_EQ(resolved, 1);
    EXPECT_FALSE(race.task().Result());
    EXPECT_TRUE(buildFinished);  // the job still lands, and nothing follows it
    EXPECT_EQ(s->jobsStarted(), 1);
    EXPECT_FALSE(s->IsBuilding());
    EXPECT_TRUE(s->HasData());
}

TEST_F(NavBuildTest, SurfaceDestroyedMidJobCallsNothing) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    bool called = false;
    s->BuildAsync().OnCompleted([&] { called = true; });
    // The job is still under way. Its callback must be dropped with the surface, since a caller's
    // callback may point at things that went with it.
    World::Destroy(&s->gameObject());
    Frame(4);
    EXPECT_FALSE(called);
}

TEST_F(NavBuildTest, WreckAfterTheBuildChangesThePathAndOnlyDirtyTilesRebuild) {
    NavSurface* s = MakeSurface({-8, -4, 16, 8}, 0.25f, 2.f);  // 8 x 4 tiles
    ASSERT_TRUE(s->BuildNow());
    const int tiles = s->tileCount();
    EXPECT_EQ(tiles, 32);
    NavPath before;
    // The line at y = 0.1 passes through the place where the circle is added below, so the same
    // query must bend afterwards.
    ASSERT_TRUE(s->CalculatePath({-6, 0.1f}, {6, 0.1f}, NavAreas::AllAreas, before));
    EXPECT_EQ(before.corners.size(), 2u);  // straight across

    s->AddShape(NavShape::Circle({0, 0}, 0.6f, NavAreas::NotWalkable));
    Task<bool> t = s->UpdateAsync();
    Frame(3);
    ASSERT_TRUE(t.IsCompleted() && t.Result());
    EXPECT_GT(s->lastRebuiltTiles(), 0);
    // The circle sits at (0, 0), where four tiles meet, and its reach stays well inside them, so
    // four is the most that can change.
    EXPECT_LE(s->lastRebuiltTiles(), 4);
    NavPath after;
    ASSERT_TRUE(s->CalculatePath({-6, 0.1f}, {6, 0.1f}, NavAreas::AllAreas, after));
    EXPECT_GT(after.corners.size(), 2u);
    EXPECT_GT(after.Length(), before.Length());
}

TEST_F(NavBuildTest, MovedSourceRebuildsBothItsOldAndNewPlace) {
    NavSurface* s = MakeSurface({-8, -4, 16, 8}, 0.25f, 2.f);
    const int wreck = s->AddShape(NavShape::Circle({-5, 0}, 0.6f, NavAreas::NotWalkable));
    ASSERT_TRUE(s->BuildNow());
    // The search radius of 0.3 ends inside the circle of 0.6, so nothing walkable can be found.
    EXPECT_FALSE(s->SamplePosition({-5, 0}, 0.3f).has_value());
    // The handle from AddShape replaces the shape in place. The update has to compare old and new
    // sources, as the old spot must become walkable again.
    s->SetShape(wreck, NavShape::Circle({5, 0}, 0.6f, NavAreas::NotWalkable));
    ASSERT_TRUE(s->UpdateNow());
    // The circle is centred in a 2 wide column, from -5.6 to -4.4, and the agent's radius pushes
    // its reach into the columns on both sides. It also straddles the row border at y = 0, which
    // makes 3 x 2 = 6 tiles, and the same at x = 5.
    EXPECT_EQ(s->lastRebuiltTiles(), 12);  // 3 x 2 tiles at each place, the erosion reach included
    EXPECT_TRUE(s->SamplePosition({-5, 0}, 0.05f).has_value());
    EXPECT_FALSE(s->SamplePosition({5, 0}, 0.3f).has_value());
}

TEST_F(NavBuildTest, UnchangedSourcesRebuildNoTileAndChangedSettingsRebuildAll) {
    NavSurface* s = MakeSurface({-8, -4, 16, 8}, 0.25f, 2.f);
    s->AddShape(Wall({1, 1, 1, 1}));
    ASSERT_TRUE(s->BuildNow());
    // Nothing to do still counts as success, so the update returns true with no tile rebuilt.
    ASSERT_TRUE(s->UpdateNow());
    EXPECT_EQ(s->lastRebuiltTiles(), 0);
    // The radius decides how far the mesh stays from every edge, so no tile built with the old
    // value can be kept.
    s->agentRadius = 0.3f;
    ASSERT_TRUE(s->UpdateNow());
    EXPECT_EQ(s->lastRebuiltTiles(), s->tileCount());
}

TEST_F(NavBuildTest, BadSettingsFailAndKeepTheOldMesh) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    ASSERT_TRUE(s->BuildNow());
    const unsigned version = s->dataVersion();
    s->cellSize = 0;
    Task<bool> t = s->BuildAsync();
    Frame(3);
    // A failed build still completes its task, with false, so a waiting caller is not left
    // hanging.
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.Result());
    // An unchanged version tells users of the mesh that they need not replan.
    EXPECT_EQ(s->dataVersion(), version);
    EXPECT_TRUE(s->SamplePosition({0, 0}, 0.1f).has_value());
}

TEST_F(NavBuildTest, CollidersOfChosenLayersCarveAndModifiersOverride) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    s->collectObjects = true;
    const int wallLayer = 8;
    LayerMask::SetLayerName(wallLayer, "Walls");
    // colliderLayers is a mask of bits, not a layer number, so the layer goes through
    // LayerMask::Bit.
    s->colliderLayers = LayerMask::Bit(wallLayer);

    auto* wall = GameObject::Create("Wall");
    wall->SetLayer(wallLayer);
    wall->transform().SetPosition({-3, 0, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 10});
    auto* other = GameObject::Create("OtherLayer");  // not on a chosen layer: ignored
    other->transform().SetPosition({3, 0, 0});
    other->AddComponent<BoxCollider2D>()->SetSize({1, 10});
    auto* mover = GameObject::Create("Mover");  // a moving body counts only with a modifier
    mover->SetLayer(wallLayer);
    mover->AddComponent<Rigidbody2D>();
    mover->AddComponent<CircleCollider2D>()->SetRadius(1);
    auto* water = GameObject::Create("Pond");
    water->transform().SetPosition({0, 3, 0});
    water->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    // The pond is on no chosen layer; the modifier alone brings it in, with an area that can be
    // walked but is told apart from plain ground.
    water->AddComponent<NavModifier>()->SetArea(NavAreas::Jump);
    auto* ignored = GameObject::Create("Ignored");
    ignored->SetLayer(wallLayer);
    ignored->transform().SetPosition({0, -3, 0});
    ignored->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    // This is the reverse case: the layer is chosen, but the modifier takes the collider out
    // again.
    ignored->AddComponent<NavModifier>()->ignoreFromBuild = true;
    ASSERT_TRUE(s->BuildNow());

    EXPECT_FALSE(s->SamplePosition({-3, 0}, 0.3f).has_value());
    EXPECT_TRUE(s->SamplePosition({3, 0}, 0.05f).has_value());
    // The mover's circle covers this point, yet the ground is there because its body has no
    // modifier so far.
    EXPECT_TRUE(s->SamplePosition({0, 0}, 0.05f).has_value());
    EXPECT_TRUE(s->SamplePosition({0, -3}, 0.05f).has_value());
    auto pond = s->SamplePosition({0, 3}, 0.05f);
    ASSERT_TRUE(pond.has_value());
    EXPECT_EQ(pond->area, NavAreas::Jump);

    mover->AddComponent<NavModifier>()->SetArea(NavAreas::NotWalkable);
    ASSERT_TRUE(s->UpdateNow());
    // With the modifier added, the circle of radius 1 is carved, and a search of 0.5 from its
    // centre finds no ground.
    EXPECT_FALSE(s->SamplePosition({0, 0}, 0.5f).has_value());
}

TEST_F(NavBuildTest, WreckColliderWithAModifierChangesThePathAfterAnUpdate) {
    NavSurface* s = MakeSurface({-8, -4, 16, 8}, 0.25f, 2.f);
    s->collectObjects = true;
    ASSERT_TRUE(s->BuildNow());
    auto* wreck = GameObject::Create("Wreck");
    // While inactive the wreck is no source, even with its collider and modifier in place.
    wreck->SetActive(false);  // pooled until a tank dies
    wreck->AddComponent<BoxCollider2D>()->SetSize({1, 6});
    wreck->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    wreck->AddComponent<NavModifier>()->SetArea(NavAreas::NotWalkable);
    NavPath before, after;
    // This path is the straight 12 along y = 0, which the wreck will cross.
    ASSERT_TRUE(s->CalculatePath({-6, 0}, {6, 0}, NavAreas::AllAreas, before));
    wreck->SetActive(true);
    Task<bool> t = s->UpdateAsync();
    Frame(3);
    ASSERT_TRUE(t.IsCompleted() && t.Result());
    // Switching on one object must not cost a full rebuild: tiles out of its reach are kept.
    EXPECT_LT(s->lastRebuiltTiles(), s->tileCount());
    ASSERT_TRUE(s->CalculatePath({-6, 0}, {6, 0}, NavAreas::AllAreas, after));
    // The wreck spans y from -3 to 3 on a surface from -4 to 4, so the path has to squeeze past
    // one end. That is about 13.9 against 12.
    EXPECT_GT(after.Length(), before.Length() + 1.f);
}

TEST_F(NavBuildTest, SourceCacheFeedsTheSurfaceAndReportsChanges) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    // Ground now comes from the cached tiles alone; with the bounds as ground, removing a tile
    // would leave no hole.
    s->groundFromBounds = false;
    auto* cache = GameObject::Create("Cache")->AddComponent<NavSourceCache>();
    cache->surface = s;
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 4; ++i) {
        auto* t = GameObject::Create("Tile");
        // The centres are -3, -1, 1 and 3 and each tile is 2 wide, so they join into one strip
        // from -4 to 4.
        t->transform().SetPosition({-3 + 2.f * float(i), 0, 0});
        // The corners are given around the tile's own origin; the matrix puts them in world space.
        // The tile pointer is the key by which Remove finds the entry.
        cache->Add(t, NavShape::Polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, NavAreas::Walkable,
                                        t->transform().localToWorld()));
        tiles.push_back(t);
    }
    EXPECT_TRUE(cache->HasChanges());
    Task<bool> built = cache->UpdateNavMesh();
    // The changes count as handed over once the update is asked for, not when its mesh lands.
    EXPECT_FALSE(cache->HasChanges());
    Frame(3);
    ASSERT_TRUE(built.IsCompleted() && built.Result());
    // The ray crosses all three seams, so touching tiles must join without a gap.
    EXPECT_FALSE(s->Raycast({-3.5f, 0}, {3.5f, 0}).blocked);

    // A second removal finds no entry and returns false.
    EXPECT_TRUE(cache->Remove(tiles[1]));
    EXPECT_FALSE(cache->Remove(tiles[1]));
    EXPECT_TRUE(cache->HasChanges());
    Task<bool> updated = cache->UpdateNavMesh();
    Frame(3);
    ASSERT_TRUE(updated.Result());
    // Removing the tile centred on -1 leaves a hole from -2 to 0, which cuts the strip.
    EXPECT_TRUE(s->Raycast({-3.5f, 0}, {3.5f, 0}).blocked);
    EXPECT_FALSE(s->SamplePosition({-1, 0}, 0.2f).has_value());
}

// A seeded arena of random obstacles, built, updated and walked.
struct Replay {
    // The mesh is kept as polygon points and the path as corners, so two runs can be compared
    // after their worlds are gone.
    std::vector<std::vector<Vec2>> polygons;
    std::vector<Vec2> corners;
};

// Builds, updates and plans in a fixed order, so everything in the result follows from the seed.
// Any extra random draw in between would shift all later shapes.
Replay RunSeeded(std::uint32_t seed) {
    Random::Seed(seed);
    auto* go = GameObject::Create("Surface");
    auto* s = go->AddComponent<NavSurface>();
    s->bounds = {-10, -6, 20, 12};
    s->tileSize = 4;
    s->collectObjects = false;
    for (int i = 0; i < 12; ++i)
        s->AddShape(NavShape::Circle({Random::Range(-8.f, 8.f), Random::Range(-5.f, 5.f)}, Random::Range(0.3f, 1.f),
                                     NavAreas::NotWalkable));
    s->BuildAsync();
    for (int i = 0; i < 3; ++i) {
        World::Tick(1.0 / 60);
        // Joining the workers after each tick makes a job land on the same frame in each run,
        // however the threads are scheduled.
        WorkerPool::WaitIdle();
    }
    // The box is added after the first build, so the run covers a partial update as well as a full
    // build.
    s->AddShape(NavShape::Box({Random::Range(-5.f, 5.f), Random::Range(-3.f, 3.f), 1.5f, 1.5f}, NavAreas::NotWalkable));
    s->UpdateAsync();
    auto* walker = GameObject::Create("Walker");
    walker->transform().SetPosition({-9.5f, -5.5f, 0});
    auto* agent = walker->AddComponent<NavAgent>();
    for (int i = 0; i < 3; ++i) {
        World::Tick(1.0 / 60);
        WorkerPool::WaitIdle();
    }
    // The destination is set once the update has had its frames, and the path goes from the lower
    // left corner to the upper right, across the obstacles.
    agent->SetDestination({9.5f, 5.5f});
    Replay r;
    for (auto& p : s->Polygons()) r.polygons.push_back(p.points);
    r.corners = agent->corners();
    return r;
}

TEST_F(NavBuildTest, OneSeedGivesTheSameMeshAndPathsTwice) {
    Replay a = RunSeeded(1234);
    // RunSeeded leaves its surface and walker in the world, so the second run needs a new start
    // before it can be compared with the first.
    TestWorld::Begin();
    Replay b = RunSeeded(1234);
    // Two empty results would compare equal and prove nothing, so both are ruled out first.
    ASSERT_FALSE(a.polygons.empty());
    ASSERT_FALSE(a.corners.empty());
    // The floats are compared exactly: one seed must give the same bits, not just a similar mesh.
    EXPECT_EQ(a.polygons, b.polygons);
    EXPECT_EQ(a.corners, b.corners);
}

} // namespace
