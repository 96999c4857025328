#pragma once
// 2D affine transform shared by transforms, the canvas and physics.
#include "engine/base/Types.h"

namespace engine {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // The length one unit of this space gets on the target (mean of the two axes).
    float Scale() const;
    Affine2D Inverse() const;
    // (this * o).Apply(p) == this->Apply(o.Apply(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr bool operator==(const Affine2D&) const = default;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotation(float degrees);
    // Maps a world rectangle (y up) onto a target of width x height pixels (y down).
    static Affine2D WorldToPixels(Rect world, int width, int height);
    // Translate * Rotate(z degrees) * Scale: the local matrix of a transform.
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s);
};

} // namespace engine
