#pragma once
// The parts of the keyboard snake: a part remembers the poses it has passed until the part
// behind it has taken them, grows to its full size, and keeps its shadow under it.
#include <deque>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Snake {

class SnakePart : public engine::Behaviour {
public:
    // A pose the part passed.
    struct Marker {
        engine::Vec2 Position;
        float Rotation = 0;  // degrees
    };

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::Transform> body;
    float scaleSpeed = 1;    // growth of the uniform scale per second
    float maxScale = 1;
    float initialScale = 0.3f;  // a new part's scale, of maxScale
    float scaleOffset = 0.3f;   // how far a growing tail is pushed ahead
    engine::Ref<engine::Transform> shadowTransform;
    engine::Vec2 shadowOffset{};

    engine::Rigidbody2D* RigidBody2D() const { return rigidBody2D.Get(); }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    Marker Pose() const;
    void MoveTo(const Marker& pose);
    // The part's forward direction: its up axis.
    engine::Vec2 Up() const;
    float Scale() const { return transform().localScale().x; }
    void SetScale(float scale) { transform().SetLocalScale({scale, scale, scale}); }

    std::deque<Marker>& Markers() { return _markers; }
    const std::deque<Marker>& Markers() const { return _markers; }
    void PlaceShadow();

private:
    std::deque<Marker> _markers;
};

class SnakeHead : public SnakePart {};

class SnakeBody : public SnakePart {
public:
    // Designer-set.
    engine::Ref<engine::SpriteRenderer> bodySpriteRenderer;
    engine::Ref<engine::SpriteRenderer> shadowSpriteRenderer;

    // A new part, `index` places in the snake: later parts draw below earlier ones.
    void Init(int index);
};

} // namespace Quorrel::Frolix::Games::Snake
