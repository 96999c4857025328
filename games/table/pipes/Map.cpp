/*
 * Builds the four pipe networks of a game and follows the water through one of them. Generate
 * makes Blue's matrix and path by a random walk and mirrors them for the other seats, so all four
 * boards are equally hard. Once pieces are laid in pipes, each settled turn comes in through
 * PipeTurned, which traces the water anew, stores it, and ends the seat's game when the exit is
 * reached. Two coordinate systems meet here: mapMatrix and pathList count the border ring, while
 * pipes, water and Trace use board cells, which are one less in x and y.
 */
#include "games/table/pipes/Map.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/XorShift32.h"
#include "games/table/pipes/Pipe.h"
#include "games/table/pipes/Pipes.h"

namespace Quorrel::Frolix::Games::Pipes {

using engine::Vec2i;

Map::Map(Vec2i size, int start, int end, bool reverse) : _size(size), _start(start), _end(end), _reverse(reverse) {}

Map::Matrix Map::GenerateMap(Vec2i size, std::uint32_t seed) {
    _size = {std::max(size.x, 1), std::max(size.y, 1)};
    const int w = _size.x + 2, h = _size.y + 2;
    _start = std::clamp(_start, 0, _size.y - 1);
    _end = std::clamp(_end, 0, _size.y - 1);

    Matrix m(std::size_t(w), std::vector<int>(std::size_t(h), Free));
    auto at = [&m](Vec2i c) -> int& { return m[std::size_t(c.x)][std::size_t(c.y)]; };
    // The ring lets the walk look at all four neighbours of an inner cell without leaving the
    // matrix, and stops it there because Border is not Free.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) m[std::size_t(x)][std::size_t(y)] = Border;
    // _start and _end are board rows, so row 0 lies at matrix row 1.
    const Vec2i source{0, _start + 1};
    const Vec2i exit{_size.x + 1, _end + 1};
    at(source) = Source;
    at(exit) = Exit;

    // XorShift32 takes one step from its seed, as the search expects.
    engine::XorShift32 rng(seed);

    static constexpr std::array<Vec2i, 4> kDirections{Vec2i{-1, 0}, Vec2i{0, 1}, Vec2i{1, 0}, Vec2i{0, -1}};
    std::vector<Vec2i> stack{source};
    Vec2i c{1, _start + 1};
    std::vector<Vec2i> dirs(kDirections.begin(), kDirections.end());
    // dirs holds the directions not yet ruled out at c. A blocked one is erased and another is
    // drawn; when none is left, c becomes a DeadEnd and the walk steps back to the previous cell
    // with all four directions open again. The abandoned cell is no longer Free, so it is not
    // entered twice.
    for (;;) {
        if (dirs.empty()) {
            at(c) = DeadEnd;
            // The exit is reachable from every inner cell, so the walk never backs out to the source.
            c = stack.back();
            stack.pop_back();
            dirs.assign(kDirections.begin(), kDirections.end());
            continue;
        }
        const int i = rng.Range(0, int(dirs.size()));
        const Vec2i n = c + dirs[std::size_t(i)];
        const int code = at(n);
        if (code == Exit) {
            // The last inner cell and the exit both go on the stack, which now holds the whole
            // path from source to exit.
            stack.push_back(c);
            at(c) = Straight;
            stack.push_back(exit);
            break;
        }
        if (code != Free) {
            dirs.erase(dirs.begin() + i);
            continue;
        }
        stack.push_back(c);
        at(c) = Straight;
        c = n;
        dirs.assign(kDirections.begin(), kDirections.end());
    }

    pathList.assign(stack.rbegin(), stack.rend());

    // A path cell whose neighbours on the path do not lie in one line is a turn.
    for (int i = int(pathList.size()) - 3; i >= 0; --i) {
        // a and b are the neighbours of the cell at i + 1. {1, 1} and {3, 1} differ by 2 in x, so
        // {2, 1} between them stays Straight; {1, 1} and {2, 2} differ by 1 both ways, so the cell
        // between is Curved. The source and exit must still be in the list here, or the first and
        // last inner cells could not be judged.
        const Vec2i a = pathList[std::size_t(i)], b = pathList[std::size_t(i) + 2];
        if (std::abs(a.x - b.x) != 2 && std::abs(a.y - b.y) != 2) at(pathList[std::size_t(i) + 1]) = Curved;
    }

    for (int x = 1; x <= _size.x; ++x)
        for (int y = 1; y <= _size.y; ++y) {
            int& code = m[std::size_t(x)][std::size_t(y)];
            // The top random bit adds 0 or 1, giving Straight or Curved. Path cells already have
            // their code and are left alone.
            if (code == Free || code == DeadEnd) code = Straight + int(rng.Next() >> 31);
        }
    return m;
}

void Map::Reverse(const Map& map, Vec2i size, bool horizontal, bool vertical) {
    _size = size;
    // Mirroring twice gives the same cell back, so one function serves both to find where a matrix
    // cell comes from and to move the path. With size.x 4, column 0 swaps with 5 and 1 with 4, so
    // border lands on border.
    auto mirror = [&](Vec2i c) {
        return Vec2i{horizontal ? size.x + 1 - c.x : c.x, vertical ? size.y + 1 - c.y : c.y};
    };
    mapMatrix.assign(std::size_t(size.x + 2), std::vector<int>(std::size_t(size.y + 2), Border));
    for (int x = 0; x < size.x + 2; ++x)
        for (int y = 0; y < size.y + 2; ++y) {
            const Vec2i from = mirror({x, y});
            mapMatrix[std::size_t(x)][std::size_t(y)] = map.mapMatrix[std::size_t(from.x)][std::size_t(from.y)];
        }
    // The order of the path is kept, exit end first.
    pathList.clear();
    for (const Vec2i& c : map.pathList) pathList.push_back(mirror(c));
    ClearFirstLastPath();
}

void Map::ClearFirstLastPath() {
    if (!pathList.empty()) pathList.erase(pathList.begin());
    // Tested again because the erase above may have emptied the list.
    if (!pathList.empty()) pathList.pop_back();
}

std::array<Map, 4> Map::Generate(Vec2i size, std::uint32_t seed) {
    size = {std::max(size.x, 1), std::max(size.y, 1)};
    const int last = size.y - 1;
    // Reverse leaves start, end and the direction alone, so these arguments must match the
    // mirroring below: a vertical flip swaps rows 0 and last, a horizontal one sets reverse.
    std::array<Map, 4> maps{Map(size, 0, last, false), Map(size, 0, last, true), Map(size, last, 0, true),
                            Map(size, last, 0, false)};
    Map& blue = maps[0];
    blue.mapMatrix = blue.GenerateMap(size, seed);
    maps[1].Reverse(blue, size, true, false);
    maps[2].Reverse(blue, size, true, true);
    maps[3].Reverse(blue, size, false, true);
    // Must come after the three mirrors: Reverse strips the end cells itself, and from a path
    // already stripped it would remove two real cells.
    blue.ClearFirstLastPath();
    for (Players p : General::Enums::AllPlayers) maps[std::size_t(p)].player = p;
    return maps;
}

std::vector<Vec2i> Map::GetHoles(Vec2i pos, const FlowDir& flowDir) const {
    std::vector<Vec2i> holes;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            // Row 0 of the flow holds steps in x, row 1 steps in y, and 0 means no opening. On an
            // unreversed board 4 wide, a step of 1 from {3, _end} gives {4, _end}, which becomes
            // ExitMarker.
            const int v = flowDir(row, column);
            if (v == 0) continue;
            const Vec2i n = row == 0 ? Vec2i{pos.x + v, pos.y} : Vec2i{pos.x, pos.y + v};
            if (Inside(n)) holes.push_back(n);
            else if (n.x == (_reverse ? -1 : _size.x) && n.y == _end) holes.push_back(ExitMarker);
        }
    return holes;
}

