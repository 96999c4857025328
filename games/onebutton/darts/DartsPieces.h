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
    // The first physics step with a contact stops the dart; its contacts are judged once the
    // step is over, whatever order the engine reported them in (see Judge).
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void FixedUpdate() override { Judge(); }
    void Update() override { Judge(); }
    // The judgement of the first collision with that collider.
    void Pass(engine::Collider2D& other);

private:
    // A contact with anything but the trunk outweighs one with the trunk in the same step: the
    // dart struck what stands on the trunk's face.
    void Judge();

    engine::Ref<engine::Collider2D> _contact;  // the contact to judge, from the first step
    bool _launched = false;
    bool _passed = false;
    bool _stuck = false;
};

} // namespace Quorrel::Frolix::Games::Darts
