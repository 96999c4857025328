/*
 * Picks random wall cells for a map. Generate goes through the shuffled candidates; for those the
 * draw lets through, CountChainBlocks gathers the group the wall would join and IsTrueForm judges
 * its shape before the wall is placed. No state is kept between calls, so place must make occupied
 * answer true for the new cell at once.
 */
#include "games/arena/bombers/Labyrinth.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>

#include "core/utils/ListExtension.h"

namespace Quorrel::Frolix::Games::Bomber::Labyrinth {

namespace {
// Left, up, right, down: the level's step order, before each shuffle.
constexpr std::array<Cell, 4> Steps = {Cell{-1, 0}, Cell{0, 1}, Cell{1, 0}, Cell{0, -1}};

bool CellLess(Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
} // namespace

// A 5 by 5 grid gives (1,2), (2,1), (2,3) and (3,2).
std::vector<Cell> Candidates(int width, int height) {
    std::vector<Cell> out;
    for (int x = 1; x <= width - 2; ++x)
        for (int y = 1; y <= height - 2; ++y)
            if ((x + y) % 2 == 1) out.push_back({x, y});
    return out;
}

int CountChainBlocks(int width, int height, const Occupied& occupied, Cell candidate, std::vector<Cell>& chain) {
    chain = {candidate};
    std::deque<Cell> queue{candidate};
    std::set<Cell, decltype(&CellLess)> visited(&CellLess);
    while (!queue.empty()) {
        const Cell cell = queue.front();
        queue.pop_front();
        // A cell counts as visited when it is taken from the queue, not when it is added, so it
        // can wait there twice. If candidate A touches walls B and C, which both touch D, the
        // chain is A, B, C, D, D and the count 4.
        if (!visited.insert(cell).second) continue;
        auto steps = Steps;
        General::Common::ListExtension::Shuffle(steps);
        for (const Cell d : steps) {
            const Cell next{cell.x + d.x, cell.y + d.y};
            if (next.x < 0 || next.y < 0 || next.x >= width || next.y >= height) continue;
            if (visited.count(next) || !occupied(next)) continue;
            chain.push_back(next);
            queue.push_back(next);
        }
    }
    return int(visited.size());
}

// Counts run over the whole chain. Cells (2,1), (2,2), (2,3) pass with x = 2 three times; (2,1),
// (2,2) alone fail with x = 2 twice.
bool IsTrueForm(const std::vector<Cell>& chain) {
    std::map<int, int> xs, ys;
    for (const Cell c : chain) {
        ++xs[c.x];
        ++ys[c.y];
    }
    const auto bad = [](const std::map<int, int>& counts) {
        return std::any_of(counts.begin(), counts.end(), [](const auto& e) { return e.second == 2 || e.second > 3; });
    };
    return !bad(xs) && !bad(ys);
}

std::vector<Cell> Generate(int width, int height, float randomBlocks, int chainLimit, const Occupied& occupied,
                           const std::function<float()>& draw, const std::function<void(Cell)>& place) {
    auto candidates = Candidates(width, height);
    General::Common::ListExtension::Shuffle(candidates);
    std::vector<Cell> walls;
    std::vector<Cell> chain;
    for (const Cell c : candidates) {
        if (draw() > randomBlocks) continue;
        const int count = CountChainBlocks(width, height, occupied, c, chain);
        // The chain is filled by the count call above, so the form test must follow it.
        if (count + 1 > chainLimit || !IsTrueForm(chain)) continue;
        place(c);
        walls.push_back(c);
    }
    return walls;
}

} // namespace Quorrel::Frolix::Games::Bomber::Labyrinth
