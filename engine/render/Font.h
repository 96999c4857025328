#pragma once
// Font: a TrueType face (regular and bold) opened through SDL2_ttf at any pixel size.
// Text is drawn white and tinted by vertex colour, so colour changes cost no new pictures;
// rendered runs are cached by size, weight and text.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
public:
    // Opens a face; the bold file is optional (bold then uses SDL_ttf's synthetic bold).
    // Never null: a font whose files cannot be read is invalid and draws nothing.
    static std::shared_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath = "");
    // DejaVu Sans (fontconfig first, then the Debian location). Logs clearly once when missing.
    static std::shared_ptr<Font> Default();
    // Where DejaVu Sans lives on this machine, or empty.
    static std::string FindSystemFont(const std::string& family, bool bold);
    // Frees the shared default (tests, shutdown).
    static void ResetDefault();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsValid() const { return !_regularPath.empty(); }
    const std::string& Path() const { return _regularPath; }

    // Metrics in pixels for a pixel size.
    int LineHeight(int pixelSize, bool bold = false);
    int Ascent(int pixelSize, bool bold = false);
    int Descent(int pixelSize, bool bold = false);  // negative, below the baseline
    // Advance width and line height of a single-line UTF-8 run.
    Vec2 Measure(std::string_view utf8, int pixelSize, bool bold = false);
    // The run drawn white on transparent (cached); null for empty text or an invalid font.
    std::shared_ptr<Image> Render(std::string_view utf8, int pixelSize, bool bold = false);
    // Opened faces (one per size and weight) and cached runs.
    std::size_t CachedRunCount() const { return _runs.size(); }
    std::size_t CachedRunBytes() const { return _runBytes; }
    std::size_t OpenFaceCount() const { return _faces.size(); }

    TTF_Font* Face(int pixelSize, bool bold);

private:
    Font() = default;
    std::string _regularPath, _boldPath;
    struct OpenFace {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<int, OpenFace> _faces;  // key: size * 2 + bold
    std::uint64_t _faceClock = 0;
    struct Run {
        std::shared_ptr<Image> image;
        std::list<std::string>::iterator lru;
        std::size_t bytes = 0;
    };
    std::size_t _runBytes = 0;  // pixels of the cached runs
    std::unordered_map<std::string, Run> _runs;
    std::list<std::string> _lru;  // most recent first
    std::unordered_map<std::string, Vec2> _measures;
};

} // namespace engine
