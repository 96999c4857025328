#pragma once
// A seat's floating platform in Pantoon: tiles of the four seat colours. At each colour of a
// round every tile of the other colours sinks (its ground goes off at once, so nobody stands on
// it), stays down a while and rises again.
#include <array>
#include <vector>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Pantoon {

class Platform : public engine::Behaviour {
public:
    struct Tile {
        int colorIndex = 0;
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::Transform> topBody;
        engine::Ref<engine::SpriteRenderer> topRenderer;
        engine::Ref<engine::Collider2D> collider2D;        // the ground; off while down
        std::vector<engine::Ref<engine::GameObject>> actives;  // their layer follows the tile
    };

    // Designer-set.
    General::Enums::Players player = General::Enums::Players::Blue;
    engine::Ref<engine::Transform> body;  // the tiles hang under it while up
    std::vector<Tile> tiles;              // tile c is the tile of colour c
    engine::Ref<engine::Transform> mover; // carries the sinking tiles
    std::array<engine::Vec3, 4> offsets{};  // where the mover goes while down, by the colour kept
    engine::Vec3 underWaterMoverScale{0.9f, 0.9f, 1};
    engine::Vec3 upWaterTopScale{1, 1, 1};

    General::Enums::Players Player() const { return player; }
    bool IsActive() const { return _isActive; }
    // The world position of tile `index`'s body.
    engine::Vec3 operator[](int index) const;
    const Tile& TileAt(int index) const { return tiles[std::size_t(index)]; }

    void Init(bool activate);
    // The tiles of every colour but `colorIndex` sink over `time` seconds, and rise again; a
    // time of 0 or less puts them at the end at once.
    void UnderWater(int colorIndex, float time);
    void UpWater(int colorIndex, float time);
    engine::Routine UnderWaterAsync(int colorIndex, float time);
    engine::Routine UpWaterAsync(int colorIndex, float time);

private:
    engine::Transform* Body() { return body ? body.Get() : &transform(); }
    // Sets the sunk share t (0 up, 1 down) on the mover and the tops of the other colours.
    void SetSunk(int colorIndex, float t);

    bool _isActive = false;
    int _upWaterLayer = 0;
    int _underWaterLayer = 0;
};

} // namespace Quorrel::Frolix::Games::Pantoon
