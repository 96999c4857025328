#pragma once
// A dart: loaded at its thrower, launched upward once, and judged by its first collision. On the
// trunk ("Finish") it sticks and turns with it, and stays there as an obstacle; on anything else
// (a stuck dart, the wall) it fails, shrinks, shakes and is drawn behind.
#include "core/Players.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Darts {

using General::Enums::Players;

class Dart : public engine::Behaviour {
public:
    // Designer-set.
    Players player = Players::Blue;  // the thrower's colour
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::PolygonCollider2D> polygonCollider;
    engine::Ref<engine::SpriteRenderer> sprite;
    float shootForce = 1500;

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Rigidbody2D* Rigidbody() const { return rigidBody.Get(); }
    bool Launched() const { return _launched; }
    bool Passed() const { return _passed; }
    // Stuck in the trunk (else it failed, once passed).
    bool Stuck() const { return _stuck; }

    // A force along the dart's up direction, once.
    void Launch();
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    // The judgement of the first collision with that collider.
    void Pass(engine::Collider2D& other);

private:
    bool _launched = false;
    bool _passed = false;
    bool _stuck = false;
};

} // namespace Quorrel::Frolix::Games::Darts
