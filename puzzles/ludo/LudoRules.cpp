/*
 * Turns a text ring into a graph of tiles and answers movement questions over it. FromRing lays
 * down the ring, then each colour's column, and links them by index. Path walks that graph with
 * Next and CanEnter, and CanMovement asks Path for each unfinished piece. The occupant lists in
 * `tiles` are the shared state: Add and Remove change them, while CanEnter, Victim and Holding
 * read them, so a caller has to update them after a move before it asks again. The static
 * functions work from their arguments alone.
 */
#include "puzzles/ludo/LudoRules.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Quorrel::Frolix::Puzzles::Ludo {

namespace {
// A null `error` means the caller does not want the reason, so the text is dropped.
void Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
} // namespace

// With the 28-tile BoardRing and a column of 2, each colour adds 3 tiles: the columns begin at 28,
// 31, 34 and 37, and the whole graph has 40.
LudoRules LudoRules::FromRing(std::string_view ring, int column, std::string* error) {
    LudoRules rules;
    if (column < 1) {
        Fail(error, "a home column needs at least one tile");
        return rules;
    }
    std::array<int, 4> turns{-1, -1, -1, -1}, starts{-1, -1, -1, -1};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const char c = ring[i];
        Node node;
        node.number = int(i);
        if (c == '*') {
            node.kind = Kind::Bonus;
        } else if (c >= 'a' && c <= 'd') {
            node.kind = Kind::Bonus;
            node.playerBonus = true;
            node.player = Players(c - 'a');
            starts[std::size_t(c - 'a')] = int(i);
        } else if (c >= '0' && c <= '3') {
            node.kind = Kind::Special;
            node.player = Players(c - '0');
            turns[std::size_t(c - '0')] = int(i);
        } else if (c != '.') {
            Fail(error, std::string("unknown tile '") + c + "'");
            return {};
        }
        // The modulo closes the ring, so tile 27 of 28 leads back to 0. An empty ring skips the
        // loop and never divides by zero.
        node.next = int((i + 1) % ring.size());
        rules.tiles.push_back(node);
    }
    for (std::size_t colour = 0; colour < 4; ++colour) {
        // Both missing is allowed: that colour is absent and gets no column.
        if ((turns[colour] < 0) != (starts[colour] < 0)) {
            Fail(error, "colour " + std::to_string(colour) + " needs both a start and a turn");
            return {};
        }
        if (turns[colour] < 0) continue;
        // Has to run before the pushes below, while the size is still the index of the column's
        // first tile.
        rules.tiles[std::size_t(turns[colour])].specialNext = int(rules.tiles.size());
        for (int j = 0; j < column + 1; ++j) {
            Node node;
            node.number = int(rules.tiles.size());
            node.player = Players(colour);
            node.kind = j == column ? Kind::Finish : Kind::Plain;
            node.next = j == column ? -1 : node.number + 1;
            rules.tiles.push_back(node);
        }
    }
    return rules;
}

int LudoRules::IndexOf(int number) const {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].number == number) return int(i);
    return -1;
}

// All three tests are needed: `player` has a default value, so the owner alone would also match
// tiles nobody owns.
int LudoRules::StartTile(Players colour) const {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].kind == Kind::Bonus && tiles[i].playerBonus && tiles[i].player == colour) return int(i);
    return -1;
}

// On BoardRing, tile 3 sends colour 0 to 28 and the other colours on to 4. The index must be
// valid, and -1 comes back past a finish.
int LudoRules::Next(int index, Players colour) const {
    const Node& t = tiles[std::size_t(index)];
    return t.kind == Kind::Special && t.player == colour ? t.specialNext : t.next;
}

bool LudoRules::CanEnter(int index, Players colour) const {
    // Counted per colour, so one piece each of two other colours does not block, and a colour
    // never blocks itself.
    std::array<int, 4> count{};
    for (const auto& o : tiles[std::size_t(index)].on)
        if (o.colour != colour && ++count[std::size_t(o.colour)] >= 2) return false;
    return true;
}

