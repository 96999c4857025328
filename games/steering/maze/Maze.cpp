/*
 * Builds the four quadrants of the maze from wall pieces and box colliders, then ends the race and
 * ranks it by time. BuildArena starts two routines that meet through flags: GenerateLabyrinths has
 * the grids made on a worker, and BuildLabyrinths waits for them and for _gameCreated, builds the
 * walls, gives active bots their mazes and raises the flag AfterSeatsAsync waits for. Neighbouring
 * quadrants overlap by one line of cells, so RootPoint, BuiltByNeighbour and GetCellType must
 * agree about the shared lines.
 */
#include "games/steering/maze/Maze.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorkerTask.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quorrel::Frolix::Games::Maze {

using General::Enums::AllPlayers;
using General::Enums::PlayersName;

// The point where the quadrant's cell (0, 0) goes. With cs 1 and a 20x20 size Blue's root is (0,
// -18), so its row 18 lies on y = 0, the same line as Pink's row 0.
engine::Vec3 Maze::RootPoint(Players player, float cs, engine::Vec2i size) {
    switch (player) {
    case Players::Blue: return {0, cs * float(2 - size.y), 0};
    case Players::Green: return {cs * float(2 - size.x), cs * float(2 - size.y), 0};
    case Players::Red: return {cs * float(2 - size.x), 0, 0};
    case Players::Pink: return {0, 0, 0};
    }
    return {};
}

// One quadrant builds each shared line: Blue keeps its row h - 2 and Pink skips row 0, Green keeps
// its column w - 2 and Blue skips column 0. The two extra cells are the finish and a cell beside
// it that ApplyPlayer opens.
bool Maze::BuiltByNeighbour(Players player, int x, int y, engine::Vec2i size) {
    const int w = size.x, h = size.y;
    switch (player) {
    case Players::Blue: return x == 0 || (x == 1 && (y == h - 3 || y == h - 2));
    case Players::Green: return y >= h - 2 || (y == h - 3 && (x == w - 3 || x == w - 2));
    case Players::Red: return x >= w - 2 || (x == w - 3 && (y == 0 || y == 1));
    case Players::Pink: return y == 0 || (y == 1 && (x == 0 || x == 1));
    }
    return false;
}

int Maze::GetCellType(const Labyrinth::Set& labyrinths, int x, int y, Players player) {
    const Labyrinth& l = labyrinths[player];
    const int w = l.Width(), h = l.Height();
    // A side beyond the grid's border counts as open, unless a neighbouring quadrant's copy
    // lies there.
    bool up = y + 1 < h - 1 ? l.At(x, y + 1)._isCell : true;
    bool down = y - 1 >= 1 ? l.At(x, y - 1)._isCell : true;
    bool left = x - 1 >= 1 ? l.At(x - 1, y)._isCell : true;
    bool right = x + 1 < w - 1 ? l.At(x + 1, y)._isCell : true;
    // Pink's row 0 is this same line, so the cell above is in Pink's row 1. The other three cases
    // step over the shared line in the same way.
    if (player == Players::Blue && y == h - 2) up = labyrinths[Players::Pink].At(x, 1)._isCell;
    if (player == Players::Red && y == 0) down = labyrinths[Players::Green].At(x, h - 3)._isCell;
    if (player == Players::Pink && x == 0) left = labyrinths[Players::Red].At(w - 3, y)._isCell;
    if (player == Players::Green && x == w - 2) right = labyrinths[Players::Blue].At(1, y)._isCell;

    enum : int { Up = 1, Down = 2, Left = 4, Right = 8 };
    // The wall reaches towards each closed side. Closed above and to the left gives 1 + 4 = 5, the
    // Up | Left case, which is piece 5.
    const int closed = (up ? 0 : Up) | (down ? 0 : Down) | (left ? 0 : Left) | (right ? 0 : Right);
    switch (closed) {
    case Up | Down: return 0;
    case Left | Right: return 1;
    case Down | Right: return 2;
    case Down | Left: return 3;
    case Up | Right: return 4;
    case Up | Left: return 5;
    case Down | Left | Right: return 6;
    case Up | Down | Left: return 7;
    case Up | Left | Right: return 8;
    case Up | Down | Right: return 9;
    case Up | Down | Left | Right: return 10;
    // A wall with one closed side gets a half piece, except in the first two columns (rows for Up
    // and Down), where it gets the full straight piece.
    case Left: return x >= 2 ? 11 : 1;
    case Up: return y >= 2 ? 12 : 0;
    case Right: return x >= 2 ? 13 : 1;
    case Down: return y >= 2 ? 14 : 0;
    // Only a cell with no closed side comes here, and BuildLabyrinth gives it no piece.
    default: return -1;
    }
}

