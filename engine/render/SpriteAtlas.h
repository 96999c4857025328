#pragma once
// The procedural sprite atlas: every sprite the game names is described in assets/sprites.json
// (shapes, colours, outlines, pivot, pixels per unit, glyphs, nine-slice borders, character
// faces composed from parts) and drawn into a picture on first use. A name the atlas does
// not know logs one error and gives a magenta checker, so a typo shows on screen.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Types.h"
#include "engine/render/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

struct SpriteData;

// A handle to one atlas entry; cheap to copy. An empty handle is "no sprite".
class Sprite {
public:
    Sprite() = default;
    explicit operator bool() const { return _data != nullptr; }
    bool operator==(const Sprite& o) const { return _data == o._data; }

    const std::string& Name() const;
    Vec2i PixelSize() const;
    float PixelsPerUnit() const;
    Vec2 Size() const;         // in world units: pixels / pixels per unit
    Vec2 Pivot() const;        // 0..1 from the lower-left corner
    Border GetBorder() const;  // nine-slice border in pixels (left, bottom, right, top)
    bool IsPlaceholder() const;
    // The picture, drawn on first use. Never null for a non-empty handle.
    std::shared_ptr<Image> GetImage() const;

private:
    friend class SpriteAtlas;
    explicit Sprite(std::shared_ptr<SpriteData> d) : _data(std::move(d)) {}
    std::shared_ptr<SpriteData> _data;
};

class SpriteAtlas {
public:
    SpriteAtlas();
    ~SpriteAtlas();

    // The atlas the game draws from.
    static SpriteAtlas& Shared();
    // Loads a sprites file into the shared atlas (replacing what it held). False, with a
    // logged error, when the file is missing or malformed; the atlas then stays as it was.
    static bool Load(const std::string& path);
    // Looks a sprite up in the shared atlas; never empty (see Find).
    static Sprite Get(std::string_view name);

    bool LoadFile(const std::string& path);
    // Entries from parsed JSON; `origin` names the source in messages. Bad entries are logged and skipped.
    bool LoadJson(nlohmann::ordered_json doc, const std::string& origin = "sprites");
    // The named sprite, or the placeholder (one error per missing name).
    Sprite Find(std::string_view name);
    bool Has(std::string_view name) const;
    // Names in file order, optionally only those that start with `prefix` (e.g. "face/").
    std::vector<std::string> Names(std::string_view prefix = {}) const;
    // The checker shown for missing names.
    Sprite Placeholder();
    // Forgets every entry and every reported miss.
    void Clear();
    // Pictures are drawn this many times larger and averaged down, for smooth edges.
    static constexpr int kSupersample = 3;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