WaterTrace Map::Trace(const std::function<FlowDir(Vec2i)>& flowAt) const {
    WaterTrace trace;
    trace.water.assign(std::size_t(std::max(_size.x, 0)), std::vector<bool>(std::size_t(std::max(_size.y, 0)), false));
    const Vec2i entry{_reverse ? _size.x - 1 : 0, _start};
    if (!Inside(entry)) return trace;
    const FlowDir first = flowAt(entry);
    // If the entry piece is not open towards the source, the whole board stays dry.
    if (!(_reverse ? first.Right() : first.Left())) return trace;

    // Every piece has two openings, so the water runs along one line; the wet check only guards
    // against a loop that a malformed piece could make.
    Vec2i current = entry, deny = NoDeny;
    for (;;) {
        trace.water[std::size_t(current.x)][std::size_t(current.y)] = true;
        bool moved = false;
        for (const Vec2i& h : GetHoles(current, flowAt(current))) {
            // Tested first because ExitMarker is negative and must not be used as an index into
            // water.
            if (h == ExitMarker) {
                trace.complete = true;
                return trace;
            }
            if (h == deny || trace.water[std::size_t(h.x)][std::size_t(h.y)]) continue;
            // An opening alone is not enough: the neighbour must also open back into current.
            const auto back = GetHoles(h, flowAt(h));
            if (std::find(back.begin(), back.end(), current) == back.end()) continue;
            deny = current;
            current = h;
            moved = true;
            break;
        }
        if (!moved) return trace;
    }
}

Pipe* Map::PipeAt(Vec2i board) const {
    // pipes is filled later than the map is generated, so its own sizes are checked too; until
    // then the answer is null.
    if (!Inside(board) || std::size_t(board.x) >= pipes.size() || std::size_t(board.y) >= pipes[std::size_t(board.x)].size())
        return nullptr;
    return pipes[std::size_t(board.x)][std::size_t(board.y)].Get();
}

bool Map::HasWater(Vec2i board) const {
    // Without a first trace _waterStates is empty and every cell reads as dry.
    return Inside(board) && std::size_t(board.x) < _waterStates.size() && _waterStates[std::size_t(board.x)][std::size_t(board.y)];
}

void Map::PipeTurned() {
    WaterTrace trace = Trace([this](Vec2i p) {
        const Pipe* pipe = PipeAt(p);
        return pipe ? pipe->Flow() : FlowDir{};
    });
    // Stored before Complete, so HasWater already gives the winning trace when the level's Finish
    // runs.
    _waterStates = std::move(trace.water);
    if (trace.complete) Complete();
    for (int x = 0; x < _size.x; ++x)
        for (int y = 0; y < _size.y; ++y)
            if (Pipe* pipe = PipeAt({x, y})) pipe->SetWater(_waterStates[std::size_t(x)][std::size_t(y)]);
}

void Map::Complete() {
    // The pieces are disabled before the level is told of the win.
    for (auto& column : pipes)
        for (auto& p : column)
            if (Pipe* pipe = p.Get()) pipe->DisablePipe();
    if (auto* l = level.Get()) l->Finish(player);
}

void Map::EnablePipes() {
    for (auto& column : pipes)
        for (auto& p : column)
            if (Pipe* pipe = p.Get()) pipe->EnablePipe();
}

void Map::Click() {
    if (auto* l = level.Get()) l->Click(player);
}

} // namespace Quorrel::Frolix::Games::Pipes
