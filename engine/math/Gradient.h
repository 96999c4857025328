#pragma once
// Colour gradient over [0, 1]: colour keys and alpha keys, evaluated separately and combined.
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode {
    Blend,  // linear between keys
    Fixed,  // each key's value holds from the previous key up to its own time
};

class Gradient {
public:
    // White and opaque everywhere.
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);
    // Two colours, alpha taken from them.
    static Gradient TwoColors(Color from, Color to);

    GradientMode mode = GradientMode::Blend;

    // Keys are sorted by time; an empty list means white (colour) or opaque (alpha).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

    // `time` is clamped to [0, 1].
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

} // namespace engine
