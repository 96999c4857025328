#pragma once
// A frog's shot ball: held in its frog's holder (kinematic, collider off) until fired, then a free
// body with a trigger circle that returns to the frog at its first contact. A chain ball it meets
// takes it into that chain; anything else bursts it.
#include <functional>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Zuma {

using General::Enums::Players;
class ZumaLines;

class ZumaBall : public engine::Behaviour {
public:
    // Out of Random(0, 100), a draw above this voices a hit on another chain or a frog.
    static constexpr int VoiceAbove = 50;

    // Designer-set.
    Players player = Players::Blue;
    engine::Ref<ZumaLines> zumaLines;
    engine::Ref<engine::Transform> parent;  // the frog's ball holder
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Transform> shadow;
    engine::Vec3 shadowOffset{};

    // Sits in its frog: kinematic and held by the holder.
    bool IsReady() const;
    engine::Collider2D* Collider2D() const { return circleCollider2D.Get(); }
    int ColorIndex() const { return _colorIndex; }

    void Fire(engine::Vec2 velocity, std::function<void()> destroy);
    void SetColor(int colorIndex);
    // Back into the holder, still and without a collider.
    void ReturnToFrog();

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    int _colorIndex = 0;
    std::function<void()> _destroy;
};

} // namespace Quorrel::Frolix::Games::Zuma
