/*
 * Prepares, clears, reorders and stores the state of the three board kinds. Each board owns a
 * vector of its own seat type, while the base class reaches the seats through GetPlayers,
 * ResetSeats and ReorderSeats; the templates below do that work once for all boards. Prepare makes
 * seats from a challenge, GameEnded turns a minigame's ranks into the seat order, and Clear resets
 * progress but keeps the seats. The JSON functions share the common keys and add what each board
 * needs.
 */
#include "core/Puzzle.h"

#include <algorithm>
#include <limits>

#include "core/Challenge.h"
#include "core/DataManager.h"
#include "core/Game.h"
#include "core/data/PuzzlesData.h"
#include "core/utils/JsonRead.h"
#include "engine/base/Random.h"

namespace Quorrel::Frolix::General::Common {

namespace {
// Old seats are discarded, not merged, so positions, ranks and pieces from an earlier board do not
// carry over.
template <class Seat>
void FreshSeats(std::vector<Seat>& seats, const Challenge& challenge) {
    seats.clear();
    for (const auto& s : challenge.players) {
        Seat seat;
        seat.id = s.id;
        seat.player = s.player;
        seat.ai = s.ai;
        seat.rank = -1;
        seat.win = false;
        // Compiled only for seat types that have pieces; the classic seat has no such member. The
        // new pieces get their default values.
        if constexpr (requires { seat.characters; }) seat.characters.resize(PiecesPerSeat);
        seats.push_back(std::move(seat));
    }
}

// `order[i]` is the sort key of `seats[i]`, so it needs an entry for every seat. Keys {2, 0, 1}
// for seats A, B, C give B, C, A; equal keys keep their present order.
template <class Seat>
void StableReorder(std::vector<Seat>& seats, const std::vector<int>& order) {
    std::vector<std::size_t> idx(seats.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
    std::vector<Seat> sorted;
    sorted.reserve(seats.size());
    // Each index occurs once, so no seat is read after it has been moved from.
    for (auto i : idx) sorted.push_back(std::move(seats[i]));
    seats = std::move(sorted);
}

// The pointers lead into the vector itself, so writes through them change the board. They are
// valid only until the vector grows or is replaced, which StableReorder does.
template <class Seat>
std::vector<Puzzle::Player*> SeatPointers(std::vector<Seat>& seats) {
    std::vector<Puzzle::Player*> out;
    out.reserve(seats.size());
    for (auto& s : seats) out.push_back(&s);
    return out;
}

int RandomOpenPlatformRound() { return engine::Random::Range(0, 100); }

// The board's kind is not among these keys, so a reader must already know which class to build.
void WritePuzzleKeys(nlohmann::ordered_json& j, const Puzzle& p) {
    j["id"] = p.id;
    j["sceneIndex"] = p.sceneIndex;
    j["withOutMiniGames"] = p.withOutMiniGames;
    j["currentRound"] = p.currentRound;
    j["nextRound"] = p.nextRound;
    j["finished"] = p.finished;
    j["prize"] = p.prize;
}

void ReadPuzzleKeys(const nlohmann::ordered_json& j, Puzzle& p) {
    Json::Read(j, "id", p.id);
    Json::Read(j, "sceneIndex", p.sceneIndex);
    Json::Read(j, "withOutMiniGames", p.withOutMiniGames);
    Json::Read(j, "currentRound", p.currentRound);
    Json::Read(j, "nextRound", p.nextRound);
    Json::Read(j, "finished", p.finished);
    Json::Read(j, "prize", p.prize);
}

// The colour is stored as its number, so the values of Players are part of the save format.
nlohmann::ordered_json SeatKeys(const Puzzle::Player& s) {
    return nlohmann::ordered_json{
        {"id", s.id}, {"player", static_cast<int>(s.player)}, {"ai", s.ai}, {"rank", s.rank}, {"win", s.win}};
}

void ReadSeatKeys(const nlohmann::ordered_json& j, Puzzle::Player& s) {
    Json::Read(j, "id", s.id);
    Json::Read(j, "player", s.player);
    Json::Read(j, "ai", s.ai);
    Json::Read(j, "rank", s.rank);
    Json::Read(j, "win", s.win);
}
} // namespace

// With no default label, a value outside the enum falls through to the empty name.
std::string_view PuzzleTypeName(Puzzle::Type type) {
    switch (type) {
    case Puzzle::Type::Classic: return "Classic";
    case Puzzle::Type::HaresAndCarrots: return "HaresAndCarrots";
    case Puzzle::Type::Ludo: return "Ludo";
    case Puzzle::Type::Jackal: return "Jackal";
    }
    return {};
}

// Passes a null catalogue when no DataManager runs. The call goes to the virtual overload, so a
// board's own Prepare still takes part.
void Puzzle::Prepare(const Challenge& challenge) {
    const Data::PuzzlesData* catalogue = nullptr;
    if (auto* data = DataManager::Instance()) catalogue = data->GetPuzzles();
    Prepare(challenge, catalogue);
}

// Rounds, `finished` and `prize` are left as they are; only the seats and the scene are renewed.
void Puzzle::Prepare(const Challenge& challenge, const Data::PuzzlesData* catalogue) {
    ResetSeats(challenge);
    // Set first so that a missing catalogue, an unknown id or a record without scenes leaves scene
    // 0.
    sceneIndex = 0;
    const Data::Puzzle* record = catalogue ? catalogue->GetPuzzle(id) : nullptr;
    if (record && !record->scenes.empty()) sceneIndex = engine::Random::Range(0, int(record->scenes.size()));
}

// Zeroing `nextRound` also makes IsStarted false again. The id, scene, prize and seat order stay.
void Puzzle::Clear() {
    finished = false;
    currentRound = 0;
    nextRound = 0;
    for (Player* seat : GetPlayers()) {
        seat->win = false;
        seat->rank = -1;
    }
}

// Ranks Blue -1, Green 1, Red 0 give last = 1, so Blue is placed at 2 and the order becomes Red,
// Green, Blue. A Pink seat that did not play follows them. `game.players` is sorted too, but its
// own rank values are not rewritten.
void Puzzle::GameEnded(Game& game) {
    auto seats = GetPlayers();
    // A seat the minigame left unranked while others ranked comes after the last ranked one
    // (as -1 it would take the first turn); when none ranked it is an all-tie, order kept.
    int last = -1;
    for (const auto& g : game.players) last = std::max(last, g.rank);
    // Several unranked seats share the place last + 1, and the stable sort keeps them in their
    // present order.
    const auto placeOf = [last](const Game::Player& g) { return g.rank < 0 && last >= 0 ? last + 1 : g.rank; };
    for (const auto& g : game.players) {
        // Seats are matched by colour, not by id. A board seat with no match keeps the rank it
        // had.
        auto it = std::find_if(seats.begin(), seats.end(), [&](Player* s) { return s->player == g.player; });
        if (it != seats.end()) (*it)->rank = placeOf(g);
    }
    // Must come before the order is built, because a seat's key is its index in this sorted list.
    std::stable_sort(game.players.begin(), game.players.end(),
                     [&placeOf](const Game::Player& a, const Game::Player& b) { return placeOf(a) < placeOf(b); });
    // A board seat that did not play the minigame keeps its place after those that did.
    std::vector<int> order;
    order.reserve(seats.size());
    for (Player* s : seats) {
        auto it = std::find_if(game.players.begin(), game.players.end(),
                               [&](const Game::Player& g) { return g.player == s->player; });
        // Absent seats all get the same largest key, so they tie at the end and keep their order
        // among themselves.
        order.push_back(it == game.players.end() ? std::numeric_limits<int>::max()
                                                 : int(it - game.players.begin()));
    }
    // Done last: it replaces the seat vector, after which the pointers in `seats` no longer hold.
    ReorderSeats(order);
}

// Island board

std::vector<Puzzle::Player*> PuzzleClassic::GetPlayers() { return SeatPointers(players); }
void PuzzleClassic::ResetSeats(const Challenge& challenge) { FreshSeats(players, challenge); }
void PuzzleClassic::ReorderSeats(const std::vector<int>& order) { StableReorder(players, order); }

void PuzzleClassic::Clear() {
    Puzzle::Clear();
    // `skip` holds a round number; a stale one would make a seat sit out a round of the new board.
    for (auto& seat : players) {
        seat.position = 0;
        seat.skip = 0;
    }
}

// Cosmos board

std::vector<Puzzle::Player*> PuzzleHaresAndCarrots::GetPlayers() { return SeatPointers(players); }
void PuzzleHaresAndCarrots::ResetSeats(const Challenge& challenge) { FreshSeats(players, challenge); }
void PuzzleHaresAndCarrots::ReorderSeats(const std::vector<int>& order) { StableReorder(players, order); }

// The qualified call runs the shared seat and scene steps; an unqualified one would call this
// override again without end.
void PuzzleHaresAndCarrots::Prepare(const Challenge& challenge, const Data::PuzzlesData* catalogue) {
    Puzzle::Prepare(challenge, catalogue);
    openPlatformRound = RandomOpenPlatformRound();
}

// Draws a new platform round, as Prepare does, so a replayed board does not reuse the old one. The
// `steps` deck is not touched here.
void PuzzleHaresAndCarrots::Clear() {
    Puzzle::Clear();
    openPlatform = 0;
    openPlatformRound = RandomOpenPlatformRound();
    // Pieces are reset in place, so their number stays; each returns to position 0, alive.
    for (auto& seat : players)
        for (auto& piece : seat.characters) piece = Character{};
}

// Ludo board

std::vector<Puzzle::Player*> PuzzleLudo::GetPlayers() { return SeatPointers(players); }
void PuzzleLudo::ResetSeats(const Challenge& challenge) { FreshSeats(players, challenge); }
void PuzzleLudo::ReorderSeats(const std::vector<int>& order) { StableReorder(players, order); }

void PuzzleLudo::Clear() {
    Puzzle::Clear();
    // A default piece has tile -1, so every piece is off the board again with no steps walked.
    for (auto& seat : players)
        for (auto& piece : seat.characters) piece = Character{};
}

// Stored form

void to_json(nlohmann::ordered_json& j, const PuzzleClassic& p) {
    // Starting from an empty object drops anything `j` held before.
    j = nlohmann::ordered_json::object();
    WritePuzzleKeys(j, p);
    auto seats = nlohmann::ordered_json::array();
    for (const auto& s : p.players) {
        auto js = SeatKeys(s);
        js["position"] = s.position;
        js["skip"] = s.skip;
        seats.push_back(std::move(js));
    }
    j["players"] = std::move(seats);
}

void from_json(const nlohmann::ordered_json& j, PuzzleClassic& p) {
    ReadPuzzleKeys(j, p);
    // Cleared before the check, so a text without a seat array leaves no seats instead of the old
    // ones.
    p.players.clear();
    auto it = j.find("players");
    if (it == j.end() || !it->is_array()) return;
    for (const auto& js : *it) {
        PuzzleClassic::PlayerClassic s;
        ReadSeatKeys(js, s);
        Json::Read(js, "position", s.position);
        Json::Read(js, "skip", s.skip);
        p.players.push_back(std::move(s));
    }
}

void to_json(nlohmann::ordered_json& j, const PuzzleHaresAndCarrots& p) {
    j = nlohmann::ordered_json::object();
    WritePuzzleKeys(j, p);
    auto seats = nlohmann::ordered_json::array();
    for (const auto& s : p.players) {
        auto js = SeatKeys(s);
        auto pieces = nlohmann::ordered_json::array();
        // Each inner pair begins with a string, so the braces build a JSON object with two keys,
        // not an array.
        for (const auto& c : s.characters) pieces.push_back({{"position", c.position}, {"dead", c.dead}});
        js["characters"] = std::move(pieces);
        seats.push_back(std::move(js));
    }
    j["players"] = std::move(seats);
    j["steps"] = p.steps;
    j["openPlatformRound"] = p.openPlatformRound;
    j["openPlatform"] = p.openPlatform;
}

void from_json(const nlohmann::ordered_json& j, PuzzleHaresAndCarrots& p) {
    ReadPuzzleKeys(j, p);
    p.players.clear();
    // An enclosing test, not an early return as in the other two boards, because the deck and
    // platform keys below must be read even when there are no seats.
    if (auto it = j.find("players"); it != j.end() && it->is_array()) {
        for (const auto& js : *it) {
            PuzzleHaresAndCarrots::PlayerHaresAndCarrots s;
            ReadSeatKeys(js, s);
            // The number of pieces comes from the stored array; PiecesPerSeat applies only when
            // FreshSeats makes new seats.
            if (auto c = js.find("characters"); c != js.end() && c->is_array())
                for (const auto& jc : *c) {
                    PuzzleHaresAndCarrots::Character piece;
                    Json::Read(jc, "position", piece.position);
                    Json::Read(jc, "dead", piece.dead);
                    s.characters.push_back(piece);
                }
            p.players.push_back(std::move(s));
        }
    }
    Json::Read(j, "steps", p.steps);
    Json::Read(j, "openPlatformRound", p.openPlatformRound);
    Json::Read(j, "openPlatform", p.openPlatform);
}

void to_json(nlohmann::ordered_json& j, const PuzzleLudo& p) {
    j = nlohmann::ordered_json::object();
    WritePuzzleKeys(j, p);
    auto seats = nlohmann::ordered_json::array();
    for (const auto& s : p.players) {
        auto js = SeatKeys(s);
        auto pieces = nlohmann::ordered_json::array();
        for (const auto& c : s.characters)
            pieces.push_back({{"finished", c.finished}, {"tile", c.tile}, {"position", c.position}});
        js["characters"] = std::move(pieces);
        seats.push_back(std::move(js));
    }
    // Seats are written in their current order, which is the turn order set by GameEnded, and
    // from_json appends them in that same order.
    j["players"] = std::move(seats);
}

void from_json(const nlohmann::ordered_json& j, PuzzleLudo& p) {
    ReadPuzzleKeys(j, p);
    p.players.clear();
    auto it = j.find("players");
    if (it == j.end() || !it->is_array()) return;
    for (const auto& js : *it) {
        // Each seat starts from its defaults, so nothing carries over from the seat read before
        // it.
        PuzzleLudo::PlayerLudo s;
        ReadSeatKeys(js, s);
        if (auto c = js.find("characters"); c != js.end() && c->is_array())
            for (const auto& jc : *c) {
                PuzzleLudo::Character piece;
                Json::Read(jc, "finished", piece.finished);
                Json::Read(jc, "tile", piece.tile);
                Json::Read(jc, "position", piece.position);
                s.characters.push_back(piece);
            }
        p.players.push_back(std::move(s));
    }
}

} // namespace Quorrel::Frolix::General::Common
