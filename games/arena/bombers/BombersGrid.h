#pragma once
// The cell grid every Bombers piece shares: what occupies a cell, the per-cell maps the bots
// plan on, and the interfaces of occupants and of what belts carry.
#include <cstddef>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
}

namespace Quorrel::Frolix::Games::Bomber {

using Cell = engine::Vec2i;

// An occupant of a cell: walls, bricks, bombs, ice blocks, magnets. Each writes and clears its
// own entry.
class IDestroy {
public:
    virtual ~IDestroy() = default;
    virtual engine::GameObject* Object() = 0;
    // True: a blast that reaches it calls Destroy; false: the blast stops before it.
    virtual bool CanDestroy() const = 0;
    virtual void Destroy() = 0;
};

// What belts move: bombs and pawns.
class IMoved {
public:
    virtual ~IMoved() = default;
    virtual bool CanMoved(const engine::Collider2D& belt) = 0;
    virtual void AddMove(engine::Vec2 move) = 0;
};

// Per-cell walkability and danger at the last refresh.
struct GridItem {
    engine::Vec2 position;  // world position of the cell centre
    bool walkable = false;  // no occupant
    bool dangerous = false; // a lying bomb's blast would reach it
    bool bonus = false;     // a pickup lies there (written by the pickup)
    unsigned long long frameUpdated = 0;
};

// Per-cell occupant summary at the last refresh.
struct DestroyItem {
    bool nullable = true;  // no occupant
    bool bomb = false;
    bool destroyable = false;
};

// A W x H array indexed [x, y]. Every access is bounds-checked: a cell outside reads as the
// `outside` value and a write there is dropped, so no caller can reach past the arrays.
template <class T>
class CellArray {
public:
    CellArray() = default;
    CellArray(int width, int height, T outside = {})
        : _w(width), _h(height), _outside(outside), _items(std::size_t(width > 0 && height > 0 ? width * height : 0)) {}

    int Width() const { return _w; }
    int Height() const { return _h; }
    bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < _w && c.y < _h; }
    const T& Get(Cell c) const { return Inside(c) ? _items[Index(c)] : _outside; }
    const T& Get(int x, int y) const { return Get(Cell{x, y}); }
    // Null outside the grid.
    T* At(Cell c) { return Inside(c) ? &_items[Index(c)] : nullptr; }
    bool Set(Cell c, T value) {
        if (!Inside(c)) return false;
        _items[Index(c)] = std::move(value);
        return true;
    }

private:
    std::size_t Index(Cell c) const { return std::size_t(c.x) * std::size_t(_h) + std::size_t(c.y); }
    int _w = 0, _h = 0;
    T _outside{};
    std::vector<T> _items;
};

// One cell's occupant, held weakly: an occupant whose object is gone reads as empty.
struct Occupant {
    engine::Ref<engine::Behaviour> ref;
    IDestroy* item = nullptr;

    IDestroy* Get() const { return ref ? item : nullptr; }
};

} // namespace Quorrel::Frolix::Games::Bomber
