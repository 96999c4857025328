#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Plenty for a screen of labels; the oldest runs go first.
constexpr std::size_t kMaxRuns = 3000;
// The drawn runs' pixels kept, in bytes: far more than one screen shows, far less than a long
// session of changing texts (timers, counters, animated sizes) would pile up.
constexpr std::size_t kMaxRunBytes = 16u << 20;
// Open faces (one per size and weight), each with its own glyph caches.
constexpr std::size_t kMaxFaces = 64;
// At this count the whole measure cache is emptied; there is no order of use to evict by.
constexpr std::size_t kMaxMeasures = 20000;
constexpr int kMinSize = 1, kMaxSize = 512;

bool EnsureTTF() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Errorf("Could not start SDL_ttf: {}", TTF_GetError());
        return false;
    }
    return true;
}

// Returned by reference so that Default can fill the slot and ResetDefault can empty it.
std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

// The letter ends the digits, so size 1 with text "2" ("1r2") differs from size 12 with no text
// ("12r"). The text must stay last: Measure and Render pass the key's tail to SDL_ttf as a
// null-terminated string, which a string_view does not guarantee.
std::string RunKey(std::string_view text, int size, bool bold) {
    std::string k = std::to_string(size);
    k += bold ? 'b' : 'r';
    k += text;
    return k;
}

// Asks fontconfig for a family's file; empty when fc-match is missing or knows nothing.
std::string FontconfigMatch(const std::string& pattern) {
    // Only plain family names reach the shell.
    for (char ch : pattern)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != ' ' && ch != '-' && ch != '_' && ch != ':') return {};
    // The format has no newline, so the output is usable as a path without trimming.
    const std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::array<char, 512> buf{};
    std::string out;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe.get())) out += buf.data();
    return out;
}
} // namespace

std::string Font::FindSystemFont(const std::string& family, bool bold) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string debian = std::string("/usr/share/fonts/truetype/dejavu/") + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    // The usual Debian path is tried first, which saves starting a process.
    if (family == "DejaVu Sans" && fs::exists(debian, ec)) return debian;
    std::string found = FontconfigMatch(family + (bold ? ":bold" : ""));
    // fontconfig answers with a substitute when the family is missing: accept only the family's own file.
    const std::string stem = fs::path(found).stem().string();
    // File names tend to omit the spaces: "DejaVu Sans" becomes "DejaVuSans", a prefix of
    // "DejaVuSans-Bold", while a substitute such as "NotoSans-Regular" is refused.
    std::string want = family;
    std::erase(want, ' ');
    if (!found.empty() && stem.starts_with(want) && fs::exists(found, ec)) return found;
    return {};
}

// Never returns null: on failure the font comes back with its paths unset. The probes only test
// that the files open; Face opens the sizes really used.
std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
    auto font = std::shared_ptr<Font>(new Font());
    if (!EnsureTTF()) return font;
    TTF_Font* probe = TTF_OpenFont(regularPath.c_str(), 16);
    if (!probe) {
        Log::Errorf("Could not open the font \"{}\": {}; text will not be drawn", regularPath, TTF_GetError());
        return font;
    }
    TTF_CloseFont(probe);
    font->_regularPath = regularPath;
    if (!boldPath.empty()) {
        if (TTF_Font* b = TTF_OpenFont(boldPath.c_str(), 16)) {
            TTF_CloseFont(b);
            font->_boldPath = boldPath;
        } else {
            Log::Warningf("Could not open the bold font \"{}\": {}; bold is synthesised", boldPath, TTF_GetError());
        }
    }
    return font;
}

// A failed search is kept in the slot too, so it is neither repeated nor logged again until
// ResetDefault.
std::shared_ptr<Font> Font::Default() {
    auto& slot = DefaultSlot();
    if (slot) return slot;
    const std::string regular = FindSystemFont("DejaVu Sans", false);
    const std::string bold = FindSystemFont("DejaVu Sans", true);
    if (regular.empty()) {
        Log::Error("The font DejaVu Sans was not found (install fonts-dejavu-core); text will not be drawn");
        slot = std::shared_ptr<Font>(new Font());
    } else {
        slot = Load(regular, bold);
    }
    return slot;
}

void Font::ResetDefault() { DefaultSlot().reset(); }

Font::~Font() {
    // After TTF_Quit the faces can no longer be closed, and the static default font may outlive
    // it.
    if (!TTF_WasInit()) return;
    for (auto& [k, f] : _faces) TTF_CloseFont(f.font);
}

