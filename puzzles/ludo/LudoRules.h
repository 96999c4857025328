#pragma once
// The rules of the Ludo board with no scene behind them: the tile graph, who stands where, the
// paths of a roll under both rule sets, blockades, captures, the forced six, the front piece of a
// seat and the final keys. The board and its tests read one layout written as text.
#include <string>
#include <string_view>
#include <vector>

#include "core/Difficult.h"
#include "core/Players.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

using General::Enums::Difficult;
using General::Enums::Players;

class LudoRules {
public:
    enum class Kind { Plain, Bonus, Finish, Special };
    struct Occupant {
        Players colour = Players::Blue;
        int piece = -1;  // the board's piece id
    };
    struct Node {
        int number = 0;
        Kind kind = Kind::Plain;
        Players player = Players::Blue;  // owner of a start, a special or a column tile
        bool playerBonus = false;        // a Bonus tile that is its owner's start
        int next = -1;                   // index of the next tile
        int specialNext = -1;            // a Special tile: the first tile of its owner's column
        std::vector<Occupant> on;        // in arrival order
    };
    // A piece as the rules see it: `position` 0 at home, -1 finished; `tile` a tile number.
    struct Piece {
        Players colour = Players::Blue;
        int position = 0;
        int tile = -1;
        bool finished = false;
    };

    std::vector<Node> tiles;
    bool classic = true;  // without minigames: six to come out, the finish exactly

    // The ring in order, one character a tile: '.' plain, '*' safe, 'a'-'d' the start of colour
    // 0-3, '0'-'3' the tile that turns colour 0-3 into its column of `column` tiles and a finish.
    // Ring tiles are numbered 0.. in order; then each colour's column in colour order, finish last.
    // An unknown character, a colour with a start but no turn (or the other way round) or a
    // column shorter than 1 gives no tiles and the reason in `error`.
    static LudoRules FromRing(std::string_view ring, int column, std::string* error = nullptr);

    int IndexOf(int number) const;
    int StartTile(Players colour) const;  // index, -1 when the colour has none
    int Next(int index, Players colour) const;
    // No two or more pieces of one other colour stand there.
    bool CanEnter(int index, Players colour) const;
    // The tile indices the piece would enter; empty when it cannot move.
    std::vector<int> Path(const Piece& piece, int steps) const;
    // The colour's pieces have a move for the roll.
    bool CanMovement(const std::vector<Piece>& pieces, int steps) const;
    // The piece an arrival of `colour` captures there: an id, or -1.
    int Victim(int index, Players colour) const;

    void Add(int index, Players colour, int piece);
    void Remove(int index, int piece);
    // The tile index the piece stands on, or -1.
    int Holding(int piece) const;

    // The face a seat's roll must show, 6 or -1 for a fair roll. `r` is a draw from 0-99.
    static int WantSide(bool classic, bool anyOut, bool ai, Difficult difficulty, int r);
    // Indices of the positions, highest first, equal ones keeping their order.
    static std::vector<int> FrontOrder(const std::vector<int>& positions);
    // Every piece finished; a seat without pieces never wins.
    static bool IsWin(const std::vector<Piece>& pieces);
    // Win, finished pieces, highest position (a finished piece counts -1): larger is better.
    static std::vector<int> RankKeys(bool win, const std::vector<Piece>& pieces);
};

} // namespace Quorrel::Frolix::Puzzles::Ludo
