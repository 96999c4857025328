#pragma once
// One seat's pipe network: the cell matrix with its border, the solution path, and the water
// that runs through the pieces laid over it. Generation and tracing touch no engine object, so
// the four networks of a game are made on a worker thread.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "games/table/pipes/PipesRules.h"

namespace Quorrel::Frolix::Games::Pipes {

class Pipe;
class Pipes;
using General::Enums::Players;

// Codes of the cell matrix.
enum CellCode : int {
    Free = 0,     // only during generation
    Border = 1,
    Straight = 2,
    Curved = 3,
    DeadEnd = 4,  // visited by the search and abandoned; only during generation
    Source = 8,   // on the border
    Exit = 9,     // on the border
};

// The hole that is the board's exit, and the "came from nowhere" cell of the first piece.
inline constexpr engine::Vec2i ExitMarker{-6, -6};
inline constexpr engine::Vec2i NoDeny{-5, -5};

struct WaterTrace {
    std::vector<std::vector<bool>> water;  // [x][y], board cells
    bool complete = false;                 // the water left through the exit
};

class Map {
public:
    using Matrix = std::vector<std::vector<int>>;  // [x][y], (size.x + 2) by (size.y + 2)

    Map() = default;
    // start and end are board rows; reverse puts the source on the right edge and the exit on the left.
    Map(engine::Vec2i size, int start, int end, bool reverse);

    Matrix mapMatrix;
    std::vector<engine::Vec2i> pathList;  // matrix cells, from next to the exit to next to the source
    Players player = Players::Blue;
    std::vector<std::vector<engine::Ref<Pipe>>> pipes;  // [x][y], board cells; filled when the board is built

    engine::Vec2i Size() const { return _size; }
    int Start() const { return _start; }
    int End() const { return _end; }
    bool Reversed() const { return _reverse; }

    // A new random network for this map's start and end: the solution path is a randomised
    // depth-first walk from the source to the exit, every other cell a random straight or curve.
    // Also sets pathList. The seed's zero is replaced, so a stream never sticks at 0.
    Matrix GenerateMap(engine::Vec2i size, std::uint32_t seed);
    // Makes this map the mirror image of map; the path loses its source and exit cells.
    void Reverse(const Map& map, engine::Vec2i size, bool horizontal, bool vertical);
    // Drops the exit and the source cells from the path.
    void ClearFirstLastPath();

    // The four networks of a game, indexed by colour: Blue's is generated, the others mirror it.
    static std::array<Map, 4> Generate(engine::Vec2i size, std::uint32_t seed);

    // Board cells a piece at pos opens into: inside ones as they are, the exit as ExitMarker,
    // other outside ones left out.
    std::vector<engine::Vec2i> GetHoles(engine::Vec2i pos, const FlowDir& flowDir) const;
    // Water from the source through every piece whose openings face each other.
    WaterTrace Trace(const std::function<FlowDir(engine::Vec2i)>& flowAt) const;

    bool Inside(engine::Vec2i board) const { return board.x >= 0 && board.y >= 0 && board.x < _size.x && board.y < _size.y; }

    // The board, once its pieces exist (main thread).
    engine::Ref<Pipes> level;
    Pipe* PipeAt(engine::Vec2i board) const;
    bool HasWater(engine::Vec2i board) const;
    // A piece settled: trace the water again, light the wet pieces, finish at the exit.
    void PipeTurned();
    void Complete();
    void EnablePipes();
    // A piece of this board accepted a turn.
    void Click();

private:
    engine::Vec2i _size{};
    int _start = 0;
    int _end = 0;
    bool _reverse = false;
    std::vector<std::vector<bool>> _waterStates;
};

} // namespace Quorrel::Frolix::Games::Pipes
