/*
 * Stores a box as centre and half-size, so growing it means reading both corners, widening them
 * and converting back through SetMinMax.
 */
#include "core/camera/Bounds2D.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

namespace Quorrel::Framework {

void Bounds2D::SetMinMax(engine::Vec2 min, engine::Vec2 max) {
    // Corners (1, 2) and (5, 4) give extents (2, 1) and centre (3, 3). The extents must come
    // first, since the centre is built from them.
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

void Bounds2D::Encapsulate(engine::Vec2 point) {
    const engine::Vec2 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y)}, {std::max(hi.x, point.x), std::max(hi.y, point.y)});
}

void Bounds2D::Encapsulate(const Bounds2D& bounds) {
    Encapsulate(bounds.min());
    Encapsulate(bounds.max());
}

engine::Vec2 Bounds2D::ClosestPoint(engine::Vec2 point) const {
    const engine::Vec2 lo = min(), hi = max();
    // std::clamp requires lo <= hi, so the extents must not be negative here.
    return {std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y)};
}

bool Bounds2D::operator==(const Bounds2D& o) const {
    // Compares exactly, without tolerance: boxes that differ only by rounding are unequal.
    return m_Center.x == o.m_Center.x && m_Center.y == o.m_Center.y && m_Extents.x == o.m_Extents.x &&
           m_Extents.y == o.m_Extents.y;
}

std::size_t Bounds2D::Hash() const {
    const std::hash<float> h;
    return h(m_Center.x) ^ (h(m_Center.y) << 2) ^ (h(m_Extents.x) << 2) ^ (h(m_Extents.y) << 4);
}

std::string Bounds2D::ToString() const {
    return fmt::format("Center: ({:.2f}, {:.2f}), Extents: ({:.2f}, {:.2f})", m_Center.x, m_Center.y, m_Extents.x,
                       m_Extents.y);
}

} // namespace Quorrel::Framework
