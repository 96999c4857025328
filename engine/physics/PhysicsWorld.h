#pragma once
// Internal to engine/physics: the Box2D world behind the components. Nothing outside this folder
// includes this header; Box2D types stay here.
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics_detail {

// A collider's shape in its own local space (offset applied), before the object's transform.
struct Geometry {
    struct Circle { Vec2 center; float radius; };
    std::vector<Circle> circles;
    std::vector<std::vector<Vec2>> polygons;  // closed outlines, any winding, convex or not
    std::vector<std::vector<Vec2>> chains;    // open polylines
};

struct BodyState {
    b2Body* body = nullptr;
    Rigidbody2D* owner = nullptr;  // null: the static body of a collider without a Rigidbody2D
    std::vector<Collider2D*> colliders;
    unsigned long long id = 0;
    unsigned syncedVersion = 0;   // transform version after the last sync
    bool moved = false;           // teleported by the game since it joined the world
    Vec2 preStepVelocity;         // linear velocity the step started with
    Vec2 lastStepPosition;        // for bodies moved only by their transform
    int stepsToMeasure = 0;       // a collider's own body: steps whose start still sees its last move
    bool hasMove = false, hasRotate = false;
    Vec2 moveTarget;
    float rotateTarget = 0;
    b2Vec2 savedVelocity{0, 0};
    float savedAngular = 0;
    b2Vec2 frozenPosition{0, 0};
};

struct ColliderState {
    BodyState* body = nullptr;              // the body its fixtures are on
    std::unique_ptr<BodyState> ownBody;     // static body of a collider without a Rigidbody2D
    Rigidbody2D* attachedTo = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool needsBuild = true;
    bool registered = false;
    unsigned poseVersion = 0;
    Affine2D rel{};                         // collider space -> body space, as built
    int layer = 0;
    unsigned moverStamp = 0;                // the overlap pass that listed it among the movers
};

struct Access {
    static ColliderState& State(const Collider2D& c) { return *c._state; }
    static BodyState& State(const Rigidbody2D& r) { return *r._state; }
    static void SetPhysicsId(Collider2D& c, unsigned long long id) { c._physicsId = id; }
    static void Describe(const Collider2D& c, Geometry& g);
    static void ApplyMass(Rigidbody2D& r) { r.ApplyMass(); }
    static void PushPending(Rigidbody2D& r);
};

struct PairKey {
    unsigned long long a = 0, b = 0;  // a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PointRecord {
    Vec2 point, normal;  // normal from the first collider towards the second
    float separation = 0, normalImpulse = 0, tangentImpulse = 0;
};

struct PairRecord {
    Ref<Collider2D> first, second;  // first has the lower physics id
    bool trigger = false;
    bool entered = false;
    Vec2 velocityFirst, velocitySecond;
    std::vector<PointRecord> points;
};

class PhysicsWorld : public b2ContactFilter {
public:
    static PhysicsWorld& Get();

    b2World& world() { return *_world; }
    float stepTime() const;
    unsigned long long NextId() { return _nextId++; }

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddBody(Rigidbody2D& r);
    void RemoveBody(Rigidbody2D& r);
    void MarkAttachmentsDirty() { _attachDirty = true; }
    void MarkBuildPending() { _buildPending = true; }
    // A body was moved, retyped or refiltered behind the world's back: the next step must run.
    void MarkTouched() { _worldTouched = true; }
    // Something the overlap pass chooses its colliders by changed: fixtures, a body, its type, or a
    // body moved by the game for the first time.
    void MarkRolesChanged() { _rolesChanged = true; }
    void MarkMoved(BodyState& b) {
        if (!b.moved) _rolesChanged = true;
        b.moved = true;
    }
    void EnsureSynced(Collider2D& c);
    // Builds shapes and attachments still waiting, without looking at moved transforms.
    void SyncIfPending() {
        if (_buildPending || _attachDirty) Sync();
    }

    void Sync();
    void Step(float dt);
    void Reset();

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
    void Refilter(Collider2D& c);
    void RefilterAll();

    // Ends every reported contact of `c` now (exit callbacks when enabled).
    void EndContactsOf(const Collider2D& c);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& a, int mask) const;

    // Settings.
    Vec2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    bool callbacksOnDisable = true;
    bool autoSimulation = true;
    int velocityIterations = 8, positionIterations = 3;
    int layerMatrix[32];
    std::set<std::pair<unsigned long long, unsigned long long>> ignoredPairs;

    // In physics id order.
    const std::vector<Collider2D*>& colliders() const { return _colliders; }
    void DestroyFixtures(Collider2D& c);
    void WakeOverlapping(const b2AABB& box);
    static bool IsDynamic(const BodyState* b) { return b && b->body && b->body->GetType() == b2_dynamicBody; }

private:
    PhysicsWorld();
    void Build(Collider2D& c);
    Rigidbody2D* TargetBody(Collider2D& c) const;
    // Moves the body to its transform when that changed since the last sync.
    void SyncBody(BodyState& b, Transform& t, bool isStaticOwn) {
        if (t.version() != b.syncedVersion && b.body) MoveToTransform(b, t, isStaticOwn);
    }
    void MoveToTransform(BodyState& b, Transform& t, bool isStaticOwn);
    // The velocity each collider's own body starts the step with, from its moves since the last.
    void MeasureOwnBodies(float dt);
    void GatherContacts(std::map<PairKey, PairRecord>& out);
    void OverlapPass(std::map<PairKey, PairRecord>& out);
    void Dispatch(std::map<PairKey, PairRecord>& current);
    // The record of a touching pair, made on first sight (from a kept node) with the bodies'
    // velocities before the step.
    PairRecord& RecordPair(std::map<PairKey, PairRecord>& out, const PairKey& key, Collider2D* first,
                           Collider2D* second, bool trigger);
    // Empties `pairs` into the kept nodes, so a steady step allocates none.
    void Recycle(std::map<PairKey, PairRecord>& pairs);
    void Deliver(const PairRecord& r, int phase);
    // Whether Box2D's step could change anything: a body awake, or a move, build or refilter since.
    bool NeedsStep(float dt) const;

    std::unique_ptr<b2World> _world;
    // Sorted by physics id, so every pass runs in creation order.
    std::vector<Collider2D*> _colliders;
    std::vector<Rigidbody2D*> _bodies;
    // Colliders' own bodies moved lately: only their step-start velocity can change.
    std::vector<BodyState*> _movedOwnBodies;
    // The colliders the overlap pass starts from (in id order), chosen again after a role changed.
    std::vector<Collider2D*> _overlapColliders;
    bool _rolesChanged = true;
    // This pass's still triggers and the movers that may meet them; a mover is marked with the
    // pass's stamp so a still trigger's query knows it.
    std::vector<Collider2D*> _stillTriggers, _stillMovers;
    unsigned _overlapStamp = 0;
    std::map<PairKey, PairRecord> _active;
    std::map<PairKey, PairRecord> _current;  // the pairs of the step under way
    std::vector<std::map<PairKey, PairRecord>::node_type> _spare;
    std::vector<PairRecord> _exits;
    std::vector<PairKey> _enters, _stays;
    unsigned long long _nextId = 1;
    bool _attachDirty = false;
    // The body each object's colliders go to, found once per attachment pass: many colliders on one
    // object would otherwise each scan all its components.
    std::unordered_map<const GameObject*, Rigidbody2D*> _bodyOfObject;
    unsigned _layerChanges = ~0u;  // GameObject::LayerChanges() at the last layer check
    bool _buildPending = false;
    bool _stepping = false;
    bool _worldTouched = true;
    float _lastStepDt = 0;
};

// Shape helpers shared by the world and the queries.
b2Transform ToB2(const BodyState& b);
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
Collider2D* ColliderOf(const b2Fixture* f);
// A GJK proxy of the fixture's shape without Box2D's polygon skin.
void MakeProxy(const b2Fixture* f, b2DistanceProxy& proxy);
// Distance between two proxies (0 when they overlap).
float ProxyDistance(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb,
                    b2Vec2* pointOnB = nullptr);

} // namespace engine::physics_detail
