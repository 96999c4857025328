#pragma once
// Per-canvas cache of text layouts (internal to engine_render).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/Canvas2D.h"
#include "engine/render/Text.h"

namespace engine {

struct Canvas2D::TextCache {
    struct Entry {
        TextLayout layout;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::string, Entry> entries;
    std::uint64_t lastSweep = 0;
};

} // namespace engine
