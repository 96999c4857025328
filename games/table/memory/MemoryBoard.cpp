/*
 * Checks and deals a Memory layout, then runs its rules as plain data. ChooseFaces produces a
 * shuffled list that satisfies the constructor's rule of two cards per face. From then on only Tap
 * changes the board: it collects the turn's cards in _active, judges them when the second arrives
 * and empties the list again. _flipped outlives the turn and is the memory the bot reads.
 */
#include "games/table/memory/MemoryBoard.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "fmt/format.h"

namespace Quorrel::Frolix::Games::Memory {

namespace {

bool Contains(const std::vector<int>& list, int idx) {
    return std::find(list.begin(), list.end(), idx) != list.end();
}

} // namespace

std::string CheckCardData(int rows, int columns, const std::vector<std::string>& faceNames) {
    const int cards = rows * columns;
    // Both sides are tested, not just the product: -2 x -3 would give 6 cards and pass.
    if (rows <= 0 || columns <= 0)
        return fmt::format("Memory: a board of {}x{} holds no card", rows, columns);
    if (cards % 2 != 0)
        return fmt::format("Memory: {}x{} is an odd card count, one card would have no partner", rows, columns);
    const std::set<std::string> distinct(faceNames.begin(), faceNames.end());
    if (distinct.size() != faceNames.size())
        return "Memory: two faces share a name";
    if (int(faceNames.size()) < cards / 2)
        return fmt::format("Memory: {} cards need {} faces, only {} given", cards, cards / 2, faceNames.size());
    return {};
}

std::vector<int> ChooseFaces(int rows, int columns, int faceCount, engine::XorShift32& rng) {
    const int cards = rows * columns;
    if (rows <= 0 || columns <= 0 || cards % 2 != 0 || faceCount < cards / 2)
        return {};
    std::vector<int> faces;
    // Repeated draws are thrown away, so the loop can end only because faceCount is at least cards
    // / 2, as checked above.
    while (int(faces.size()) < cards) {
        const int face = rng.Range(0, faceCount);
        if (Contains(faces, face))
            continue;
        faces.push_back(face);
        faces.push_back(face);
    }
    // Each card gets a random key and the sort by key is the shuffle; equal keys keep their dealt
    // order.
    std::vector<std::pair<float, int>> keyed;
    for (int f : faces)
        keyed.emplace_back(rng.Value(), f);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i] = keyed[i].second;
    return faces;
}

MemoryBoard::MemoryBoard(std::vector<int> faces, int seats) : _faces(std::move(faces)) {
    if (seats <= 0 || seats > 4)
        throw std::invalid_argument("MemoryBoard: bad seat count");
    std::map<int, int> count;
    for (int f : _faces)
        ++count[f];
    for (const auto& [face, n] : count)
        if (n != 2)
            throw std::invalid_argument("MemoryBoard: a face not on exactly two cards");
    // The length of _scores is also the seat count that Seats() reports.
    _scores.assign(std::size_t(seats), 0);
}

MemoryBoard MemoryBoard::FromString(const std::string& cards, int seats) {
    std::vector<int> faces;
    for (char ch : cards)
        if (ch != ' ')
            faces.push_back(ch);
    return MemoryBoard(std::move(faces), seats);
}

bool MemoryBoard::IsOpened(int idx) const { return Contains(_opened, idx); }
bool MemoryBoard::IsActive(int idx) const { return Contains(_active, idx); }
bool MemoryBoard::IsFlipped(int idx) const { return Contains(_flipped, idx); }

MemoryBoard::TapResult MemoryBoard::Tap(int idx, int seat) {
    TapResult result;
    if (!CanTap(idx) || seat < 0 || seat >= Seats())
        return result;
    _active.push_back(idx);
    // A card is noted once, at its first turning, so the list stays in first-seen order without
    // duplicates.
    if (!IsFlipped(idx))
        _flipped.push_back(idx);
    result.first = _active[0];
    if (_active.size() == 1) {
        result.outcome = Outcome::FirstCard;
        return result;
    }
    // With "ABAB", cards 0 and 2 are a Pair, while 0 and 1 are a Mismatch that leaves _opened and
    // the scores alone.
    result.second = _active[1];
    if (Face(result.first) == Face(result.second)) {
        _opened.push_back(result.first);
        _opened.push_back(result.second);
        ++_scores[std::size_t(seat)];
        result.outcome = Outcome::Pair;
    } else {
        result.outcome = Outcome::Mismatch;
    }
    // Two cards left here would make CanTap refuse every later tap.
    _active.clear();
    return result;
}

} // namespace Quorrel::Frolix::Games::Memory
