#pragma once
// The 2D physics world: settings, the layer collision matrix, per-pair ignores and queries.
// The world steps once per fixed step of the frame loop, right after FixedUpdate, and then
// delivers the contact callbacks of that step: exits first, then enters, then stays, each list
// in the order the colliders were made.
//
// Contacts come from the solver where a dynamic body takes part. Where none does (kinematic
// bodies, colliders moved by their transform, static triggers) an overlap pass after the step
// finds the trigger contacts: a trigger pair of two non-dynamic colliders is reported when at
// least one of them is kinematic or has been moved by the game. Collision callbacks between
// non-dynamic colliders come only for kinematic bodies with useFullKinematicContacts.
#include <span>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;      // where the ray (or the cast shape) touches the collider
    Vec2 normal;     // surface normal at the point
    Vec2 centroid;   // cast shape's centre at the hit; the point for rays
    float distance = 0;
    float fraction = 0;  // distance over the query's length
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

struct QueryOptions {
    enum class Triggers { Setting, Report, Ignore };
    // Setting follows Physics2D::queriesHitTriggers().
    Triggers triggers = Triggers::Setting;
    // Report a collider that contains the query's start (at distance 0, the normal against the
    // direction). Off unless asked, per query, so one game cannot change another's queries.
    bool startInColliders = false;
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // Settings; World::Reset puts them back to these defaults.
    static Vec2 gravity();                       // (0, -9.81)
    static void SetGravity(Vec2 gravity);
    static bool queriesHitTriggers();            // true
    static void SetQueriesHitTriggers(bool hit);
    static bool callbacksOnDisable();            // true
    static void SetCallbacksOnDisable(bool on);
    static bool autoSimulation();                // true: the frame loop steps the world
    static void SetAutoSimulation(bool on);
    static int velocityIterations();             // 8
    static int positionIterations();             // 3
    static void SetIterations(int velocity, int position);

    // Layer collision matrix (symmetric). Changes take effect for contacts at the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static int GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, int mask);
    // Per pair of colliders, until switched back or one of them is destroyed.
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    // Steps the world by `dt` and delivers its callbacks (for tests, or with autoSimulation off).
    static void Simulate(float dt);
    // Pushes moved transforms and changed shapes into the world (queries do it themselves).
    static void SyncTransforms();
    static void ResetSettings();

    // Ray casts; `direction` need not be unit length; hits are ordered by distance.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                int layerMask = DefaultRaycastLayers, QueryOptions options = {});
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                                int layerMask = DefaultRaycastLayers, QueryOptions options = {});
    // Fills at most results.size() hits, nearest first; returns the count written.
    static int Raycast(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results, float distance = INFINITY,
                       int layerMask = DefaultRaycastLayers, QueryOptions options = {});

    // A circle swept along the direction.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = INFINITY,
                                   int layerMask = DefaultRaycastLayers, QueryOptions options = {});
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance = INFINITY, int layerMask = DefaultRaycastLayers,
                                                   QueryOptions options = {});

    // Overlaps: the first form gives one collider (the first made) or null; the span form fills at
    // most results.size() and returns the count; the All form gives every one. Order: creation.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers, QueryOptions options = {});
    static int OverlapPoint(Vec2 point, std::span<Collider2D*> results, int layerMask = DefaultRaycastLayers,
                            QueryOptions options = {});
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DefaultRaycastLayers,
                                                    QueryOptions options = {});
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = DefaultRaycastLayers,
                                     QueryOptions options = {});
    static int OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results,
                             int layerMask = DefaultRaycastLayers, QueryOptions options = {});
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = DefaultRaycastLayers,
                                                     QueryOptions options = {});
    // Box of `size` centred at `center`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask = DefaultRaycastLayers,
                                  QueryOptions options = {});
    static int OverlapBox(Vec2 center, Vec2 size, float angle, std::span<Collider2D*> results,
                          int layerMask = DefaultRaycastLayers, QueryOptions options = {});
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  int layerMask = DefaultRaycastLayers, QueryOptions options = {});

    // Nearest point of the collider's shape to `point` (the point itself when inside).
    static Vec2 ClosestPoint(Vec2 point, const Collider2D& collider);
};

// Switches a layer pair for as long as it lives and restores the previous state after, so a
// level that changes the matrix for its match cannot leave it changed.
class ScopedLayerCollision {
public:
    ScopedLayerCollision(int layer1, int layer2, bool ignore);
    ~ScopedLayerCollision();
    ScopedLayerCollision(const ScopedLayerCollision&) = delete;
    ScopedLayerCollision& operator=(const ScopedLayerCollision&) = delete;

private:
    int _a, _b;
    bool _previous;
};

} // namespace engine
