#pragma once
// One block of Stacks: the base, a moving block, a placed storey or a falling piece. Its mesh,
// collider and outline are the rectangle it was made with; a falling one is simulated and leaves
// play at the floor below the view.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "games/table/stacks/StacksTower.h"

namespace Quorrel::Frolix::Games::Stacks {

class Block : public engine::Behaviour {
public:
    static constexpr const char* FloorTag = "Finish";

    // Designer-set.
    engine::Ref<engine::Transform> form;  // the transform that is placed
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::PolygonCollider2D> polygonCollider;
    engine::Ref<engine::LineRenderer> lineRenderer;

    // Its rectangle in world coordinates when it was made.
    Bounds2D Bounds;

    // A falling block that reaches the floor cries when it still falls fast; every block that
    // reaches the floor leaves play.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Quorrel::Frolix::Games::Stacks
