#pragma once
// Surface of a collider. Two touching surfaces combine: friction as the square root of the
// product, bounciness as the larger of the two.
namespace engine {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.f;
    constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

} // namespace engine