int Maze::PieceSides(int piece) {
    // Indexed by GetCellType's result, so the order must follow its cases. A straight piece chosen
    // for a lone Left counts as Left | Right here, which makes the collider match the piece.
    static constexpr int sides[PieceCount] = {
        Up | Down,        Left | Right,        Down | Right,     Down | Left,       Up | Right,
        Up | Left,        Down | Left | Right, Up | Down | Left, Up | Left | Right, Up | Down | Right,
        Up | Down | Left | Right, Left, Up, Right, Down};
    return piece >= 0 && piece < PieceCount ? sides[piece] : 0;
}

// ---- making and building ------------------------------------------------------------------

engine::Vec2i Maze::CheckedSize(engine::Vec2i wanted) {
    if (Labyrinth::SizeIsValid(wanted.x, wanted.y)) return wanted;
    engine::Log::Errorf("Maze: a {}x{} maze cannot be mirrored and opened (both sides even, at least {}); "
                        "it is {}x{}",
                        wanted.x, wanted.y, Labyrinth::MinSize, DefaultSize.x, DefaultSize.y);
    return DefaultSize;
}

void Maze::BuildArena() {
    size = CheckedSize(size);
    // The flags are cleared before the routines start, because a true one from an earlier build
    // would let the waits pass too soon.
    _gameCreated = _labyrinthsCreated = _labyrinthsSpawned = false;
    StartRoutine(GenerateLabyrinths());
    StartRoutine(BuildLabyrinths());
}

engine::Task<Labyrinth::Set> Maze::GenerateLabyrinthsAsync(engine::Vec2i size, std::array<Labyrinth::Seeds, 4> seeds) {
    return engine::RunOnWorker([size, seeds] { return Labyrinth::BuildSeatCopies(size.x, size.y, seeds); });
}

engine::Routine Maze::GenerateLabyrinths() {
    // Every seed is drawn here, on the main thread, in colour order, so a seeded run carves and
    // walks the same mazes; the worker draws from nothing shared.
    std::array<Labyrinth::Seeds, 4> seeds;
    for (auto& s : seeds) s = Labyrinth::Seeds::Fresh();
    auto task = GenerateLabyrinthsAsync(size, seeds);
    Labyrinth::Set set;
    try {
        set = co_await task;
    } catch (const std::exception& e) {
        engine::Log::Errorf("Maze: the mazes could not be made: {}", e.what());
        co_return;
    }
    // The set is stored before the flag goes up, since BuildLabyrinths dereferences it once the
    // flag is true.
    _labyrinths = std::make_shared<Labyrinth::Set>(std::move(set));
    _labyrinthsCreated = true;
}

engine::Routine Maze::BuildLabyrinths() {
    co_await engine::NextFrame();
    auto made = engine::Until([this] { return _gameCreated && _labyrinthsCreated; });
    co_await made;
    // One quadrant a frame, so no frame carries all the walls.
    for (Players p : AllPlayers) {
        BuildLabyrinth((*_labyrinths)[p], p);
        co_await engine::NextFrame();
    }
    auto* all = engine::GameObject::Create("AllWalls");
    for (auto& root : _roots)
        if (root) root->SetParent(&all->transform(), true);
    for (auto& seat : _players) {
        MazerAI* bot = seat.Bot();
        if (!bot || !bot->isActive) continue;
        const auto root = GetRootPoint(seat.player);
        // The bot's handle keeps the whole set alive.
        bot->Init(std::shared_ptr<Labyrinth>(_labyrinths, &(*_labyrinths)[seat.player]), cellSize, {root.x, root.y});
    }
    // Raised last, so AfterSeatsAsync returns only when the walls stand and the active bots have
    // their mazes.
    _labyrinthsSpawned = true;
}

void Maze::BuildLabyrinth(const Labyrinth& labyrinth, Players player) {
    const std::string colour(PlayersName(player));
    auto* root = engine::GameObject::Create("Root Maze for " + colour);
    // Pieces are placed by world positions counted from the origin, so the root stays there until
    // all are in. The move at the end carries them to the quadrant.
    root->transform().SetPosition({0, 0, 0});
    // One static body carries every wall shape of the quadrant, rather than a body per shape.
    root->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    _roots[std::size_t(player)] = &root->transform();
    std::vector<int> pieces(std::size_t(size.x * size.y), -1);
    for (int x = 0; x <= size.x - 2; ++x)
        for (int y = 0; y <= size.y - 2; ++y) {
            if (BuiltByNeighbour(player, x, y, size) || labyrinth.At(x, y)._isCell) continue;
            const int piece = GetCellType(*_labyrinths, x, y, player);
            if (piece < 0 || !walls[std::size_t(piece)]) continue;
            // Recorded before the piece is made, so the cell still gets its collider when the
            // maker returns null.
            pieces[std::size_t(x * size.y + y)] = piece;
            auto* go = walls[std::size_t(piece)](&root->transform());
            if (!go) continue;
            go->transform().SetPosition({cellSize * float(x), cellSize * float(y), 0});
            go->transform().SetLocalScale({wallScale, wallScale, wallScale});
            go->SetActive(true);
            go->SetName(colour + ":" + std::to_string(x) + "." + std::to_string(y));
        }
    BuildWallShapes(*root, pieces);
    root->transform().SetPosition(GetRootPoint(player));
}

