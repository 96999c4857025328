/*
 * Picks a font for a locale and announces it when a locale change leads to a different one. One
 * process-wide State holds the table, the subscription and the font last announced. A locale event
 * reaches OnLocale, which resolves the font through For and raises OnFontChanged. Set and Remove
 * announce nothing themselves; an edit shows at the next lookup or locale event.
 */
#include "engine/render/LocalizedFont.h"

#include <map>

#include "engine/base/Localization.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
struct State {
    std::map<std::string, std::shared_ptr<Font>, std::less<>> table;
    Subscription subscription = 0;
    std::shared_ptr<Font> current;  // the font last announced
};
// Never freed: fonts must not be closed by static destructors, after the font library quit.
State& S() {
    static auto* s = new State;
    return *s;
}

void OnLocale(const std::string& locale) {
    auto font = LocalizedFont::For(locale);
    // Fonts compare by pointer, so two locales sharing one Font object switch without an event.
    if (font == S().current) return;
    // Stored before the event, so a handler that calls Active() already gets the new font.
    S().current = font;
    LocalizedFont::OnFontChanged.Invoke(font);
}
} // namespace

void LocalizedFont::Install() {
    // Without this a second Install would make OnLocale run twice per change.
    if (S().subscription) Localization::OnLocaleChanged.Unsubscribe(S().subscription);
    S().subscription = Localization::OnLocaleChanged.Subscribe(OnLocale);
    S().current = Current();
}

void LocalizedFont::Set(std::string locale, std::shared_ptr<Font> font) {
    if (!font) {
        Remove(locale);
        return;
    }
    S().table[std::move(locale)] = std::move(font);
}

bool LocalizedFont::SetFiles(std::string locale, const std::string& regularPath, const std::string& boldPath) {
    auto font = Font::Load(regularPath, boldPath);
    if (!font->IsValid()) {
        Log::Errorf("Font for locale \"{}\" not set: \"{}\" cannot be read", locale, regularPath);
        return false;
    }
    Set(std::move(locale), std::move(font));
    return true;
}

void LocalizedFont::Remove(std::string_view locale) {
    if (auto it = S().table.find(locale); it != S().table.end()) S().table.erase(it);
}

std::shared_ptr<Font> LocalizedFont::For(std::string_view locale) {
    const auto& t = S().table;
    if (auto it = t.find(locale); it != t.end()) return it->second;
    // Only the part before the first dash is tried: "zh-Hant-TW" falls back to "zh", not to
    // "zh-Hant".
    if (auto dash = locale.find('-'); dash != std::string_view::npos)
        if (auto it = t.find(locale.substr(0, dash)); it != t.end()) return it->second;
    return Font::Default();
}

std::shared_ptr<Font> LocalizedFont::Current() { return For(Localization::SelectedLocale()); }

std::shared_ptr<Font> LocalizedFont::Active() { return S().current ? S().current : Font::Default(); }

void LocalizedFont::Reset() {
    if (S().subscription) Localization::OnLocaleChanged.Unsubscribe(S().subscription);
    // This zeroes the subscription id, so unsubscribing has to come first.
    S() = State{};
    OnFontChanged.Clear();
}

} // namespace engine
