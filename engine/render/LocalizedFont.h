#pragma once
// Fonts per language: a table from locale code to font. A locale without an entry (and every
// locale by default, en and ru included) uses DejaVu Sans, which covers Latin and Cyrillic.
// When the locale changes and its font differs, OnFontChanged is raised with the new font, so
// texts can swap theirs.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/render/Font.h"

namespace engine {

class LocalizedFont {
public:
    // Subscribes to Localization::OnLocaleChanged (again after Localization::Reset dropped it).
    static void Install();
    static void Set(std::string locale, std::shared_ptr<Font> font);
    // Opens the font files; false (logged) when they cannot be read, leaving the table as it was.
    static bool SetFiles(std::string locale, const std::string& regularPath, const std::string& boldPath = "");
    static void Remove(std::string_view locale);
    // The font for a locale ("pt-BR" falls back to "pt", then to the default).
    static std::shared_ptr<Font> For(std::string_view locale);
    // The font of the selected locale.
    static std::shared_ptr<Font> Current();
    // The font announced last (Current() at Install), or the default before Install; cheap.
    static std::shared_ptr<Font> Active();
    static inline Event<const std::shared_ptr<Font>&> OnFontChanged;

    // Empties the table and drops the subscription and the subscribers.
    static void Reset();
};

} // namespace engine