// Collects the tiles one step at a time and drops the whole path as soon as a step is impossible.
std::vector<int> LudoRules::Path(const Piece& piece, int steps) const {
    std::vector<int> path;
    if (piece.finished || piece.position < 0) return path;
    int t = -1;
    int left = steps;
    if (piece.position == 0) {
        const int start = StartTile(piece.colour);
        // Coming out ignores who stands on the start tile.
        if (start < 0 || (classic && steps != 6) || steps <= 0) return path;
        path.push_back(start);
        // A classic six is spent entirely on coming out. Under quick rules the start tile costs
        // one step, so a 3 for colour 0 gives tiles 5, 6 and 7.
        if (classic) return path;
        t = start;
        left = steps - 1;
    } else {
        t = IndexOf(piece.tile);
        if (t < 0 || tiles[std::size_t(t)].kind == Kind::Finish || steps <= 0) return {};
    }
    while (left-- > 0) {
        // Tested before each step, so reaching the finish with the last step passes. From tile 29
        // a 1 gives {30}; a 2 gives nothing under classic rules and {30} under quick ones.
        if (tiles[std::size_t(t)].kind == Kind::Finish) {
            // Classic rules need the finish with the last step; quick rules stop on it.
            if (classic) return {};
            break;
        }
        t = Next(t, piece.colour);
        // A blockade stops the move wherever it stands on the way, not just on the last tile.
        if (t < 0 || !CanEnter(t, piece.colour)) return {};
        path.push_back(t);
    }
    return path;
}

bool LudoRules::CanMovement(const std::vector<Piece>& pieces, int steps) const {
    for (const auto& p : pieces) {
        if (p.finished) continue;
        // No blockade can refuse this move, since Path does not ask CanEnter about the start tile.
        if (classic && steps == 6 && p.position == 0) return true;
        if (!Path(p, steps).empty()) return true;
    }
    return false;
}

// Finish and safe tiles are ruled out first; then the earliest arrival of another colour decides
// the answer.
int LudoRules::Victim(int index, Players colour) const {
    const Node& t = tiles[std::size_t(index)];
    if (t.kind == Kind::Finish) return -1;
    if (t.kind == Kind::Bonus && !t.playerBonus) return -1;
    for (const auto& o : t.on) {
        if (o.colour == colour) continue;
        // Nobody is captured on their own start tile.
        if (t.kind == Kind::Bonus && o.colour == t.player) return -1;
        return o.piece;
    }
    return -1;
}

// Only this tile is checked for the piece, so a move must also Remove it from the old tile, or
// Holding keeps finding whichever index is lower.
void LudoRules::Add(int index, Players colour, int piece) {
    auto& on = tiles[std::size_t(index)].on;
    if (std::none_of(on.begin(), on.end(), [piece](const Occupant& o) { return o.piece == piece; }))
        on.push_back({colour, piece});
}

void LudoRules::Remove(int index, int piece) {
    auto& on = tiles[std::size_t(index)].on;
    std::erase_if(on, [piece](const Occupant& o) { return o.piece == piece; });
}

int LudoRules::Holding(int piece) const {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (const auto& o : tiles[i].on)
            if (o.piece == piece) return int(i);
    return -1;
}

// `above` is the highest draw that stays fair. An Easy human has -1, so every draw forces a six;
// an Easy AI has 60, so 61-99 do, 39 draws in 100. The initial 100 is out of reach of `r`.
int LudoRules::WantSide(bool classic, bool anyOut, bool ai, Difficult difficulty, int r) {
    if (!classic || anyOut) return -1;
    int above = 100;
    switch (difficulty) {
    case Difficult::Easy: above = ai ? 60 : -1; break;
    case Difficult::Medium: above = ai ? 40 : 10; break;
    case Difficult::Hard: above = 20; break;
    }
    return r > above ? 6 : -1;
}

// Positions {3, 7, 3} give {1, 0, 2}.
std::vector<int> LudoRules::FrontOrder(const std::vector<int>& positions) {
    std::vector<int> order(positions.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return positions[std::size_t(a)] > positions[std::size_t(b)]; });
    return order;
}

bool LudoRules::IsWin(const std::vector<Piece>& pieces) {
    // all_of is true for an empty range, hence the separate test.
    return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.finished; });
}

// The keys go from most to least important, so comparing the vectors in order ranks the seats. No
// win, two pieces finished and others at 12 and 5 give {0, 2, 12}.
std::vector<int> LudoRules::RankKeys(bool win, const std::vector<Piece>& pieces) {
    int finished = 0, best = -1;
    for (const auto& p : pieces) {
        finished += p.finished;
        best = std::max(best, p.finished ? -1 : p.position);
    }
    return {win ? 1 : 0, finished, best};
}

} // namespace Quorrel::Frolix::Puzzles::Ludo
