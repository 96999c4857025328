/*
 * Holds the rules of the game without any graphics: who may tap where, how a burst spreads, and
 * how seats are ranked. Tap changes the cells and the seat scores together and records each step
 * in a CollapseMove, using a queue for the cells that reached four dots. Scores are kept in step
 * with ownership during a chain, because PlayerLose relies on them to tell when a seat has lost
 * its last cell. A rank of -1 marks a seat in play, and turn order, the end of the game and
 * skipping all follow from it.
 */
#include "games/table/collapse/CollapseBoard.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace Quorrel::Frolix::Games::Collapse {

CollapseBoard::CollapseBoard(int rows, int columns, int seats, int noOwner)
    : _rows(rows), _columns(columns), _noOwner(noOwner) {
    if (rows <= 0 || columns <= 0 || seats <= 0 || seats > 4)
        throw std::invalid_argument("CollapseBoard: bad size or seat count");
    // Owners and the free mark share one int, so the mark must lie outside 0 to 3 or free cells
    // would belong to a seat.
    if (noOwner >= 0 && noOwner <= 3)
        throw std::invalid_argument("CollapseBoard: no-owner value is a seat index");
    _cells.assign(std::size_t(rows * columns), Section{noOwner, 0});
    _seats.assign(std::size_t(seats), CollapseSeat{});
}

// The first row sets the width, and a later row of another length throws. For two seats, "a3 . b1"
// gives seat 0 a cell with three dots and seat 1 a cell with one. Four dots are refused, since
// such a cell would already have burst.
CollapseBoard CollapseBoard::FromStrings(const std::vector<std::string>& rows, int seats, int noOwner) {
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : rows) {
        std::istringstream in(line);
        std::vector<std::string> row;
        for (std::string cell; in >> cell;)
            row.push_back(cell);
        cells.push_back(std::move(row));
    }
    if (cells.empty() || cells[0].empty())
        throw std::invalid_argument("CollapseBoard: empty board");
    CollapseBoard board(int(cells.size()), int(cells[0].size()), seats, noOwner);
    for (int r = 0; r < board._rows; ++r) {
        if (int(cells[std::size_t(r)].size()) != board._columns)
            throw std::invalid_argument("CollapseBoard: ragged rows");
        for (int c = 0; c < board._columns; ++c) {
            const std::string& cell = cells[std::size_t(r)][std::size_t(c)];
            if (cell == ".")
                continue;
            if (cell.size() != 2 || cell[0] < 'a' || cell[0] - 'a' >= seats || cell[1] < '1' || cell[1] > '3')
                throw std::invalid_argument("CollapseBoard: bad cell '" + cell + "'");
            const int seat = cell[0] - 'a';
            board.Cell(r, c) = Section{seat, cell[1] - '0'};
            CollapseSeat& s = board._seats[std::size_t(seat)];
            s.started = true;
            // Going through the setter also raises maxScore to the number of cells found.
            s.SetPlayerScore(s.score + 1);
        }
    }
    return board;
}

// Keeps cells only: a seat that is out has none, so reading the text back makes it a seat that has
// not started.
std::vector<std::string> CollapseBoard::ToStrings() const {
    std::vector<std::string> out;
    for (int r = 0; r < _rows; ++r) {
        std::string line;
        for (int c = 0; c < _columns; ++c) {
            const Section& s = At(r, c);
            if (c)
                line += ' ';
            if (s.owner == _noOwner) {
                line += '.';
            } else {
                line += char('a' + s.owner);
                line += char('0' + s.score);
            }
        }
        out.push_back(line);
    }
    return out;
}

bool CollapseBoard::CheckArea(int row, int column) const {
    return row >= 0 && row < _rows && column >= 0 && column < _columns;
}

// Only the flat index is checked, so the column must be in range: on a seven-wide board (0, 7)
// would read (1, 0).
const Section& CollapseBoard::At(int row, int column) const {
    return _cells.at(std::size_t(row * _columns + column));
}

// The order matters beyond this method: it fixes the order of landings and so the order in which
// later bursts are queued.
std::vector<Tile> CollapseBoard::GetNearTiles(int row, int column) const {
    std::vector<Tile> out;
    for (const Tile t : {Tile{row, column - 1}, Tile{row, column + 1}, Tile{row + 1, column}, Tile{row - 1, column}})
        if (CheckArea(t))
            out.push_back(t);
    return out;
}

// The (-99, -99) answer fails CheckArea, so a caller can test it like any other tile.
Tile CollapseBoard::GetNearTile(Tile tile, NearDirection direction) const {
    Tile t = tile;
    switch (direction) {
    case NearDirection::Left: --t.column; break;
    case NearDirection::Right: ++t.column; break;
    case NearDirection::Top: ++t.row; break;
    case NearDirection::Down: --t.row; break;
    }
    return CheckArea(t) ? t : Tile{-99, -99};
}

// A seat that has not started is in play but owns nothing, so it needs a free cell; afterwards
// free cells are refused.
bool CollapseBoard::CanTap(int seat, int row, int column) const {
    if (seat < 0 || seat >= Seats() || !CheckArea(row, column) || !_seats[std::size_t(seat)].InPlay())
        return false;
    const Section& s = At(row, column);
    if (!_seats[std::size_t(seat)].started)
        return s.owner == _noOwner;
    return s.owner == seat;
}

