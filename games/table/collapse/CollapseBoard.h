#pragma once
// The Collapse board as plain data: chips with dots, bursts at four dots, captures, and the
// seats going out. A move runs its whole chain at once and answers it burst by burst in the
// order the animations play it, so the level only replays what the model decided.
#include <string>
#include <vector>

namespace Quorrel::Frolix::Games::Collapse {

struct Tile {
    int row = 0;
    int column = 0;
    bool operator==(const Tile&) const = default;
};

enum class NearDirection { Left = 0, Right = 1, Top = 2, Down = 3 };

struct Section {
    int owner = -1; // seat index, or the board's no-owner value
    int score = 0;  // dots, 0 to 3 at rest
};

struct CollapseSeat {
    bool started = false; // placed its first chip
    int score = 0;        // cells owned now
    int maxScore = 0;     // most cells ever owned (the result text)
    int rank = -1;        // -1 in play; the finishing rank once out or at the end, 0 the winner

    void SetPlayerScore(int value) {
        score = value;
        if (value > maxScore)
            maxScore = value;
    }
    bool InPlay() const { return rank == -1; }
};

// One dot landing on a neighbour of a burst.
struct Landing {
    Tile to;
    int capturedFrom = -1; // the seat that lost the cell, or the no-owner value
    bool newChip = false;  // the cell was free
    int dots = 0;          // the cell's dots after the landing (4: it bursts later in the chain)
};

struct Burst {
    Tile at;
    std::vector<Landing> landings; // in neighbour order: left, right, below, above
};

struct CollapseMove {
    bool made = false;       // false: the rules refused the tap
    bool firstChip = false;  // the seat's first chip, placed with three dots
    int dots = 0;            // the tapped cell's dots after the tap (4: it bursts first)
    std::vector<Burst> bursts;     // in the order they play
    std::vector<int> seatsOut;     // in the order they went out
    bool ended = false;            // at most one seat is still in play; the mover ranks 0
};

class CollapseBoard {
public:
    static constexpr int kBurst = 4;
    static constexpr int kFirstChipDots = 3;

    CollapseBoard(int rows, int columns, int seats, int noOwner = -1);

    // Rows of cells separated by spaces: "." free, or the seat letter 'a'..'d' and the dots,
    // e.g. "a3 . b1". Seats found on the board count as started.
    static CollapseBoard FromStrings(const std::vector<std::string>& rows, int seats, int noOwner = -1);
    std::vector<std::string> ToStrings() const;

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    int Seats() const { return int(_seats.size()); }
    int NoOwner() const { return _noOwner; }

    bool CheckArea(int row, int column) const;
    bool CheckArea(Tile t) const { return CheckArea(t.row, t.column); }
    const Section& At(int row, int column) const;
    const CollapseSeat& Seat(int seat) const { return _seats.at(std::size_t(seat)); }

    // Neighbours on the board in the order left, right, below (row + 1), above (row - 1).
    std::vector<Tile> GetNearTiles(int row, int column) const;
    // The neighbour in a direction (Top is row + 1), or (-99, -99) off the board.
    Tile GetNearTile(Tile tile, NearDirection direction) const;

    // Whether seat may tap the cell: its first chip on a free cell, later only its own cells.
    bool CanTap(int seat, int row, int column) const;
    // The move of seat, with its whole chain.
    CollapseMove Tap(int seat, int row, int column);

    int InPlayCount() const;
    // At most one seat still in play.
    bool GameEnded() const { return InPlayCount() <= 1; }
    // No person in play and at least one bot in play; isBot is per seat.
    bool CanSkip(const std::vector<bool>& isBot) const;
    // Ranks the seats still in play by their cells (most cells ranks 0) above those out.
    void Skip();
    // The next seat in play after current (-1 starts at seat 0); -1 when none is in play.
    int NextSeat(int current) const;

    // Cells owned by seat, row-major.
    std::vector<Tile> PlayerTiles(int seat) const;
    int CountOwned(int seat) const;

private:
    int _rows;
    int _columns;
    int _noOwner;
    std::vector<Section> _cells;
    std::vector<CollapseSeat> _seats;

    Section& Cell(int row, int column) { return _cells[std::size_t(row * _columns + column)]; }
    void PlayerLose(int seat, CollapseMove& move);
};

} // namespace Quorrel::Frolix::Games::Collapse
