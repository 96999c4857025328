#pragma once
// An axis-aligned 2D box by centre and half-size, and the world rectangle and size range the
// camera rigs keep to.
#include <cstddef>
#include <string>

#include "engine/base/Types.h"

namespace Quorrel::Framework {

struct Bounds2D {
    engine::Vec2 m_Center{};
    engine::Vec2 m_Extents{};

    Bounds2D() = default;
    // From a centre and a full size.
    Bounds2D(engine::Vec2 center, engine::Vec2 size) : m_Center(center), m_Extents(size * 0.5f) {}

    engine::Vec2 center() const { return m_Center; }
    engine::Vec2 extents() const { return m_Extents; }
    engine::Vec2 size() const { return m_Extents * 2.0f; }
    engine::Vec2 min() const { return m_Center - m_Extents; }
    engine::Vec2 max() const { return m_Center + m_Extents; }

    void SetMinMax(engine::Vec2 min, engine::Vec2 max);
    void Encapsulate(engine::Vec2 point);
    void Encapsulate(const Bounds2D& bounds);
    // Each coordinate clamped into the box.
    engine::Vec2 ClosestPoint(engine::Vec2 point) const;

    bool operator==(const Bounds2D& o) const;
    std::size_t Hash() const;
    // "Center: (x, y), Extents: (x, y)".
    std::string ToString() const;
};

// A world rectangle.
struct Limit {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// Bounds of an orthographic size.
struct MinMax {
    float min = 0, max = 0;
};

} // namespace Quorrel::Framework