CollapseMove CollapseBoard::Tap(int seat, int row, int column) {
    CollapseMove move;
    if (!CanTap(seat, row, column))
        return move;
    move.made = true;
    CollapseSeat& mover = _seats[std::size_t(seat)];
    std::deque<Tile> pending; // cells at four dots, waiting for their burst
    Section& tapped = Cell(row, column);
    if (!mover.started) {
        mover.started = true;
        move.firstChip = true;
        tapped = Section{seat, kFirstChipDots};
        mover.SetPlayerScore(mover.score + 1);
        move.dots = kFirstChipDots;
    } else {
        move.dots = ++tapped.score;
        if (tapped.score >= kBurst) {
            // The cell is freed when it is queued, not when its burst comes up. A landing in
            // between then finds it free and starts a new chip at one dot, and no cell goes past
            // four.
            tapped = Section{_noOwner, 0};
            mover.SetPlayerScore(mover.score - 1);
            pending.push_back({row, column});
        }
    }
    // All flights of a burst last equally long, so the chain plays breadth first.
    while (!pending.empty()) {
        Burst burst{pending.front(), {}};
        pending.pop_front();
        for (const Tile t : GetNearTiles(burst.at.row, burst.at.column)) {
            Section& s = Cell(t.row, t.column);
            Landing landing{t, _noOwner, false, 0};
            if (s.owner == _noOwner) {
                landing.newChip = true;
                s = Section{seat, 1};
                mover.SetPlayerScore(mover.score + 1);
            } else {
                if (s.owner != seat) {
                    const int loser = s.owner;
                    landing.capturedFrom = loser;
                    // The loser's score must drop before PlayerLose reads it. SetPlayerScore runs
                    // at each step, so maxScore can also record a peak in mid-chain.
                    _seats[std::size_t(loser)].SetPlayerScore(_seats[std::size_t(loser)].score - 1);
                    PlayerLose(loser, move);
                    mover.SetPlayerScore(mover.score + 1);
                }
                s.owner = seat;
                ++s.score;
            }
            // Copied before the cell is cleared, so the replay still sees the four that starts a
            // burst.
            landing.dots = s.score;
            if (s.score >= kBurst) {
                s = Section{_noOwner, 0};
                mover.SetPlayerScore(mover.score - 1);
                pending.push_back(t);
            }
            burst.landings.push_back(landing);
        }
        move.bursts.push_back(std::move(burst));
    }
    // Seats yet to place a first chip count as in play, so with two seats the opening chip does
    // not end the game.
    if (GameEnded()) {
        mover.rank = 0;
        move.ended = true;
    }
    return move;
}

void CollapseBoard::PlayerLose(int seat, CollapseMove& move) {
    CollapseSeat& s = _seats[std::size_t(seat)];
    // The seat's count, not a look at the board: the captured cell still names its old owner here.
    if (s.score > 0 || !s.InPlay())
        return;
    int out = 0;
    for (const CollapseSeat& o : _seats)
        if (o.started && o.score == 0 && o.rank > 0)
            ++out;
    // Seats go out from the bottom rank up: of four, the first gets 3, the next 2, then 1, which
    // leaves 0 for the mover.
    s.rank = Seats() - 1 - out;
    move.seatsOut.push_back(seat);
}

int CollapseBoard::InPlayCount() const {
    return int(std::count_if(_seats.begin(), _seats.end(), [](const CollapseSeat& s) { return s.InPlay(); }));
}

bool CollapseBoard::CanSkip(const std::vector<bool>& isBot) const {
    bool botInPlay = false;
    for (int i = 0; i < Seats(); ++i) {
        if (!_seats[std::size_t(i)].InPlay())
            continue;
        // A seat beyond the end of isBot counts as a person, which blocks the skip.
        const bool bot = std::size_t(i) < isBot.size() && isBot[std::size_t(i)];
        if (!bot)
            return false;
        botInPlay = true;
    }
    return botInPlay;
}

void CollapseBoard::Skip() {
    std::vector<int> order(_seats.size());
    std::iota(order.begin(), order.end(), 0);
    // Weakest first, because each seat ranked raises the count for the next. With one of four
    // seats out at rank 3 and the others on 2, 5 and 9 cells, those get ranks 2, 1 and 0. On a tie
    // the lower index gets the worse rank.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return _seats[std::size_t(a)].score < _seats[std::size_t(b)].score; });
    for (int i : order) {
        CollapseSeat& s = _seats[std::size_t(i)];
        if (!s.InPlay())
            continue;
        // Every ranked seat without cells counts, started or not, so no two seats share a rank.
        int below = 0;
        for (const CollapseSeat& o : _seats)
            if (o.score == 0 && o.rank >= 0)
                ++below;
        s.rank = Seats() - 1 - below;
        // The zero makes this seat count in the next seat's below; the winner keeps its score.
        if (s.rank != 0)
            s.SetPlayerScore(0);
    }
}

int CollapseBoard::NextSeat(int current) const {
    const int n = Seats();
    // The last step comes back to current itself, so a lone seat in play follows itself. From seat
    // 3 of four, step 1 gives seat 0.
    for (int step = 1; step <= n; ++step) {
        const int next = ((current < 0 ? -1 : current) + step) % n;
        if (_seats[std::size_t(next)].InPlay())
            return next;
    }
    return -1;
}

std::vector<Tile> CollapseBoard::PlayerTiles(int seat) const {
    std::vector<Tile> out;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _columns; ++c)
            if (At(r, c).owner == seat)
                out.push_back({r, c});
    return out;
}

// Counted from the cells, so it can differ from the seat's score: Skip() zeroes scores but leaves
// the cells owned.
int CollapseBoard::CountOwned(int seat) const {
    return int(PlayerTiles(seat).size());
}

} // namespace Quorrel::Frolix::Games::Collapse
