/*
 * Maps distances along a path to points and directions through a table of cumulative chord
 * lengths. Each setter ends in Rebuild, because the table and _length depend on the points, the
 * closed flag, the kind and the resolution. A query goes through WrapDistance, then Locate, which
 * turns the distance into a segment and local parameter, and then the segment formulas.
 * NearestFraction goes the other way, from a position to a share of the length.
 */
#include "engine/math/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Spline::Spline(std::vector<Vec2> points, bool closed, SplineKind kind)
    : _points(std::move(points)), _closed(closed), _kind(kind) {
    Rebuild();
}

void Spline::SetPoints(std::vector<Vec2> points) { _points = std::move(points); Rebuild(); }
void Spline::AddPoint(Vec2 p) { _points.push_back(p); Rebuild(); }
void Spline::SetClosed(bool closed) { _closed = closed; Rebuild(); }
void Spline::SetKind(SplineKind kind) { _kind = kind; Rebuild(); }
// At least one sample is required, since the count is used as a divisor in Rebuild and Locate.
void Spline::SetResolution(int samplesPerSegment) { _samples = std::max(1, samplesPerSegment); Rebuild(); }

int Spline::SegmentCount() const {
    int n = int(_points.size());
    if (n < 2) return 0;
    // Closing adds a segment from the last point to the first: four points make four segments
    // closed and three open.
    return _closed ? n : n - 1;
}

Vec2 Spline::ControlPoint(int index) const {
    int n = int(_points.size());
    // % keeps the sign of the index, hence the second step: with n = 4, index -1 becomes (-1 + 4)
    // % 4 = 3.
    if (_closed) return _points[std::size_t(((index % n) + n) % n)];
    // Open ends are extended by mirroring the neighbour, so the curve leaves the end point
    // heading at its neighbour.
    if (index < 0) return _points[0] * 2.f - _points[1];
    // Mirroring reads two points, which holds because segments exist only from two points on.
    // Ending in (2, 0), (3, 1), the extra point is (4, 2).
    if (index >= n) return _points[std::size_t(n - 1)] * 2.f - _points[std::size_t(n - 2)];
    return _points[std::size_t(index)];
}

Vec2 Spline::SegmentPoint(int seg, float u) const {
    Vec2 p1 = ControlPoint(seg), p2 = ControlPoint(seg + 1);
    if (_kind == SplineKind::Linear) return Vec2::Lerp(p1, p2, u);
    Vec2 p0 = ControlPoint(seg - 1), p3 = ControlPoint(seg + 2);
    float u2 = u * u, u3 = u2 * u;
    // The outer points p0 and p3 only shape the bend: the sum reduces to p1 at u = 0 and to p2 at
    // u = 1.
    return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) * 0.5f;
}

Vec2 Spline::SegmentDerivative(int seg, float u) const {
    Vec2 p1 = ControlPoint(seg), p2 = ControlPoint(seg + 1);
    if (_kind == SplineKind::Linear) return p2 - p1;
    Vec2 p0 = ControlPoint(seg - 1), p3 = ControlPoint(seg + 2);
    // This is the rate per u, not per unit of distance, so its length varies along the path;
    // TangentAtDistance normalises it.
    return ((p2 - p0) + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * (2.f * u) + (p1 * 3.f - p0 - p2 * 3.f + p3) * (3.f * u * u)) * 0.5f;
}

void Spline::Rebuild() {
    _table.clear();
    _length = 0;
    int segs = SegmentCount();
    // With fewer than two points the table stays empty and the length 0, which the queries test
    // before they use Locate.
    if (segs == 0) return;
    // Distance grows evenly with u on a straight segment, so its two ends are enough.
    int per = _kind == SplineKind::Linear ? 1 : _samples;
    _table.reserve(std::size_t(segs * per + 1));
    _table.push_back(0);
    // Lengths summed in double so that long paths keep their precision.
    double total = 0;
    for (int s = 0; s < segs; ++s) {
        Vec2 prev = SegmentPoint(s, 0);
        for (int i = 1; i <= per; ++i) {
            Vec2 p = SegmentPoint(s, float(i) / float(per));
            // Chords are summed, so a curved path measures slightly short until the resolution is
            // raised.
            total += double(Vec2::Distance(prev, p));
            _table.push_back(float(total));
            prev = p;
        }
    }
    _length = float(total);
}

