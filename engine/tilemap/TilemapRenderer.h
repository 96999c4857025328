#pragma once
// Draws a tile map layer through the cameras: each cell's sprite stretched over the cell, turned
// by the tile's transform about the cell's centre, tinted by renderer, map and tile colours.
// Animated cells show their current frame (Tilemap::GetAnimationFrame).
#include "engine/render/Renderer.h"

namespace engine {

class Tilemap;

class TilemapRenderer : public Renderer {
public:
    void Draw(RenderContext& ctx) override;
    bool GetWorldBounds(Rect& out) const override;
    bool HasContent() const override;

private:
    Tilemap* Map() const;
};

} // namespace engine
