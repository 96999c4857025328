#pragma once
// A picture in main memory (RGBA, 8 bits a channel). Sprites and text runs are drawn into
// images once; each canvas uploads an image to its own texture on first use and again
// whenever the image's version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Types.h"

struct SDL_Surface;

namespace engine {

class Image {
public:
    // A transparent picture; sizes below 1 become 1.
    static std::shared_ptr<Image> Create(int width, int height);
    // Takes ownership of the surface, converting it to RGBA when needed. Null on failure.
    static std::shared_ptr<Image> FromSurface(SDL_Surface* surface);
    // Reads a PNG (or any format SDL_image knows); null with a logged error on failure.
    static std::shared_ptr<Image> Load(const std::string& path);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Color GetPixel(int x, int y) const;          // transparent outside the picture
    void SetPixel(int x, int y, Color c);        // ignored outside the picture
    void Fill(Color c);
    // Writes a PNG through a temporary file, so a failed write keeps the old file whole.
    bool SavePNG(const std::string& path) const;
    // A grey copy (luminance, alpha kept), built once and cached.
    std::shared_ptr<Image> Greyscale() const;
    // True when no pixel has any alpha.
    bool IsEmpty() const;

    SDL_Surface* Surface() const { return _surface; }
    std::uint64_t Id() const { return _id; }
    std::uint32_t Version() const { return _version; }
    void MarkChanged() { ++_version; _grey.reset(); }

private:
    explicit Image(SDL_Surface* s);
    SDL_Surface* _surface = nullptr;
    int _width = 0, _height = 0;
    std::uint64_t _id = 0;
    std::uint32_t _version = 1;
    mutable std::shared_ptr<Image> _grey;
};

// "#RRGGBB", "#RRGGBBAA", "#RGB" or a few names (white, black, red, green, blue, yellow,
// orange, purple, pink, grey, clear). False leaves `out` as it was.
bool ParseColor(std::string_view text, Color& out);
// "#RRGGBB" in upper case (alpha left out), as rich-text colour tags want it.
std::string ColorToHex(Color c);

// Saves a surface as PNG through a temporary file and a rename.
bool SaveSurfacePNG(SDL_Surface* surface, const std::string& path);

} // namespace engine