float Spline::WrapDistance(float distance) const {
    // Clamp would hand NaN on unchanged.
    if (std::isnan(distance)) return 0.f;
    if (_closed && _length > 0) {
        // The end of a closed path is its start.
        return MathUtil::Repeat(distance, _length);
    }
    return MathUtil::Clamp(distance, 0.f, _length);
}

void Spline::Locate(float d, int& seg, float& u) const {
    int per = _kind == SplineKind::Linear ? 1 : _samples;
    int last = int(_table.size()) - 1;
    // First table entry at or beyond d.
    auto it = std::lower_bound(_table.begin(), _table.end(), d);
    int i = int(it - _table.begin());
    if (i <= 0) { seg = 0; u = 0; return; }
    if (i > last) i = last;
    float d0 = _table[std::size_t(i - 1)], d1 = _table[std::size_t(i)];
    // Coinciding points give equal table entries; the test avoids 0 / 0.
    float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.f;
    float sample = float(i - 1) + MathUtil::Clamp01(f);
    // With 16 samples per segment, a distance halfway between entries 20 and 21 gives sample 20.5,
    // so segment 1 and u = 4.5 / 16 = 0.28125. At the very end of three segments, 48 / 16 would
    // name segment 3; the limit gives segment 2 with u = 1.
    seg = std::min(int(sample) / per, SegmentCount() - 1);
    u = MathUtil::Clamp01((sample - float(seg * per)) / float(per));
}

Vec2 Spline::PointAtDistance(float distance) const {
    if (_points.empty()) return {};
    if (_points.size() == 1) return _points[0];
    int seg;
    float u;
    Locate(WrapDistance(distance), seg, u);
    return SegmentPoint(seg, u);
}

Vec2 Spline::TangentAtDistance(float distance) const {
    if (_points.size() < 2 || _length <= 0) return {};
    int seg;
    float u;
    Locate(WrapDistance(distance), seg, u);
    Vec2 t = SegmentDerivative(seg, u);
    if (t.SqrLength() < 1e-12f) {
        // A cusp: look a little further along.
        float eps = _length * 1e-4f;
        // At the ends of an open path one of the two distances is clamped, so the difference
        // becomes one-sided.
        t = PointAtDistance(distance + eps) - PointAtDistance(distance - eps);
    }
    return t.Normalized();
}

Vec2 Spline::PointAt(float fraction) const { return PointAtDistance(fraction * _length); }
Vec2 Spline::TangentAt(float fraction) const { return TangentAtDistance(fraction * _length); }

float Spline::NearestFraction(Vec2 p) const {
    if (_points.size() < 2 || _length <= 0) return 0.f;
    int per = _kind == SplineKind::Linear ? 1 : _samples;
    float best = INFINITY, bestD = 0;
    // Nearest point on each chord of the table; close enough at the table's resolution.
    for (std::size_t i = 1; i < _table.size(); ++i) {
        int sa = int(i - 1), sb = int(i);
        Vec2 a = SegmentPoint(sa / per, float(sa % per) / float(per));
        // The last table entry would name a segment past the end, so it is read as the last
        // segment at u = 1.
        Vec2 b = sb / per >= SegmentCount() ? SegmentPoint(SegmentCount() - 1, 1.f)
                                             : SegmentPoint(sb / per, float(sb % per) / float(per));
        Vec2 ab = b - a;
        float l2 = ab.SqrLength();
        // A chord without length is represented by its start point.
        float t = l2 > 0 ? MathUtil::Clamp01(Vec2::Dot(p - a, ab) / l2) : 0.f;
        float dist = (a + ab * t - p).SqrLength();
        // In a tie the strict comparison keeps the chord nearest the start of the path.
        if (dist < best) {
            best = dist;
            bestD = _table[i - 1] + (_table[i] - _table[i - 1]) * t;
        }
    }
    return bestD / _length;
}

} // namespace engine
