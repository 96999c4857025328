#pragma once
// The trail edges of Cosmos: the trails kill through their particles' own trigger test, which the
// bots' rays cannot see, so in a game with bots line colliders are laid along every trail and
// rebuilt every few frames. Consecutive dots far apart (a trail cut by the wrap) are not joined.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorrel::Frolix::Games::Cosmos {

class Ufo;

class CosmoController : public engine::Behaviour {
public:
    static constexpr int DefaultRefreshCounter = 10;
    static constexpr int DefaultEscapeCounter = 2;

    // Designer-set.
    engine::Ref<engine::Transform> parentBody;  // at the world origin, unrotated, unscaled
    int startCount = 2;                         // edge objects made per UFO at the set-up
    int refreshCounter = DefaultRefreshCounter; // frames between two rebuilds; positive
    int escapeCounter = DefaultEscapeCounter;   // step between the dots taken as points; positive
    float nextEdgeDistance = 1.5f;              // points further apart are not joined

    bool Initialized() const { return _initialized; }
    const std::vector<engine::Ref<engine::EdgeCollider2D>>& EdgeColliders() const { return _edgeColliders; }

    void Initialize(std::vector<engine::Ref<Ufo>> ufos);
    void OnUpdate(float dt);
    void GeneratePool();
    void ClearEdges();
    void PrepareEdges();
    void ApplyPointsToCollider(int edgeColliderIndex, std::vector<engine::Vec2> points);
    engine::EdgeCollider2D* CreateEdgeCollider2D();

    // The point chains of one trail's live dots: newest first, every `escapeCounter`-th dot and
    // the last, cut where two points lie further apart than `nextEdgeDistance`; chains of one
    // point are dropped.
    static std::vector<std::vector<engine::Vec2>> EdgeChains(std::vector<engine::Particle> particles, int escapeCounter,
                                                             float nextEdgeDistance);

private:
    bool _initialized = false;
    std::vector<engine::Ref<Ufo>> _ufos;
    int _counter = 0;
    std::vector<engine::Ref<engine::EdgeCollider2D>> _edgeColliders;
};

} // namespace Quorrel::Frolix::Games::Cosmos
