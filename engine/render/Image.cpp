/*
 * Keeps pictures as SDL surfaces in one fixed pixel format, so pixel access and grey copies can
 * rely on the same byte layout. Create and Load both end in an Image that owns its surface, Load
 * by way of FromSurface, which converts other formats first. Changed pixels are announced through
 * the version number, which MarkChanged raises while dropping the cached grey copy. Colour parsing
 * and printing share the 0..255 channel scale, and PNG output goes through SaveSurfacePNG.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Counts up without reusing numbers, so an id stays distinct after its image is freed; 0 is not
// given out.
std::atomic<std::uint64_t> g_nextImageId{1};

// Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
} // namespace

// Needs a non-null surface, since it reads the size at once; the destructor frees it.
Image::Image(SDL_Surface* s) : _surface(s), _width(s->w), _height(s->h), _id(g_nextImageId++) {}

Image::~Image() {
    if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<Image> Image::Create(int width, int height) {
    // RGBA32 fixes the byte order as R, G, B, A in memory on any endianness, which lets the pixel
    // methods index bytes 0..3 directly.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Errorf("Could not create a {}x{} image: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    return std::shared_ptr<Image>(new Image(s));
}

std::shared_ptr<Image> Image::FromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The original is released whether or not the conversion worked, so the caller must not
        // use its pointer after this call.
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Errorf("Could not convert a picture to RGBA: {}", SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return std::shared_ptr<Image>(new Image(surface));
}

std::shared_ptr<Image> Image::Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Errorf("Could not read the picture \"{}\": {}", path, IMG_GetError());
        return nullptr;
    }
    return FromSurface(s);
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const std::uint8_t* p = row + x * 4;
    return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
}

// Unlike Fill, leaves the version and the cached grey copy alone, so call MarkChanged once after a
// batch of writes.
void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    auto* row = static_cast<std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
    std::uint8_t* p = row + x * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image::Fill(Color c) {
    SDL_FillRect(_surface, nullptr, SDL_MapRGBA(_surface->format, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)));
    MarkChanged();
}

bool Image::IsEmpty() const {
    for (int y = 0; y < _height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
        for (int x = 0; x < _width; ++x)
            if (row[x * 4 + 3] != 0) return false;
    }
    return true;
}

std::shared_ptr<Image> Image::Greyscale() const {
    if (_grey) return _grey;
    auto grey = Create(_width, _height);
    if (!grey) return nullptr;
    for (int y = 0; y < _height; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
        auto* dst = static_cast<std::uint8_t*>(grey->_surface->pixels) + y * grey->_surface->pitch;
        for (int x = 0; x < _width; ++x) {
            const std::uint8_t* p = src + x * 4;
            // The weights add up to 256, so the shift keeps white at 255; pure red gives 255 * 77
            // >> 8 = 76.
            auto l = static_cast<std::uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = l;
            dst[x * 4 + 3] = p[3];
        }
    }
    _grey = grey;
    return _grey;
}

bool ParseColor(std::string_view t, Color& out) {
    auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    if (!t.empty() && t[0] == '#') {
        t.remove_prefix(1);
        // Checks every digit first, because the arithmetic below would turn hex's -1 into a wrong
        // channel value unnoticed.
        for (char ch : t)
            if (hex(ch) < 0) return false;
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(hex(t[i]) * 16 + hex(t[i + 1])); };
        if (t.size() == 3) {
            // Times 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
            out = Color::FromRGBA8(static_cast<std::uint8_t>(hex(t[0]) * 17), static_cast<std::uint8_t>(hex(t[1]) * 17),
                                   static_cast<std::uint8_t>(hex(t[2]) * 17));
            return true;
        }
        if (t.size() == 6 || t.size() == 8) {
            out = Color::FromRGBA8(byte(0), byte(2), byte(4), t.size() == 8 ? byte(6) : 255);
            return true;
        }
        return false;
    }
    struct Named { std::string_view name; Color c; };
    static const Named names[] = {
        {"white", Color::White()}, {"black", Color::Black()}, {"red", {1, 0, 0}}, {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}}, {"yellow", {1, 0.92f, 0.016f}}, {"orange", {1, 0.65f, 0}},
        {"purple", {0.63f, 0.13f, 0.94f}}, {"pink", {1, 0.75f, 0.8f}}, {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}}, {"clear", Color::Clear()}};
    for (const auto& n : names)
        if (n.name == t) {
            out = n.c;
            return true;
        }
    return false;
}

std::string ColorToHex(Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}", ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

bool Image::SavePNG(const std::string& path) const { return SaveSurfacePNG(_surface, path); }

bool SaveSurfacePNG(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // An error here is not checked, as the write below then fails and logs.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Sits beside the target, so the rename stays within one directory and replaces the old file
    // only after a complete write.
    const std::string temp = path + ".tmp";
    if (IMG_SavePNG(surface, temp.c_str()) != 0) {
        Log::Errorf("Could not write the picture \"{}\": {}", path, IMG_GetError());
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // Logged before the remove, which overwrites ec.
        Log::Errorf("Could not write the picture \"{}\": {}", path, ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace engine
