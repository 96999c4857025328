/*
 * Turns the platform records into filled quads on the canvas. Emit replaces the records with blank
 * ones in the start colour, and Draw reads them without changing them, so whatever moves the floor
 * writes to the records between frames. Draw sorts indexes by depth, then gives a platform its
 * corners by squashing, turning and shifting a square, and fills a dark side under a lighter top.
 */
#include "games/survival/falling/FloorRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/render/Canvas2D.h"

namespace Quorrel::Frolix::Games::Falling {

namespace {

engine::Color Shade(PlatformColor c, float light) {
    return {float(c.r) / 255.f * light, float(c.g) / 255.f * light, float(c.b) / 255.f * light, float(c.a) / 255.f};
}

// A platform is a block: seen from above after a quarter turn about x or y it shows another
// face of the same size, and half-way through a turn it looks narrower.
engine::Vec2 CubeSquash(engine::Vec2 cosines) {
    // For a turn by angle t the larger of |cos t| and |sin t| is kept: 1 at 0 and 90 degrees,
    // about 0.87 at 60, and about 0.71 at 45, the narrowest.
    const auto fold = [](float c) {
        // Rounding can push a cosine just past 1, and the square root below would then give NaN.
        const float a = std::min(std::fabs(c), 1.f);
        return std::max(a, std::sqrt(1 - a * a));
    };
    return {fold(cosines.x), fold(cosines.y)};
}

} // namespace

void FloorRenderer::Emit(int count) {
    // A negative count gives an empty floor. Fresh records have size 0, so nothing shows until
    // they are placed.
    particles.assign(std::size_t(std::max(count, 0)), Platform{});
    const PlatformColor c = ColorBytes({startColor.r, startColor.g, startColor.b});
    for (auto& p : particles) p.color = c;
}

void FloorRenderer::Draw(engine::RenderContext& ctx) {
    auto& canvas = ctx.canvas;
    canvas.SetTransform(ctx.view);
    std::array<int, 128> order{};
    const int n = std::min<int>(int(particles.size()), int(order.size()));
    std::iota(order.begin(), order.begin() + n, 0);
    // Farther (larger z) first; ties keep platform order.
    std::stable_sort(order.begin(), order.begin() + n,
                     [&](int a, int b) { return particles[std::size_t(a)].position.z > particles[std::size_t(b)].position.z; });
    const float span = farDepth - nearDepth;
    for (int k = 0; k < n; ++k) {
        const Platform& p = particles[std::size_t(order[std::size_t(k)])];
        const engine::Vec2 squash = CubeSquash(engine::SquashFromEuler(p.rotation.x, p.rotation.y));
        const float half = p.size * unitSize / 2;
        const float radians = p.rotation.z * std::numbers::pi_v<float> / 180.f;
        const float c = std::cos(radians), s = std::sin(radians);
        // With depths -5 and 2, z = -1.5 gives 3.5 / 7 = 0.5. Equal depths count as standing
        // instead of dividing by zero.
        const float depth = span != 0 ? std::clamp((p.position.z - nearDepth) / span, 0.f, 1.f) : 0.f;
        const auto corners = [&](engine::Vec2 shift) {
            std::array<engine::Vec2, 4> out{};
            const engine::Vec2 local[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
            for (int i = 0; i < 4; ++i) {
                // The squash comes before the turn, so it narrows the platform along its own axes.
                const float x = local[i].x * squash.x, y = local[i].y * squash.y;
                out[std::size_t(i)] = {p.position.x + shift.x + x * c - y * s, p.position.y + shift.y + x * s + y * c};
            }
            return out;
        };
        // A sinking platform loses its side and dims into the dark below.
        const float light = 1 - 0.55f * depth;
        // The side's offset shrinks to zero at depth 0.5, so the side slips under the top and does
        // not pop out of sight.
        if (depth < 0.5f) {
            const auto side = corners({sideOffset.x * (1 - 2 * depth), sideOffset.y * (1 - 2 * depth)});
            canvas.FillConvex(side, Shade(p.color, 0.6f * light) * color);
        }
        const auto top = corners({});
        canvas.FillConvex(top, Shade(p.color, light) * color);
    }
}

} // namespace Quorrel::Frolix::Games::Falling
