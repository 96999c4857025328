#pragma once
// A flat navigation surface over a rectangle of the world, built on the worker pool.
//
// Sources, painted in this order (later ones win a cell, carving always wins):
//  - the ground: the whole bounds with groundArea, when groundFromBounds;
//  - with collectObjects: colliders on colliderLayers (area colliderArea, NotWalkable by default),
//    colliders with a NavModifier on any layer, and NavSourceComponents (tile-map layers);
//    colliders of moving bodies count only with a modifier; triggers only with one too;
//  - the surface's own shapes (AddShape) and the shapes of NavSourceCaches aimed at it.
//
// BuildAsync and UpdateAsync never block: the surface snapshots its sources on the main thread,
// a worker builds the tiles, and the new data swaps in on the main thread when the worker's
// result is drained at the start of a later frame. One job runs at a time: requests made while
// one runs merge into a single follow-up, and each request's completion fires, in request
// order, once a mesh holding its change is live (true), or when its job failed (false). An
// update rebuilds only the tiles whose sources changed; an update without data builds. A
// surface destroyed during a job drops the result and completes nothing.
//
// Masks tell up to 16 different areas apart on one surface (the query filter has 16 bits); a
// surface using more lets the later ones share bits, with a warning.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavShape.h"

namespace engine {

namespace nav_detail { struct NavData; struct Job; }

// Result of a line test along the mesh.
struct NavRaycastHit {
    bool blocked = false;
    Vec2 point{};    // where the line left the mesh; the end point when clear
    Vec2 normal{};   // of the edge that stopped it, pointing back at the start; zero when clear
    float fraction = 1;  // of the way from start to end; 1 when clear
    float distance = 0;  // from the start to `point`
    int area = -1;       // area of the polygon the line started on (-1: started off the mesh)
};

struct NavSample {
    Vec2 position{};
    float distance = 0;
    int area = 0;
};

struct NavPath {
    enum class Status { Complete, Partial, Invalid };
    Status status = Status::Invalid;
    std::vector<Vec2> corners;  // from the start point to the end point
    float Length() const;
};

// One polygon of the live mesh, for drawing and tests.
struct NavPolygon {
    std::vector<Vec2> points;
    int area = 0;
};

class NavSurface : public Behaviour {
public:
    NavSurface();
    ~NavSurface() override;

    // --- settings (designer data; changing one makes the next update a full build) ---
    Rect bounds{-10, -10, 20, 20};
    float cellSize = 0.1f;
    float agentRadius = 0.25f;  // walkable cells closer than this to an edge are eroded
    float edgeError = 0.13f;    // world units an outline may stray from the cells
    float tileSize = 6.4f;      // world units; rounded to whole cells
    bool groundFromBounds = true;
    int groundArea = NavAreas::Walkable;
    bool collectObjects = true;
    int colliderLayers = 0;     // layer mask of the static colliders collected
    int colliderArea = NavAreas::NotWalkable;

    // --- the surface's own shapes ---
    int AddShape(NavShape shape);
    bool SetShape(int id, NavShape shape);
    bool RemoveShape(int id);
    void ClearShapes();

    // --- building ---
    Task<bool> BuildAsync();
    Task<bool> UpdateAsync();
    // Builds on the calling thread and swaps in at once (tests, tools, benchmarks).
    bool BuildNow();
    bool UpdateNow();
    bool IsBuilding() const;
    bool HasData() const;
    // Bumped on every swap; agents replan when it moves.
    unsigned dataVersion() const { return _version; }
    int tileCount() const;
    // Tiles the last landed job rebuilt (all of them for a build).
    int lastRebuiltTiles() const { return _lastRebuilt; }
    // Jobs started since the surface was made.
    int jobsStarted() const { return _jobsStarted; }

    // --- queries (main thread) ---
    // Walks the mesh from `from` towards `to` over the polygons of `areaMask`.
    NavRaycastHit Raycast(Vec2 from, Vec2 to, int areaMask = NavAreas::AllAreas) const;
    // Nearest mesh point of `areaMask` within maxDistance; none when there is none.
    std::optional<NavSample> SamplePosition(Vec2 point, float maxDistance, int areaMask = NavAreas::AllAreas) const;
    // A path between the mesh points nearest to the two ends (Partial when the end cannot be reached).
    bool CalculatePath(Vec2 from, Vec2 to, int areaMask, NavPath& path) const;
    std::vector<NavPolygon> Polygons() const;

    // Every surface alive, in creation order.
    static const std::vector<NavSurface*>& All();
    // Internal, for agents.
    const std::shared_ptr<nav_detail::NavData>& data() const { return _data; }

protected:
    void OnDestroy() override;

private:
    friend struct nav_detail::Job;
    struct Request;
    Task<bool> Ask(bool full);
    void StartJob(bool full);
    void Land(const std::shared_ptr<nav_detail::Job>& job);
    bool RunNow(bool full);
    std::shared_ptr<nav_detail::Job> PrepareJob(bool full);

    std::vector<std::pair<int, NavShape>> _shapes;
    int _nextShapeId = 1;
    std::shared_ptr<nav_detail::NavData> _data;
    std::shared_ptr<nav_detail::Job> _job;          // in flight
    std::vector<TaskSource<bool>> _current;         // completions of the job in flight
    std::vector<TaskSource<bool>> _pending;         // completions of the follow-up
    bool _pendingFull = false;
    unsigned _version = 0;
    int _lastRebuilt = 0;
    int _jobsStarted = 0;
    std::shared_ptr<void> _index;                   // sources of the live mesh, by identity
    std::vector<int> _areaSlots;                    // area -> filter bit
};

// Queries over every surface with data (the first that answers).
class NavMesh {
public:
    static NavRaycastHit Raycast(Vec2 from, Vec2 to, int areaMask = NavAreas::AllAreas);
    static std::optional<NavSample> SamplePosition(Vec2 point, float maxDistance, int areaMask = NavAreas::AllAreas);
    static bool CalculatePath(Vec2 from, Vec2 to, int areaMask, NavPath& path);
};

} // namespace engine