// Joins touching halves into one box for each straight run. If cell 2 of a row reaches right, 3
// both ways and 4 left, the run opens at 2, passes 3 and closes at 4; with cellSize 1 and
// thickness 0.2 that is one box 2.2 long with its middle at 3.
void Maze::BuildWallShapes(engine::GameObject& root, const std::vector<int>& pieces) const {
    if (wallThickness <= 0) return;
    const float cs = cellSize, t = wallThickness;
    const auto sides = [&](int x, int y) {
        return x < 0 || y < 0 || x >= size.x || y >= size.y ? 0 : PieceSides(pieces[std::size_t(x * size.y + y)]);
    };
    // A box over [from, to] (in cells, along the run) of line `at`, a thickness wide.
    const auto box = [&](bool horizontal, float at, float from, float to) {
        auto* shape = root.AddComponent<engine::BoxCollider2D>();
        // The added thickness extends each end by half of it, so a row's box and a column's box
        // that meet at a corner fill the corner.
        const float length = (to - from) * cs + t, middle = (from + to) / 2 * cs;
        shape->SetSize(horizontal ? engine::Vec2{length, t} : engine::Vec2{t, length});
        shape->SetOffset(horizontal ? engine::Vec2{middle, at * cs} : engine::Vec2{at * cs, middle});
    };
    // Runs along each row (left and right halves) and each column (up and down halves).
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = pass == 0;
        const int lines = horizontal ? size.y : size.x, cells = horizontal ? size.x : size.y;
        const int before = horizontal ? Left : Down, after = horizontal ? Right : Up;
        for (int line = 0; line < lines; ++line) {
            bool open = false;
            float from = 0;
            // The count goes one past the last cell, where sides gives 0, so a run that reaches
            // the edge is closed too.
            for (int i = 0; i <= cells; ++i) {
                const int s = horizontal ? sides(i, line) : sides(line, i);
                const float low = float(i) - ((s & before) ? 0.5f : 0.f), high = float(i) + ((s & after) ? 0.5f : 0.f);
                const bool has = s & (before | after);
                // A run goes on while each cell joins the next.
                if (open && (!has || !(s & before))) {
                    box(horizontal, float(line), from, float(i - 1) + 0.5f);
                    open = false;
                }
                if (!has) continue;
                if (!open) from = low, open = true;
                if (!(s & after)) {
                    box(horizontal, float(line), from, high);
                    open = false;
                }
            }
        }
    }
}

engine::Routine Maze::AfterSeatsAsync() {
    auto spawned = engine::Until([this] { return _labyrinthsSpawned; });
    co_await spawned;
}

// ---- rules ----------------------------------------------------------------------------------

bool Maze::GameEnded() { return _gameStarted && SeatsUnfinished() == 0; }

// Only bots are left to finish: a person still running is never cut short.
bool Maze::CanSkip() {
    if (General::Common::SaveManager::Settings().AllAIs) return false;
    bool anyBot = false;
    for (const auto& seat : _players) {
        if (seat.finished) continue;
        if (!seat.BotActive()) return false;
        anyBot = true;
    }
    // False once every seat has finished, as there is nothing left to skip.
    return anyBot;
}

// The unfinished seats get a time past the current one; they rank below every finisher.
void Maze::SkipGame() {
    // Tested before any time is written, so a skip that comes too late leaves the seats' times
    // alone.
    if (!CanEnd()) return;
    for (auto& seat : _players)
        if (!seat.finished) seat.time = _timer + engine::Random::Range(SkipMin, SkipMax);
    EndGame(SkipEndDelay);
}

// Ranks by time, the smallest first; joysticks and bots are left as they are, since the end of
// the match stops every tick.
void Maze::EndGame(float delay) {
    if (!CanEnd()) return;
    _game.endGame = GameClock();
    _game.Assign(
        _players, resultDescending, [this](const MazePlayer& s) { return _game.FindPlayer(s.player); },
        [this](const MazePlayer& s) { return SeatResult(s); });
    BeEnded();
    Level::EndGame(delay);
}

} // namespace Quorrel::Frolix::Games::Maze
