/*
 * Picks a wall for a computer seat by reading the board and never changing it. ChooseWall mixes
 * random, box-closing, safe and least-costly walls according to difficulty, and each of these
 * returns nothing when it has no candidate, so the next can be tried. The least-costly choice
 * plays chains of closings out on a scratch copy. All chance comes from the caller's generator, so
 * the order of the draws affects the result.
 */
#include "games/table/squares/SquaresBot.h"

#include <vector>

#include "engine/base/Log.h"

namespace Quorrel::Frolix::Games::Squares::SquaresBot {

namespace {

// MinimalWall accepts only boxes whose step count is below this.
constexpr int kStepBound = 100;

std::vector<Tile> FreeBoxesWithOpenSide(const SquaresBoard& board) {
    std::vector<Tile> out;
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c)
            if (board.At(r, c).owner == board.NoOwner() && board.At(r, c).around < 4)
                out.push_back({r, c});
    return out;
}

// The box must have an undrawn side, or there is nothing to index. Callers ensure this by picking
// boxes with fewer than four walls.
Wall RandomOpenSide(const SquaresBoard& board, Tile box, engine::XorShift32& rng) {
    const std::vector<Side> open = board.OpenSides(box);
    return SquaresBoard::WallAt(box, open[std::size_t(rng.Range(0, int(open.size())))]);
}

// Scratch copy of the counts and walls: 0 no wall, 1 not drawn, 2 drawn.
struct Scratch {
    int rows;
    int columns;
    std::vector<int> around;
    std::vector<int> left;
    std::vector<int> top;

    explicit Scratch(const SquaresBoard& b) : rows(b.Rows()), columns(b.Columns()) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                around.push_back(b.At(r, c).around);
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const Wall l{r, c, true}, t{r, c, false};
                left.push_back(b.Exists(l) ? (b.IsDrawn(l) ? 2 : 1) : 0);
                top.push_back(b.Exists(t) ? (b.IsDrawn(t) ? 2 : 1) : 0);
            }
    }
    int& WallValue(Wall w) { return (w.isVertical ? left : top)[std::size_t(w.row * (columns + 1) + w.column)]; }
    // The board passed in only supplies the neighbouring boxes; the changes stay in the scratch
    // copy. The wall must still be undrawn, or its boxes would be counted twice.
    void DrawWall(const SquaresBoard& b, Wall w) {
        WallValue(w) = 2;
        for (const Tile t : b.BoxesOf(w))
            ++around[std::size_t(t.row * columns + t.column)];
    }
    // Sides of the box whose wall is not drawn.
    std::vector<Wall> Undrawn(Tile box) {
        std::vector<Wall> out;
        for (const Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
            const Wall w = SquaresBoard::WallAt(box, s);
            if (WallValue(w) != 2)
                out.push_back(w);
        }
        return out;
    }
};

} // namespace

std::optional<Wall> RandomWall(const SquaresBoard& board, engine::XorShift32& rng) {
    const std::vector<Tile> boxes = FreeBoxesWithOpenSide(board);
    if (boxes.empty())
        return std::nullopt;
    return RandomOpenSide(board, boxes[std::size_t(rng.Range(0, int(boxes.size())))], rng);
}

std::optional<Wall> WinningWall(const SquaresBoard& board, engine::XorShift32& rng) {
    std::vector<Tile> boxes;
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c)
            if (board.At(r, c).around == 3)
                boxes.push_back({r, c});
    if (boxes.empty())
        return std::nullopt;
    return RandomOpenSide(board, boxes[std::size_t(rng.Range(0, int(boxes.size())))], rng);
}

std::optional<Wall> SafeWall(const SquaresBoard& board, engine::XorShift32& rng) {
    const std::vector<Wall> safe = board.SafeWalls();
    if (safe.empty())
        return std::nullopt;
    return safe[std::size_t(rng.Range(0, int(safe.size())))];
}

// Take two boxes side by side with only their tops and bottoms drawn. Opening the first at its
// outer side is step 1, the shared wall closes it and gives the second three walls at step 2, and
// the last side closes that one at step 3.
int GetMinimalStep(const SquaresBoard& board, Tile box, engine::XorShift32& rng) {
    Scratch s(board);
    std::vector<Wall> open = s.Undrawn(box);
    if (open.empty())
        return 0;
    s.DrawWall(board, open[std::size_t(rng.Range(0, int(open.size())))]);
    int steps = 1;
    for (;;) {
        // Searched anew after each wall, since closing one box can give its neighbour a third
        // wall. Each pass draws one more wall, so the loop must end.
        std::vector<Tile> threes;
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.columns; ++c)
                if (s.around[std::size_t(r * s.columns + c)] == 3)
                    threes.push_back({r, c});
        if (threes.empty())
            return steps;
        const Tile t = threes[std::size_t(rng.Range(0, int(threes.size())))];
        // A box with three walls has exactly one undrawn side, so this draw has a single outcome.
        open = s.Undrawn(t);
        s.DrawWall(board, open[std::size_t(rng.Range(0, int(open.size())))]);
        ++steps;
    }
}

std::optional<Wall> MinimalWall(const SquaresBoard& board, engine::XorShift32& rng) {
    std::optional<Tile> best;
    int fewest = kStepBound;
    for (const Tile t : FreeBoxesWithOpenSide(board)) {
        const int steps = GetMinimalStep(board, t, rng);
        // Strictly fewer, so the first box in row order wins a tie.
        if (steps < fewest) {
            fewest = steps;
            best = t;
        }
    }
    if (!best)
        return std::nullopt;
    return RandomOpenSide(board, *best, rng);
}

std::optional<Wall> ChooseWall(const SquaresBoard& board, int difficulty, engine::XorShift32& rng) {
    // Drawn before difficulty is looked at: it detects a board with no free box and serves as the
    // fallback at the end.
    std::optional<Wall> wall = RandomWall(board, rng);
    if (!wall) {
        engine::Log::Error("Random wall failed!");
        engine::Log::Error("Logic wall is nulled!");
        return std::nullopt;
    }
    auto easy = [&]() -> std::optional<Wall> {
        // Range excludes its upper end, as the indexing above relies on, so 0 to 4 is half of the
        // ten values.
        if (rng.Range(0, 10) <= 4)
            return RandomWall(board, rng);
        if (auto w = MinimalWall(board, rng))
            return w;
        return RandomWall(board, rng);
    };
    std::optional<Wall> chosen;
    switch (difficulty) {
    case 1:
        chosen = easy();
        break;
    case 2:
        // Half the time a box that could be closed is not looked for on purpose, though a later
        // choice may still close it.
        if (rng.Range(0, 10) >= 5)
            chosen = WinningWall(board, rng);
        if (!chosen)
            chosen = SafeWall(board, rng);
        if (!chosen)
            chosen = easy();
        break;
    case 3:
        // Closing a box comes first, then a wall that gives nothing away, and only then the
        // shortest chain.
        chosen = WinningWall(board, rng);
        if (!chosen)
            chosen = SafeWall(board, rng);
        if (!chosen)
            chosen = MinimalWall(board, rng);
        break;
    default:
        break;
    }
    // The early random wall is used for a difficulty outside 1 to 3, or when difficulty 3 finds no
    // candidate.
    return chosen ? chosen : wall;
}

} // namespace Quorrel::Frolix::Games::Squares::SquaresBot
