/*
 * Works out on plain numbers where a roll leads, and checks that a track is fit for it. Walk turns
 * a position and a roll into legs, each starting where the last one ended. Problems tests
 * numbering and targets first, then follows the rolls 1 to 6 from the positions before the last
 * with the same stepping rules as Walk.
 */
#include "puzzles/island/IslandTrack.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Quorrel::Frolix::Puzzles::Island {

const TrackPoint* IslandTrack::Find(int number) const {
    for (const auto& p : _points)
        if (p.number == number) return &p;
    return nullptr;
}

std::vector<Leg> IslandTrack::Walk(int position, int roll) const {
    std::vector<Leg> legs;
    const int n = Count();
    int steps = roll;
    for (int guard = 0; guard < n + 6; ++guard) {
        // A roll past the end stops on the last point: 34 plus 5 gives 36 on a track of 36.
        const int target = std::clamp(position + steps, 0, n);
        const TrackPoint* q = Find(target);
        const PointType type = q ? q->type : PointType::Simple;
        legs.push_back({position, target, type});
        position = target;
        // Negative for a jump back: from 17 to 8 the next leg is -9 steps. A Repeat uses the die's
        // roll again, even after a jump.
        if (type == PointType::Continue) steps = q->continueNumber - target;
        else if (type == PointType::Repeat) steps = roll;
        else break;
    }
    return legs;
}

std::vector<std::string> IslandTrack::Problems() const {
    std::vector<std::string> out;
    const int n = Count();
    if (n == 0) return {"the track has no point"};
    std::set<int> numbers;
    for (const auto& p : _points)
        if (!numbers.insert(p.number).second) out.push_back("point " + std::to_string(p.number) + " appears twice");
    for (int i = 1; i <= n; ++i)
        if (!numbers.contains(i)) out.push_back("no point numbered " + std::to_string(i));
    if (const auto* last = Find(n); !last || last->type != PointType::Finish)
        out.push_back("the last point " + std::to_string(n) + " is not a Finish");
    for (const auto& p : _points) {
        if (p.type != PointType::Continue) continue;
        if (p.continueNumber < 1 || p.continueNumber > n)
            out.push_back("point " + std::to_string(p.number) + " goes on to " + std::to_string(p.continueNumber) +
                          ", outside 1.." + std::to_string(n));
        else if (p.continueNumber == p.number)
            out.push_back("point " + std::to_string(p.number) + " goes on to itself");
    }
    // The circle search relies on sound numbers and targets, so earlier problems are returned
    // alone.
    if (!out.empty()) return out;
    // A walk that comes back to a (point, leg length) it has been at goes round for ever.
    for (int from = 0; from < n; ++from)
        for (int roll = 1; roll <= 6; ++roll) {
            // With 5 sending to 9 and 9 back to 5, a roll of 5 from 0 visits (0, 5), (5, 4), (9,
            // -4) and then (5, 4) again, which is the circle.
            std::set<std::pair<int, int>> seen;
            int position = from, steps = roll;
            while (true) {
                if (!seen.insert({position, steps}).second) {
                    out.push_back("a roll of " + std::to_string(roll) + " from " + std::to_string(from) +
                                  " walks in a circle");
                    break;
                }
                const int target = std::clamp(position + steps, 0, n);
                const TrackPoint* q = Find(target);
                if (!q || (q->type != PointType::Continue && q->type != PointType::Repeat)) break;
                steps = q->type == PointType::Continue ? q->continueNumber - target : roll;
                position = target;
            }
            // One circle is enough to reject the track, so the search ends at the first.
            if (!out.empty()) return out;
        }
    return out;
}

} // namespace Quorrel::Frolix::Puzzles::Island
