#pragma once
// Draws the floor's platforms as squares, farthest first. A platform's size is scaled to world
// units by `unitSize`. The engine's particles carry one angle and one size, so the platforms
// are drawn here from the level's own records: a platform is a block, so its turns about x and y
// show as a squash of the square that is whole again at every quarter turn, its turn about z as
// a turn, and its depth as a darker square that loses its side.
#include <vector>

#include "engine/render/Renderer.h"
#include "games/survival/falling/FallingJobs.h"

namespace Quorrel::Frolix::Games::Falling {

class FloorRenderer : public engine::Renderer {
public:
    // Designer-set.
    engine::Color startColor = engine::Color::White();  // of every platform when first made
    float unitSize = 1;      // world side of a platform of size 1
    float nearDepth = -5, farDepth = 2;  // z of a standing and of a fallen platform
    engine::Vec2 sideOffset{0.06f, -0.12f};  // of the side below a standing platform

    std::vector<Platform> particles;

    // `count` fresh platforms in the start colour.
    void Emit(int count);
    void Draw(engine::RenderContext& ctx) override;
    bool HasContent() const override { return !particles.empty(); }
};

} // namespace Quorrel::Frolix::Games::Falling
