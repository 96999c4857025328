#pragma once
// Small helpers shared by screens and minigames.
#include <vector>

#include "engine/base/Types.h"

namespace Quorrel::Frolix::General::Common {

struct ColorExtension {
    // Replaces the alpha of the element's colour; red, green and blue stay.
    template <class Graphic>
    static Graphic& ChangeAlpha(Graphic& graphic, float alpha) {
        if constexpr (requires { graphic.SetColor(graphic.color()); }) {
            graphic.SetColor(graphic.color().WithAlpha(alpha));
        } else {
            graphic.color = graphic.color.WithAlpha(alpha);
        }
        return graphic;
    }
};

struct Texture2DExtension {
    // Both sides strictly greater than size (a profile picture of 4 x 4 or less counts as none).
    template <class Texture>
    static bool Greater(const Texture& texture, int size) {
        if constexpr (requires { texture.width(); }) return texture.width() > size && texture.height() > size;
        else return texture.width > size && texture.height > size;
    }
};

struct Utils {
    static std::vector<engine::Vec3> ToVector3(const std::vector<engine::Vec2>& vectors) {
        std::vector<engine::Vec3> out;
        out.reserve(vectors.size());
        for (const auto& v : vectors) out.emplace_back(v.x, v.y, 0.f);
        return out;
    }
};

} // namespace Quorrel::Frolix::General::Common
