#include "engine/base/Affine2D.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

float Affine2D::Scale() const { return std::sqrt(std::fabs(Determinant())); }

Affine2D Affine2D::Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return Identity();
    const float id = 1.f / det;
    Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::Rotation(float degrees) {
    const float s = std::sin(degrees * kDegToRad), co = std::cos(degrees * kDegToRad);
    return {co, s, -s, co, 0, 0};
}

Affine2D Affine2D::WorldToPixels(Rect world, int width, int height) {
    const float sx = world.width != 0 ? width / world.width : 1.f;
    const float sy = world.height != 0 ? height / world.height : 1.f;
    return {sx, 0, 0, -sy, -world.x * sx, world.yMax() * sy};
}

Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    if (degrees == 0) {
        // Most transforms do not turn: sin(+-0) is +-0 and cos(0) is 1 exactly, so the products
        // below are those of the general form, signed zeros included, without the sine.
        const float sn = degrees * kDegToRad;
        return {s.x, sn * s.x, -sn * s.y, s.y, t.x, t.y};
    }
    const float co = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    return {co * s.x, sn * s.x, -sn * s.y, co * s.y, t.x, t.y};
}

} // namespace engine
