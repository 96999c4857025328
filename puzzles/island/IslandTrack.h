#pragma once
// The Island's track as plain data: numbered points of five kinds, the legs a roll walks from a
// position (a Continue point sends the walker on to its target, a Repeat point walks the same
// roll again), the check of the authored track, and the keys of the final standing.
#include <string>
#include <vector>

namespace Quorrel::Frolix::Puzzles::Island {

enum class PointType : int { Finish = 0, Simple = 1, Continue = 2, Stop = 3, Repeat = 4 };

struct TrackPoint {
    int number = 0;
    PointType type = PointType::Simple;
    int continueNumber = -1;
};

struct Leg {
    int from = 0;      // the position the leg leaves (0: the start area)
    int to = 0;        // the point it ends on
    PointType type = PointType::Simple;  // the kind of that point
};

class IslandTrack {
public:
    IslandTrack() = default;
    explicit IslandTrack(std::vector<TrackPoint> points) : _points(std::move(points)) {}

    int Count() const { return int(_points.size()); }
    // The point of this number; null for none.
    const TrackPoint* Find(int number) const;
    // Every leg of one turn: the roll, then what each point it ends on asks for, until a point
    // that ends the turn. A walk is cut after Count() + 6 legs whatever the data, so a bad track
    // never walks for ever.
    std::vector<Leg> Walk(int position, int roll) const;
    // What is wrong with the track: numbers 1..N without gaps or repeats, N a Finish, Continue
    // targets within 1..N and not the point itself, and no roll of 1-6 from any position that
    // walks in a circle. Empty when it is sound.
    std::vector<std::string> Problems() const;

private:
    std::vector<TrackPoint> _points;
};

} // namespace Quorrel::Frolix::Puzzles::Island
