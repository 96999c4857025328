/*
 * Picks a bot's cell by fixed rules on the board as it stands, without playing a move ahead.
 * ChooseCell sends a seat's opening to FirstChipTile; later it tries the rules for the difficulty
 * in order, then CheckMinChip, and falls back on a random cell of its own. The rules compare
 * strictly, so on a tie the first cell in row-major order wins.
 */
#include "games/table/collapse/CollapseBot.h"

#include <cstdlib>

namespace Quorrel::Frolix::Games::Collapse::CollapseBot {

namespace {

// Counted in steps along rows and columns: with a chip at (3, 3), the cell (3, 5) is too near at
// 2, while (1, 1) is far enough at 4.
constexpr int kFirstChipDistance = 3;

bool IsOpponent(const CollapseBoard& board, int seat, Tile t) {
    const int owner = board.At(t.row, t.column).owner;
    return owner != board.NoOwner() && owner != seat;
}

struct Opponents {
    int count = 0;
    int dots = 0;
    bool hasScore = false; // some opponent neighbour has the asked dots
};

// Passing -1 as askedScore matches no cell, for callers that need just the count and the sum.
Opponents OpponentsNear(const CollapseBoard& board, int seat, Tile t, int askedScore) {
    Opponents o;
    for (const Tile n : board.GetNearTiles(t.row, t.column)) {
        if (!IsOpponent(board, seat, n))
            continue;
        const int dots = board.At(n.row, n.column).score;
        ++o.count;
        o.dots += dots;
        o.hasScore = o.hasScore || dots == askedScore;
    }
    return o;
}

} // namespace

// Prefers free cells off the rim and away from chips already placed. If none is left, any free
// cell will do, and a full board gives no answer.
std::optional<Tile> FirstChipTile(const CollapseBoard& board, engine::XorShift32& rng) {
    std::vector<Tile> free;
    std::vector<Tile> owned;
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c)
            (board.At(r, c).owner == board.NoOwner() ? free : owned).push_back({r, c});
    std::vector<Tile> candidates;
    for (const Tile t : free) {
        if (t.row == 0 || t.column == 0 || t.row == board.Rows() - 1 || t.column == board.Columns() - 1)
            continue;
        bool near = false;
        for (const Tile o : owned)
            near = near || std::abs(o.row - t.row) + std::abs(o.column - t.column) <= kFirstChipDistance;
        if (!near)
            candidates.push_back(t);
    }
    const std::vector<Tile>& from = candidates.empty() ? free : candidates;
    if (from.empty())
        return std::nullopt;
    return from[std::size_t(rng.Range(0, int(from.size())))];
}

// With 3 and 3 the tap bursts the bot's cell and lifts a neighbouring opponent from three dots to
// four, so the chain goes on from there. Among such cells the one facing the most opponent dots
// wins.
std::optional<Tile> CheckNearChipWithOwnScore(const CollapseBoard& board, int seat, const std::vector<Tile>& own,
                                              int ownScore, int opponentScore) {
    std::optional<Tile> best;
    int most = -1;
    for (const Tile t : own) {
        if (board.At(t.row, t.column).score != ownScore)
            continue;
        const Opponents o = OpponentsNear(board, seat, t, opponentScore);
        if (o.hasScore && o.dots > most) {
            most = o.dots;
            best = t;
        }
    }
    return best;
}

std::optional<Tile> CheckNearChipWithOwnScore(const CollapseBoard& board, int seat, const std::vector<Tile>& own,
                                              int ownScore) {
    std::optional<Tile> best;
    int most = -1;
    for (const Tile t : own) {
        if (board.At(t.row, t.column).score != ownScore)
            continue;
        const Opponents o = OpponentsNear(board, seat, t, -1);
        // Two opponent neighbours are the minimum: dots of 1 and 2 give a sum of 3 and beat 1 and
        // 1, while a single neighbour with 3 is passed over.
        if (o.count >= 2 && o.dots > most) {
            most = o.dots;
            best = t;
        }
    }
    return best;
}

// Builds up the weakest cell without a burst. Cells at three dots or with more than two opponent
// neighbours are left out, so there may be no answer even when the seat owns cells.
std::optional<Tile> CheckMinChip(const CollapseBoard& board, int seat, const std::vector<Tile>& own) {
    std::optional<Tile> best;
    int fewest = CollapseBoard::kBurst;
    for (const Tile t : own) {
        const int dots = board.At(t.row, t.column).score;
        if (dots >= 3 || OpponentsNear(board, seat, t, -1).count > 2)
            continue;
        if (dots < fewest) {
            fewest = dots;
            best = t;
        }
    }
    return best;
}

std::optional<Tile> ChooseCell(const CollapseBoard& board, int seat, int difficulty, engine::XorShift32& rng) {
    if (!board.Seat(seat).started)
        return FirstChipTile(board, rng);
    const std::vector<Tile> own = board.PlayerTiles(seat);
    if (own.empty())
        return std::nullopt;
    // Drawn before the rules run, so the generator is asked once here whether or not the result is
    // used.
    const Tile random = own[std::size_t(rng.Range(0, int(own.size())))];
    std::optional<Tile> found;
    // Difficulties other than 2 and 3 go straight to CheckMinChip.
    if (difficulty == 3) {
        found = CheckNearChipWithOwnScore(board, seat, own, 3, 3);
        if (!found)
            found = CheckNearChipWithOwnScore(board, seat, own, 3);
        if (!found)
            found = CheckNearChipWithOwnScore(board, seat, own, 1, 3);
    } else if (difficulty == 2) {
        found = CheckNearChipWithOwnScore(board, seat, own, 3);
    }
    if (!found)
        found = CheckMinChip(board, seat, own);
    return found ? *found : random;
}

} // namespace Quorrel::Frolix::Games::Collapse::CollapseBot
