#pragma once
// A path through points, open or closed, straight or Catmull-Rom (through every point).
// Points and tangents are taken at a fraction 0..1 of the path's arc length, from a length table
// built whenever the points change. A plain copyable value: a worker job takes its own copy and
// only reads it.
#include <vector>

#include "engine/base/Types.h"

namespace engine {

enum class SplineKind { Linear, CatmullRom };

class Spline {
public:
    Spline() = default;
    Spline(std::vector<Vec2> points, bool closed = false, SplineKind kind = SplineKind::CatmullRom);

    void SetPoints(std::vector<Vec2> points);
    void AddPoint(Vec2 p);
    void SetClosed(bool closed);
    void SetKind(SplineKind kind);
    // Samples per segment of the length table (Catmull-Rom only; at least 1).
    void SetResolution(int samplesPerSegment);

    const std::vector<Vec2>& points() const { return _points; }
    bool closed() const { return _closed; }
    SplineKind kind() const { return _kind; }
    int SegmentCount() const;

    float Length() const { return _length; }
    // Fractions outside [0, 1] are clamped on an open path and wrap on a closed one.
    Vec2 PointAt(float fraction) const;
    // Unit direction of travel; zero for a path without length.
    Vec2 TangentAt(float fraction) const;
    Vec2 PointAtDistance(float distance) const;
    Vec2 TangentAtDistance(float distance) const;
    // Fraction of the point on the path nearest to `p` (searched over the length table).
    float NearestFraction(Vec2 p) const;

private:
    void Rebuild();
    // Position and derivative on segment `seg` at local parameter u in [0, 1].
    Vec2 SegmentPoint(int seg, float u) const;
    Vec2 SegmentDerivative(int seg, float u) const;
    Vec2 ControlPoint(int index) const;
    // Segment and local parameter at arc distance d, already brought into [0, length].
    void Locate(float d, int& seg, float& u) const;
    float WrapDistance(float distance) const;

    std::vector<Vec2> _points;
    bool _closed = false;
    SplineKind _kind = SplineKind::CatmullRom;
    int _samples = 16;
    // Cumulative arc length at each table sample; sample i is at segment i / _samples, u = (i % _samples) / _samples.
    std::vector<float> _table;
    float _length = 0;
};

} // namespace engine
