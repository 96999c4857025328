/*
 * Reads and writes a snake part's pose, through its rigid body where it has one and its transform
 * otherwise, and derives its direction and shadow position from that state.
 */
#include "games/steering/snake/SnakePart.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Snake {

SnakePart::Marker SnakePart::Pose() const {
    if (auto* rb = rigidBody2D.Get()) return {rb->position(), rb->rotation()};
    return {transform().position().xy(), transform().localEulerAngles().z};
}

void SnakePart::MoveTo(const Marker& pose) {
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(pose.Position);
        rb->SetRotation(pose.Rotation);
    }
    transform().SetPosition({pose.Position.x, pose.Position.y, transform().position().z});
    transform().SetRotationZ(pose.Rotation);
}

engine::Vec2 SnakePart::Up() const {
    const float radians = Pose().Rotation * std::numbers::pi_v<float> / 180;
    // Rotation 0 gives (0, 1) and 90 degrees gives (-1, 0): counter-clockwise from up.
    return {-std::sin(radians), std::cos(radians)};
}

void SnakePart::PlaceShadow() {
    auto* shadow = shadowTransform.Get();
    if (!shadow) return;
    const auto at = Body()->position();
    const float scale = Scale();
    shadow->SetPosition({at.x + shadowOffset.x * scale, at.y + shadowOffset.y * scale, shadow->position().z});
}

void SnakeBody::Init(int index) {
    gameObject().SetActive(true);
    // Two orders per part: index 3 draws at -6 with its shadow at -7, still above the next body at
    // -8.
    if (auto* sprite = bodySpriteRenderer.Get()) sprite->sortingOrder = -2 * index;
    if (auto* sprite = shadowSpriteRenderer.Get()) sprite->sortingOrder = -2 * index - 1;
    SetScale(initialScale * maxScale);
}

} // namespace Quorrel::Frolix::Games::Snake
