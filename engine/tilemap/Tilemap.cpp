/*
 * Stores the cells of one layer and keeps each cell's cached data, animation and spawned object in
 * step with its tile. SetTile changes the map, then goes through the tile's RefreshTile hook back
 * to Tilemap::RefreshTile, which queries the tile and raises onCellChanged. Only after that does
 * SetTile spawn the object and call StartUp, because the template key comes from the refreshed
 * data. The getters read the cached data, and the current animation frame is computed from game
 * time on demand.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tilemap/Grid.h"

namespace engine {

Grid* Tilemap::layoutGrid() const { return GetComponentInParent<Grid>(true); }

Vec2 Tilemap::cellSize() const {
    Grid* g = layoutGrid();
    return g ? g->cellSize : Vec2{1, 1};
}

// Goes through world space, so a layer moved or turned relative to its Grid still gets the right
// local corner.
Vec2 Tilemap::CellToLocal(Vec3i cell) const {
    Grid* g = layoutGrid();
    if (!g) return {float(cell.x), float(cell.y)};
    return transform().InverseTransformPoint(g->CellToWorld(cell));
}

Vec3i Tilemap::WorldToCell(Vec2 world) const {
    Grid* g = layoutGrid();
    return g ? g->WorldToCell(world) : Vec3i{int(std::floor(world.x)), int(std::floor(world.y)), 0};
}

Vec2 Tilemap::CellToWorld(Vec3i cell) const {
    Grid* g = layoutGrid();
    return g ? g->CellToWorld(cell) : Vec2{float(cell.x), float(cell.y)};
}

Vec2 Tilemap::GetCellCenterWorld(Vec3i cell) const {
    Grid* g = layoutGrid();
    return g ? g->GetCellCenterWorld(cell) : Vec2{float(cell.x) + 0.5f, float(cell.y) + 0.5f};
}

void Tilemap::SetTile(Vec3i cell, std::shared_ptr<TileBase> tile) {
    cell.z = 0;
    auto it = _cells.find(Key(cell));
    // Setting the tile a cell already holds does nothing: no refresh, no event, and its object
    // stays. Removing from an empty cell is equally silent.
    if (it != _cells.end() && it->second.tile == tile) return;
    if (it != _cells.end()) {
        if (GameObject* old = it->second.instance.Get()) World::Destroy(old);
        if (!tile) {
            _cells.erase(it);
            onCellChanged.Invoke(cell);
            return;
        }
        // Starts from a blank cell so that nothing of the previous tile's data, animation or
        // object reference survives.
        it->second = Cell{};
        it->second.tile = tile;
    } else {
        if (!tile) return;
        _cells[Key(cell)].tile = tile;
    }
    tile->RefreshTile(cell, *this);
    // Looked up again because the hook and the change listeners may have erased or replaced the
    // cell, which would leave `it` invalid.
    auto found = _cells.find(Key(cell));
    if (found == _cells.end() || found->second.tile != tile) return;  // the tile's refresh changed the cell
    GameObject* instance = nullptr;
    if (!found->second.data.gameObject.empty()) {
        instance = Templates::Instantiate(found->second.data.gameObject, &transform());
        if (instance) {
            instance->transform().SetPosition(Vec3{GetCellCenterWorld(cell), transform().position().z});
            found->second.instance = instance;
        }
    }
    if (!tile->StartUp(cell, *this, instance))
        Log::Warningf("Tile \"{}\" failed to start up at ({}, {})", tile->name(), cell.x, cell.y);
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vec3i cell) const {
    auto it = _cells.find(Key(cell));
    return it == _cells.end() ? nullptr : it->second.tile;
}

void Tilemap::RefreshTile(Vec3i cell) {
    cell.z = 0;
    auto it = _cells.find(Key(cell));
    if (it != _cells.end()) {
        Cell& c = it->second;
        std::shared_ptr<TileBase> tile = c.tile;  // kept alive through its own hooks
        // Reset before the hook runs, so a field the tile leaves alone gets its default rather
        // than the value of an earlier refresh.
        c.data = TileData{};
        tile->GetTileData(cell, *this, c.data);
        c.animation = TileAnimationData{};
        // A cell counts as animated only with at least one sprite; GetAnimationFrame divides by
        // that count and GetSprite indexes with the result.
        c.animated = tile->GetTileAnimationData(cell, *this, c.animation) && !c.animation.animatedSprites.empty();
        c.animationStart = Time::timeAsDouble();
    }
    // Raised for an empty cell too.
    onCellChanged.Invoke(cell);
}

void Tilemap::RefreshAllTiles() {
    // The keys are copied first, since hooks and listeners may add or remove cells while the loop
    // runs.
    std::vector<Vec3i> cells;
    for (auto& [k, c] : _cells) cells.push_back(CellOfKey(k));
    for (Vec3i c : cells) RefreshTile(c);
}

void Tilemap::ClearAllTiles() {
    // SetTile erases from _cells, so the loop needs its own list of cells.
    std::vector<Vec3i> cells;
    for (auto& [k, c] : _cells) cells.push_back(CellOfKey(k));
    for (Vec3i c : cells) SetTile(c, nullptr);
}

BoundsInt Tilemap::cellBounds() const {
    if (_cells.empty()) return {};
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (auto& [k, c] : _cells) {
        x0 = std::min(x0, k.first);
        x1 = std::max(x1, k.first);
        y0 = std::min(y0, k.second);
        y1 = std::max(y1, k.second);
    }
    // The maximum cell is included, hence the + 1: x from -2 to 3 gives a size of 6 and an
    // exclusive xMax of 4.
    return {{x0, y0, 0}, {x1 - x0 + 1, y1 - y0 + 1, 1}};
}

const Tilemap::Cell* Tilemap::GetCell(Vec3i cell) const {
    auto it = _cells.find(Key(cell));
    return it == _cells.end() ? nullptr : &it->second;
}

int Tilemap::GetAnimationFrame(Vec3i cell) const {
    const Cell* c = GetCell(cell);
    if (!c || !c->animated) return -1;
    const int n = int(c->animation.animatedSprites.size());
    const unsigned flags = c->animation.flags;
    // A paused cell has t = 0 and so stays on the frame its start time selects.
    double t = (flags & TileAnimationFlags::PauseAnimation) ? 0.0 : Time::timeAsDouble() - c->animationStart;
    double f = double(animationFrameRate) * (double(c->animation.animationStartTime) + double(c->animation.animationSpeed) * t);
    // The small addition keeps a product that rounding left just under a whole number from falling
    // to the frame before. With rate 2, start time 1, speed 1 and t = 1.25, f is 4.5 and i is 4:
    // of 3 sprites, LoopOnce shows index 2 and looping shows index 1.
    long long i = (long long)std::floor(f + 1e-9);
    if (flags & TileAnimationFlags::LoopOnce) return int(std::clamp<long long>(i, 0, n - 1));
    i %= n;
    // In C++ the remainder keeps the sign, so a negative speed needs this: i = -2 with 3 sprites
    // becomes 1.
    if (i < 0) i += n;
    return int(i);
}

Sprite Tilemap::GetSprite(Vec3i cell) const {
    const Cell* c = GetCell(cell);
    if (!c) return {};
    if (c->animated) return c->animation.animatedSprites[std::size_t(GetAnimationFrame(cell))];
    return c->data.sprite;
}

Color Tilemap::GetColor(Vec3i cell) const {
    const Cell* c = GetCell(cell);
    return c ? c->data.color : Color::White();
}

TileColliderType Tilemap::GetColliderType(Vec3i cell) const {
    const Cell* c = GetCell(cell);
    return c ? c->data.colliderType : TileColliderType::None;
}

GameObject* Tilemap::GetInstantiatedObject(Vec3i cell) const {
    const Cell* c = GetCell(cell);
    return c ? c->instance.Get() : nullptr;
}

void Tilemap::ForEachCell(const std::function<void(Vec3i, const Cell&)>& fn) const {
    for (auto& [k, c] : _cells) fn(CellOfKey(k), c);
}

void Tilemap::OnDestroy() {
    // Cells are dropped directly instead of through SetTile, so listeners get no events during
    // teardown.
    _cells.clear();
    onCellChanged.Clear();
}

} // namespace engine
