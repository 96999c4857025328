#pragma once
// The Memory board as plain data: the face of every card, the cards turned this turn, the
// pairs found and every card seen, and the seats' pairs.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/XorShift32.h"

namespace Quorrel::Frolix::Games::Memory {

// An empty text when the designer data can make a game that ends, else why not: the card count
// must be even and above 0, and there must be a distinct face name for every pair.
std::string CheckCardData(int rows, int columns, const std::vector<std::string>& faceNames);

// Faces for rows x columns cards: distinct faces drawn from 0..faceCount-1, each put on two
// cards, then shuffled. Empty when the data cannot be dealt (see CheckCardData).
std::vector<int> ChooseFaces(int rows, int columns, int faceCount, engine::XorShift32& rng);

class MemoryBoard {
public:
    enum class Outcome {
        Refused,    // out of range, matched, or turned this turn already
        FirstCard,  // the seat turns its second card next (a bonus turn)
        Pair,       // both stay face up, the seat scores and keeps the turn
        Mismatch,   // both turn back and the turn passes
    };

    // faces[i] is card i's face; every face must lie on exactly two cards.
    MemoryBoard(std::vector<int> faces, int seats);
    // One letter per card, row by row joined: "ABAB" is two pairs.
    static MemoryBoard FromString(const std::string& cards, int seats);

    int Count() const { return int(_faces.size()); }
    int Seats() const { return int(_scores.size()); }
    int Face(int idx) const { return _faces.at(std::size_t(idx)); }

    bool IsOpened(int idx) const;
    bool IsActive(int idx) const;
    bool IsFlipped(int idx) const;
    // Neither matched nor turned this turn.
    bool IsClosed(int idx) const { return idx >= 0 && idx < Count() && !IsOpened(idx) && !IsActive(idx); }
    bool CanTap(int idx) const { return IsClosed(idx) && _active.size() < 2; }

    // Turns a card; the second card of a turn is judged at once for seat.
    struct TapResult {
        Outcome outcome = Outcome::Refused;
        int first = -1;  // the turn's cards (second -1 after the first card)
        int second = -1;
    };
    TapResult Tap(int idx, int seat);

    const std::vector<int>& Opened() const { return _opened; }
    const std::vector<int>& Active() const { return _active; }
    const std::vector<int>& Flipped() const { return _flipped; }
    int Score(int seat) const { return _scores.at(std::size_t(seat)); }
    // Every card is matched.
    bool GameEnded() const { return _opened.size() == _faces.size(); }

private:
    std::vector<int> _faces;
    std::vector<int> _opened;
    std::vector<int> _active;
    std::vector<int> _flipped;
    std::vector<int> _scores;
};

} // namespace Quorrel::Frolix::Games::Memory
