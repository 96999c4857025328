#pragma once
// String tables per locale, from <assets>/strings/<locale>.json. A file is one JSON object:
//   { "UI": { "play": "Play", "coins": "{0} coins" }, "title": "Frolix" }
// Each member holding an object is a table (deeper objects join their keys with '.': "a.b");
// members holding a string sit in the default table "". Locales are the file names, sorted.
// The choice is kept in the stored preference "selected-locale"; at first use it is taken from
// there, else from the system language, else the fallback locale ("en"), else the first one.
//
// Smart variables: "{name}" and "{0}" take a named variable (first) or a positional argument;
// "{0:00}" pads an integer with zeros, "{x:0.00}" / "{x:F2}" fix the decimals; "{{" and "}}"
// are literal braces. A placeholder with no value stays as written, so it shows on screen.
#include <concepts>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class SmartValue {
public:
    enum class Kind { Int, Real, Text };
    SmartValue(int v) : _kind(Kind::Int), _int(v) {}
    SmartValue(long v) : _kind(Kind::Int), _int(v) {}
    SmartValue(long long v) : _kind(Kind::Int), _int(v) {}
    SmartValue(unsigned v) : _kind(Kind::Int), _int(v) {}
    SmartValue(unsigned long v) : _kind(Kind::Int), _int((long long)v) {}
    SmartValue(unsigned long long v) : _kind(Kind::Int), _int((long long)v) {}
    SmartValue(float v) : _kind(Kind::Real), _real(v), _single(true) {}
    SmartValue(double v) : _kind(Kind::Real), _real(v) {}
    SmartValue(const char* v) : _kind(Kind::Text), _text(v ? v : "") {}
    SmartValue(std::string v) : _kind(Kind::Text), _text(std::move(v)) {}
    SmartValue(std::string_view v) : _kind(Kind::Text), _text(v) {}

    Kind kind() const { return _kind; }
    // The value as text, with an optional format ("00", "0.0", "F2", "D3"); see the file comment.
    std::string ToString(std::string_view format = {}) const;

private:
    Kind _kind;
    long long _int = 0;
    double _real = 0;
    bool _single = false;  // came from a float: printed as the shortest float text
    std::string _text;
};

class SmartArgs {
public:
    SmartArgs() = default;
    SmartArgs(std::initializer_list<SmartValue> positional) : _positional(positional) {}
    SmartArgs& Set(std::string name, SmartValue value);  // replaces a variable of that name
    SmartArgs& Add(SmartValue value);                     // the next positional argument
    const SmartValue* Find(std::string_view name) const;  // a named variable, else a positional index

private:
    std::vector<std::pair<std::string, SmartValue>> _named;
    std::vector<SmartValue> _positional;
};

// What a label shows: an entry of a string table with its arguments, a composed text made
// again from the tables each time, or a plain text. Labels given a localised one re-read it
// whenever the language changes, so a shown screen changes language with the rest.
class LocalText {
public:
    LocalText() = default;
    // A plain text, shown as it stands.
    template <class S>
        requires std::convertible_to<S, std::string_view>
    LocalText(const S& literal) : _literal(std::string_view(literal)) {}
    LocalText(std::string&& literal) : _literal(std::move(literal)) {}
    LocalText(std::string table, std::string key, SmartArgs args = {})
        : _table(std::move(table)), _key(std::move(key)), _args(std::move(args)), _entry(true) {}
    // A text composed from several entries (or with values), made again on each change.
    static LocalText Composed(std::function<std::string()> make);

    bool IsLocalized() const { return _entry || _make; }
    bool empty() const { return !IsLocalized() && _literal.empty(); }
    const std::string& table() const { return _table; }
    const std::string& key() const { return _key; }
    // The text in the selected locale (the plain text as it stands).
    std::string Resolve() const;
    // Moves the plain text out (what a label keeps when nothing is to be re-read).
    std::string TakeLiteral() { return std::move(_literal); }

private:
    std::string _literal, _table, _key;
    SmartArgs _args;
    std::function<std::string()> _make;
    bool _entry = false;
};

class Localization {
public:
    static constexpr const char* PreferenceKey = "selected-locale";

    // The folder holding strings/; empty returns to Assets::Root(). Drops loaded tables.
    static void SetAssetsDir(const std::filesystem::path& dir);
    static std::vector<std::string> AvailableLocales();
    static std::string SelectedLocale();
    // False (logged) for a locale with no table file. Stores the choice and raises
    // OnLocaleChanged when it differs from the current one.
    static bool SelectLocale(std::string_view code);
    static inline Event<const std::string&> OnLocaleChanged;
    static void SetFallbackLocale(std::string code);

    // The text in the selected locale, else in the fallback locale, else the key itself
    // (a missing key is logged once).
    static std::string Get(std::string_view table, std::string_view key);
    static std::string Get(std::string_view table, std::string_view key, const SmartArgs& args);
    static bool Has(std::string_view table, std::string_view key);
    static std::string Format(std::string_view pattern, const SmartArgs& args);
    // Changes whenever a text may read differently (a new locale, other tables): labels compare
    // it with the one they read at to know when to read again.
    static unsigned Revision();

    // The system language as a locale code ("en", "ru", "zh-Hans", ...) from LC_ALL,
    // LC_MESSAGES or LANG; the setter overrides it (empty returns to the environment).
    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string code);
    // The language's English name ("Russian", "ChineseSimplified", "Unknown").
    static std::string SystemLanguageName();

    // Forgets tables, choice, overrides and subscribers (tests call it between cases).
    static void Reset();
};

} // namespace engine