// The font owns the returned face, and a later call may close it to make room, so don't store the
// pointer.
TTF_Font* Font::Face(int size, bool bold) {
    if (!IsValid()) return nullptr;
    size = std::clamp(size, kMinSize, kMaxSize);
    // Size and weight share one integer: 16 regular is 32, 16 bold is 33.
    const int key = size * 2 + (bold ? 1 : 0);
    ++_faceClock;
    if (auto it = _faces.find(key); it != _faces.end()) {
        it->second.lastUse = _faceClock;
        return it->second.font;
    }
    // Animated text passes through many sizes; only the recent faces stay open.
    if (_faces.size() >= kMaxFaces) {
        auto oldest = std::min_element(_faces.begin(), _faces.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        _faces.erase(oldest);
    }
    const bool ownBold = bold && !_boldPath.empty();
    TTF_Font* f = TTF_OpenFont((ownBold ? _boldPath : _regularPath).c_str(), size);
    if (!f) {
        Log::Errorf("Could not open the font \"{}\" at {} px: {}", _regularPath, size, TTF_GetError());
        return nullptr;
    }
    // Only without a bold file is the regular face thickened.
    if (bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    _faces[key] = {f, _faceClock};
    return f;
}

int Font::LineHeight(int size, bool bold) {
    TTF_Font* f = Face(size, bold);
    return f ? TTF_FontLineSkip(f) : size;
}

int Font::Ascent(int size, bool bold) {
    TTF_Font* f = Face(size, bold);
    return f ? TTF_FontAscent(f) : size;
}

int Font::Descent(int size, bool bold) {
    TTF_Font* f = Face(size, bold);
    return f ? TTF_FontDescent(f) : 0;
}

Vec2 Font::Measure(std::string_view text, int size, bool bold) {
    TTF_Font* f = Face(size, bold);
    if (!f) return {0, static_cast<float>(size)};
    const float lh = static_cast<float>(TTF_FontLineSkip(f));
    if (text.empty()) return {0, lh};
    std::string key = RunKey(text, size, bold);
    if (auto it = _measures.find(key); it != _measures.end()) return it->second;
    int w = 0, h = 0;
    // A failed measurement counts as width 0 and is cached like the others.
    if (TTF_SizeUTF8(f, key.c_str() + (key.size() - text.size()), &w, &h) != 0) w = 0;
    if (_measures.size() >= kMaxMeasures) _measures.clear();
    // The height is the line skip, not the measured h, so it doesn't vary with the letters.
    const Vec2 m{static_cast<float>(w), lh};
    _measures.emplace(std::move(key), m);
    return m;
}

// Runs are drawn in white so that a tint can give them any colour. Null means empty text, no face
// or a failed drawing.
std::shared_ptr<Image> Font::Render(std::string_view text, int size, bool bold) {
    if (text.empty()) return nullptr;
    TTF_Font* f = Face(size, bold);
    if (!f) return nullptr;
    std::string key = RunKey(text, size, bold);
    if (auto it = _runs.find(key); it != _runs.end()) {
        // Splicing moves the node without invalidating the iterator stored in the run.
        _lru.splice(_lru.begin(), _lru, it->second.lru);
        return it->second.image;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, key.c_str() + (key.size() - text.size()), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Errorf("Could not draw the text \"{}\": {}", text, TTF_GetError());
        return nullptr;
    }
    auto image = Image::FromSurface(s);
    if (!image) return nullptr;
    const std::size_t bytes = std::size_t(image->Width()) * std::size_t(image->Height()) * 4;
    // Either limit evicts: a 400 x 20 run counts 32,000 bytes, so about 524 of them fill the 16
    // MiB, well before 3000 runs. A single run above the byte limit empties the cache and is still
    // kept.
    while (!_lru.empty() && (_runs.size() >= kMaxRuns || _runBytes + bytes > kMaxRunBytes)) {
        auto oldest = _runs.find(_lru.back());
        _runBytes -= oldest->second.bytes;
        _runs.erase(oldest);
        _lru.pop_back();
    }
    // The list takes a copy of the key, so this must come before the key is moved into the map.
    _lru.push_front(key);
    _runBytes += bytes;
    _runs.emplace(std::move(key), Run{image, _lru.begin(), bytes});
    return image;
}

} // namespace engine
