/*
 * Sinks and raises the tiles of a platform around the one colour that stays. Both moves are
 * routines that call SetSunk each frame with a share between 0 and 1: UnderWaterAsync first hangs
 * the tiles under the shared mover, and UpWaterAsync gives them back to the platform's body once
 * the mover is home. A rise must therefore follow its sinking with the same colour, and Init must
 * run first to look up the two layers.
 */
#include "games/survival/pantoon/Platform.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"

namespace Quorrel::Frolix::Games::Pantoon {

namespace {

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }

} // namespace

// A tile without a body falls back to the platform's position, or to the origin if that is unset
// too; the index itself is not checked.
engine::Vec3 Platform::operator[](int index) const {
    const Tile& tile = TileAt(index);
    if (tile.body) return tile.body->position();
    return body ? body->position() : engine::Vec3{};
}

void Platform::Init(bool activate) {
    _isActive = activate;
    _upWaterLayer = engine::LayerMask::NameToLayer("Default");
    _underWaterLayer = engine::LayerMask::NameToLayer("Water");
    gameObject().SetActive(activate);
}

void Platform::UnderWater(int colorIndex, float time) { StartRoutine(UnderWaterAsync(colorIndex, time)); }
void Platform::UpWater(int colorIndex, float time) { StartRoutine(UpWaterAsync(colorIndex, time)); }

// At t = 0.25 the mover is a quarter of the way to its offset and, with the default scale, at
// 0.975 of its width, while the sinking tops have an alpha of 0.75 and three quarters of their
// size.
void Platform::SetSunk(int colorIndex, float t) {
    if (auto* m = mover.Get()) {
        m->SetLocalPosition(offsets[std::size_t(std::clamp(colorIndex, 0, 3))] * t);
        m->SetLocalScale(Lerp({1, 1, 1}, underWaterMoverScale, t));
    }
    for (auto& tile : tiles) {
        if (tile.colorIndex == colorIndex) continue;
        if (auto* r = tile.topRenderer.Get()) r->color = r->color.WithAlpha(1 - t);
        if (auto* top = tile.topBody.Get()) top->SetLocalScale(upWaterTopScale * (1 - t));
    }
}

engine::Routine Platform::UnderWaterAsync(int colorIndex, float time) {
    for (auto& tile : tiles) {
        if (tile.colorIndex == colorIndex) continue;
        if (auto* b = tile.body.Get(); b && mover) b->SetParent(mover.Get(), true);
        for (auto& go : tile.actives)
            if (go) go->SetLayer(_underWaterLayer);
        // The collider goes off before the first frame of sinking, so the ground test already
        // fails while the tile still looks almost up.
        if (auto* c = tile.collider2D.Get()) c->SetEnabled(false);
    }
    if (time > 0)
        for (float elapsed = 0; elapsed <= time;) {
            elapsed += engine::Time::deltaTime();
            SetSunk(colorIndex, std::clamp(elapsed / time, 0.f, 1.f));
            co_await engine::NextFrame();
        }
    // With a time of 0 or less the loop is skipped, and this call alone brings the tiles down.
    SetSunk(colorIndex, 1);
}

engine::Routine Platform::UpWaterAsync(int colorIndex, float time) {
    if (time > 0)
        for (float elapsed = 0; elapsed <= time;) {
            elapsed += engine::Time::deltaTime();
            SetSunk(colorIndex, 1 - std::clamp(elapsed / time, 0.f, 1.f));
            co_await engine::NextFrame();
        }
    SetSunk(colorIndex, 0);
    // Only after the mover is back at zero offset and full scale do the tiles leave it and become
    // ground again; done earlier, they would be left part of the way down.
    for (auto& tile : tiles) {
        if (tile.colorIndex == colorIndex) continue;
        if (auto* b = tile.body.Get()) b->SetParent(Body(), true);
        for (auto& go : tile.actives)
            if (go) go->SetLayer(_upWaterLayer);
        if (auto* c = tile.collider2D.Get()) c->SetEnabled(true);
    }
}

} // namespace Quorrel::Frolix::Games::Pantoon
