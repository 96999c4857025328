/*
 * Finds the text for a table and key in the selected locale, then in the fallback locale, and
 * fills its placeholders with arguments. The locale is picked and its files are read at first use,
 * then both are kept in one shared state. The helpers that touch this state take no lock
 * themselves and rely on the public methods to hold its mutex. Changes that can alter a text also
 * raise a revision number, which is read without the lock.
 */
#include "engine/base/Localization.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Assets.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"

namespace engine {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;
using Tables = std::map<std::string, Table, std::less<>>;

struct LocState {
    // Recursive because Get holds it while Selected calls SystemLanguage, which locks again.
    std::recursive_mutex mutex;
    std::filesystem::path assetsDir;
    // Unset means the folder has not been scanned; an empty list means it was scanned and held no
    // locale.
    std::optional<std::vector<std::string>> locales;
    // Map nodes do not move, so a table reference stays good while other locales load, until the
    // map is cleared.
    std::map<std::string, Tables, std::less<>> loaded;
    // Unset until first needed. Once set, a new fallback or system language does not change it;
    // SelectLocale and Reset do.
    std::optional<std::string> selected;
    std::string fallback = "en";
    std::string systemOverride;
    // Holds "locale/table/key" for each text already reported missing.
    std::set<std::string> warned;
};
LocState& L() {
    static LocState s;
    return s;
}

std::filesystem::path StringsDir() {
    auto& s = L();
    return (s.assetsDir.empty() ? Assets::Root() : s.assetsDir) / "strings";
}

const std::vector<std::string>& Locales() {
    auto& s = L();
    if (s.locales) return *s.locales;
    // The list exists before the scan, so a missing folder gives an empty result that is kept
    // until SetAssetsDir or Reset.
    s.locales.emplace();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(StringsDir(), ec)) {
        const auto& p = entry.path();
        if (entry.is_regular_file() && p.extension() == ".json") s.locales->push_back(p.stem().string());
    }
    // Directory order is unspecified. Sorting makes the first locale, and the first match by
    // language, the same on each run.
    std::sort(s.locales->begin(), s.locales->end());
    return *s.locales;
}

bool IsAvailable(std::string_view code) {
    const auto& all = Locales();
    return std::find(all.begin(), all.end(), code) != all.end();
}

// Joins nested keys with dots: {"a": {"b": "x"}} with an empty prefix gives out["a.b"] = "x".
// Numbers, arrays and nulls are skipped.
void Flatten(const nlohmann::json& node, const std::string& prefix, Table& out) {
    for (const auto& [k, v] : node.items()) {
        const std::string key = prefix.empty() ? k : prefix + "." + k;
        if (v.is_string()) out[key] = v.get<std::string>();
        else if (v.is_object()) Flatten(v, key, out);
    }
}

const Tables& TablesOf(const std::string& code) {
    auto& s = L();
    if (auto it = s.loaded.find(code); it != s.loaded.end()) return it->second;
    // The entry is made before the file is read, so a failed load is remembered as an empty set
    // and logged once, not at each lookup.
    Tables& tables = s.loaded[code];
    const auto path = StringsDir() / (code + ".json");
    std::string text;
    if (FileStore::Read(path, text) != ReadStatus::Ok) {
        Log::Errorf("Localization: no string table for \"{}\" at {}", code, path.string());
        // Without the main file, the locale's own folder of extra tables is not read either. A
        // main file that fails to parse does not stop that step.
        return tables;
    }
    try {
        const auto root = nlohmann::json::parse(text);
        if (!root.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [k, v] : root.items()) {
            if (v.is_string()) tables[""][k] = v.get<std::string>();
            else if (v.is_object()) Flatten(v, "", tables[k]);
        }
    } catch (const std::exception& e) {
        Log::Errorf("Localization: string table {} is unreadable: {}", path.string(), e.what());
    }
    // A minigame or screen keeps its own table in strings/<locale>/<table>.json, so no two of them
    // share a file; the file's stem names the table.
    std::error_code ec;
    std::vector<std::filesystem::path> extra;
    // With the error code passed in, a locale that has no folder simply gives no entries.
    for (const auto& entry : std::filesystem::directory_iterator(StringsDir() / code, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") extra.push_back(entry.path());
    // Keeps the load order, and so the order of logged errors, repeatable.
    std::sort(extra.begin(), extra.end());
    for (const auto& file : extra) {
        std::string body;
        if (FileStore::Read(file, body) != ReadStatus::Ok) {
            Log::Errorf("Localization: string table {} could not be read", file.string());
            continue;
        }
        // Each file has its own try, so a broken one costs only its own table.
        try {
            const auto root = nlohmann::json::parse(body);
            if (!root.is_object()) throw std::runtime_error("not a JSON object");
            // A table of this name from the main file is added to, not replaced; where a key is in
            // both, the text from this file wins.
            Flatten(root, "", tables[file.stem().string()]);
        } catch (const std::exception& e) {
            Log::Errorf("Localization: string table {} is unreadable: {}", file.string(), e.what());
        }
    }
    return tables;
}

// The locale among the available ones that best answers a code: exact, then by language ("pt-BR" -> "pt").
std::optional<std::string> Match(std::string_view code) {
    if (code.empty()) return std::nullopt;
    if (IsAvailable(code)) return std::string(code);
    // A code without '-' is taken whole, because substr accepts npos as the length.
    const auto language = code.substr(0, code.find('-'));
    // The first in sorted order wins: "pt" with only "pt-BR" and "pt-PT" present gives "pt-BR".
    for (const auto& l : Locales())
        if (std::string_view(l).substr(0, l.find('-')) == language) return l;
    return std::nullopt;
}

// Settles the locale once and caches it. The automatic pick is not written to the preferences;
// only SelectLocale does that.
const std::string& Selected() {
    auto& s = L();
    if (s.selected) return *s.selected;
    std::optional<std::string> pick;
    // Matching the stored code too means that a saved locale whose file is gone falls through to
    // the next choice.
    if (Preferences::HasKey(Localization::PreferenceKey)) pick = Match(Preferences::GetString(Localization::PreferenceKey));
    if (!pick) pick = Match(Localization::SystemLanguage());
    if (!pick) pick = Match(s.fallback);
    if (!pick && !Locales().empty()) pick = Locales().front();
    // An empty string records that there are no locales at all; Lookup then answers null without
    // trying to load anything.
    s.selected = pick.value_or("");
    return *s.selected;
}

// The pointer leads into the loaded tables, so callers must copy the text or finish with it before
// they release the lock.
const std::string* Lookup(const std::string& code, std::string_view table, std::string_view key) {
    if (code.empty()) return nullptr;
    const Tables& tables = TablesOf(code);
    auto t = tables.find(table);
    if (t == tables.end()) return nullptr;
    auto e = t->second.find(key);
    return e == t->second.end() ? nullptr : &e->second;
}

// Language part of a POSIX locale name ("ru_RU.UTF-8" -> "ru", "zh_TW" -> "zh-Hant").
std::string FromPosix(std::string_view name) {
    // These names carry no language; the empty answer lets SystemLanguage try its next variable.
    if (name.empty() || name == "C" || name == "POSIX") return "";
    // Cuts the encoding and modifier: "de_DE@euro" becomes "de_DE", and then "de" below.
    name = name.substr(0, name.find_first_of(".@"));
    const auto sep = name.find('_');
    const std::string language(name.substr(0, sep));
    const std::string_view region = sep == std::string_view::npos ? "" : name.substr(sep + 1);
    // Chinese is told apart by script: these three regions give Traditional, any other region or
    // none gives Simplified.
    if (language == "zh") return region == "TW" || region == "HK" || region == "MO" ? "zh-Hant" : "zh-Hans";
    return language;
}

// False for an empty string, so the format "0." is not taken as a zero pattern and the value
// prints plainly.
bool AllChar(std::string_view s, char c) { return !s.empty() && std::all_of(s.begin(), s.end(), [c](char x) { return x == c; }); }

} // namespace

// Turns a format into a minimum count of whole digits and a count of decimals, then pads the
// absolute value and puts the sign in front. Text ignores the format.
std::string SmartValue::ToString(std::string_view format) const {
    if (_kind == Kind::Text) return _text;
    const double real = _kind == Kind::Int ? double(_int) : _real;
    if (!format.empty()) {
        // "000" pads, "0.00" pads and fixes decimals, "Fn"/"Nn" fix decimals, "Dn" pads.
        const char f = format.front();
        // A width still at -1 after the parsing means the format was not recognised, and the value
        // prints as if it had none.
        int width = -1, decimals = -1;
        if (f == '0') {
            const auto dot = format.find('.');
            const auto whole = format.substr(0, dot);
            const auto frac = dot == std::string_view::npos ? std::string_view{} : format.substr(dot + 1);
            if (AllChar(whole, '0') && (dot == std::string_view::npos || AllChar(frac, '0'))) {
                width = int(whole.size());
                decimals = int(frac.size());
            }
        } else if ((f == 'F' || f == 'f' || f == 'N' || f == 'n' || f == 'D' || f == 'd') && format.size() <= 3) {
            // A bare "F" or "N" means two decimals and a bare "D" means no padding. The length
            // limit above leaves room for two digits at most.
            const int n = format.size() > 1 ? std::atoi(std::string(format.substr(1)).c_str()) : (f == 'D' || f == 'd' ? 0 : 2);
            if (f == 'D' || f == 'd') width = n, decimals = 0;
            else width = 0, decimals = n;
        }
        if (width >= 0) {
            std::string digits;
            if (decimals == 0) {
                // Reals round half away from zero, so 2.5 gives 3. The sign is added after
                // padding: -5 with "000" gives "-005".
                const long long v = _kind == Kind::Int ? _int : std::llround(real);
                digits = fmt::format("{:0{}}", v < 0 ? -v : v, width);
                return v < 0 ? "-" + digits : digits;
            }
            const double a = std::fabs(real);
            // The width given to fmt covers the whole number, the point and the decimals: "00.00"
            // asks for 2 + 2 + 1 = 5 characters, so 3.14159 gives "03.14".
            digits = fmt::format("{:0{}.{}f}", a, width + decimals + 1, decimals);
            // A negative value that rounds to zero loses its sign: -0.001 with "0.00" gives
            // "0.00", not "-0.00".
            return real < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" + digits : digits;
        }
    }
    if (_kind == Kind::Int) return std::to_string(_int);
    // Narrowing back to float matters: 0.1f held as a double would print as 0.10000000149011612.
    return _single ? fmt::format("{}", float(_real)) : fmt::format("{}", _real);
}

SmartArgs& SmartArgs::Set(std::string name, SmartValue value) {
    for (auto& [n, v] : _named)
        if (n == name) {
            v = std::move(value);
            return *this;
        }
    _named.emplace_back(std::move(name), std::move(value));
    return *this;
}

SmartArgs& SmartArgs::Add(SmartValue value) {
    _positional.push_back(std::move(value));
    return *this;
}

// Names are tried first, so a variable named "0" hides the first positional argument.
const SmartValue* SmartArgs::Find(std::string_view name) const {
    for (const auto& [n, v] : _named)
        if (n == name) return &v;
    // Only one to six digits count as an index, which also keeps atoi within the range of int.
    if (name.empty() || name.size() > 6 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    const size_t index = size_t(std::atoi(std::string(name).c_str()));
    return index < _positional.size() ? &_positional[index] : nullptr;
}

// Makes one pass over the pattern. Inserted values are not scanned again, so an argument that
// contains "{0}" appears as it is.
std::string Localization::Format(std::string_view pattern, const SmartArgs& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are taken before placeholders, so "{{0}}" gives "{0}" whatever the
        // arguments are.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = pattern.find('}', i + 1);
        // An opening brace that is never closed is copied with the rest of the pattern.
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string_view body = pattern.substr(i + 1, close - i - 1);
        // Splits name from format at the first colon: "{0:00}" with 7 looks up "0", formats with
        // "00" and gives "07".
        const size_t colon = body.find(':');
        const std::string_view name = body.substr(0, colon);
        const std::string_view format = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
        if (const SmartValue* v = args.Find(name)) out += v->ToString(format);
        else out += pattern.substr(i, close - i + 1);
        // Stops on the closing brace; the loop's own increment steps past it.
        i = close;
    }
    return out;
}

namespace {
// Relaxed order is enough, since readers only compare the number and get the texts under the
// mutex.
std::atomic<unsigned> g_revision{1};
void Touch() { g_revision.fetch_add(1, std::memory_order_relaxed); }
} // namespace

unsigned Localization::Revision() { return g_revision.load(std::memory_order_relaxed); }

LocalText LocalText::Composed(std::function<std::string()> make) {
    LocalText t;
    t._make = std::move(make);
    return t;
}

// An entry goes through Format even with no arguments, so its doubled braces come out single.
std::string LocalText::Resolve() const {
    if (_make) return _make();
    if (_entry) return Localization::Get(_table, _key, _args);
    return _literal;
}

// Drops what was read from the old folder, along with the record of warnings, but keeps the
// selected locale and the fallback.
void Localization::SetAssetsDir(const std::filesystem::path& dir) {
    Touch();
    std::lock_guard lock(L().mutex);
    L().assetsDir = dir;
    L().locales.reset();
    L().loaded.clear();
    L().warned.clear();
}

std::vector<std::string> Localization::AvailableLocales() {
    std::lock_guard lock(L().mutex);
    return Locales();
}

std::string Localization::SelectedLocale() {
    std::lock_guard lock(L().mutex);
    return Selected();
}

// Needs the exact code of an available locale; unlike the first pick, it does not match by
// language.
bool Localization::SelectLocale(std::string_view code) {
    std::string changed;
    {
        std::lock_guard lock(L().mutex);
        if (!IsAvailable(code)) {
            Log::Warningf("Localization: no locale \"{}\"", code);
            return false;
        }
        // Choosing the current locale again writes no preference and raises no event.
        if (Selected() == code) return true;
        L().selected = std::string(code);
        changed = *L().selected;
    }
    // From here on the lock is released, so listeners do not hold up other threads. The revision
    // moves first, so a listener that compares it already sees the change.
    Touch();
    // This changes the preferences in memory; Preferences::Save puts them on disk.
    Preferences::SetString(PreferenceKey, changed);
    OnLocaleChanged.Invoke(changed);
    return true;
}

void Localization::SetFallbackLocale(std::string code) {
    Touch();
    std::lock_guard lock(L().mutex);
    L().fallback = std::move(code);
}

std::string Localization::Get(std::string_view table, std::string_view key) {
    std::lock_guard lock(L().mutex);
    auto& s = L();
    const std::string& code = Selected();
    if (const std::string* text = Lookup(code, table, key)) return *text;
    std::string id = fmt::format("{}/{}/{}", code, table, key);
    // Warns even when the fallback has the text, so gaps in a translation show up in the log.
    if (s.warned.insert(id).second) Log::Warningf("Localization: no text for \"{}\" in table \"{}\" ({})", key, table, code);
    // The check keeps TablesOf from logging an error for a fallback that has no file.
    if (code != s.fallback && IsAvailable(s.fallback))
        if (const std::string* text = Lookup(s.fallback, table, key)) return *text;
    return std::string(key);
}

// The inner Get returns a copy, so formatting runs without the lock.
std::string Localization::Get(std::string_view table, std::string_view key, const SmartArgs& args) {
    return Format(Get(table, key), args);
}

// Looks only in the selected locale and logs no missing key; Get may still find a text in the
// fallback.
bool Localization::Has(std::string_view table, std::string_view key) {
    std::lock_guard lock(L().mutex);
    return Lookup(Selected(), table, key) != nullptr;
}

std::string Localization::SystemLanguage() {
    {
        std::lock_guard lock(L().mutex);
        if (!L().systemOverride.empty()) return L().systemOverride;
    }
    // Tried in POSIX order of precedence. A variable that is unset, empty or "C" passes the
    // question to the next.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string code = FromPosix(v);
            if (!code.empty()) return code;
        }
    }
    return "en";
}

void Localization::SetSystemLanguage(std::string code) {
    Touch();
    std::lock_guard lock(L().mutex);
    L().systemOverride = std::move(code);
}

std::string Localization::SystemLanguageName() {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"ca", "Catalan"},
        {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},     {"en", "English"},
        {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fi", "Finnish"},   {"fr", "French"},
        {"he", "Hebrew"},    {"hi", "Hindi"},      {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},
        {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"nb", "Norwegian"}, {"nl", "Dutch"},      {"no", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"},
        {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"sr", "SerboCroatian"},
        {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
        {"zh-Hans", "ChineseSimplified"}, {"zh-Hant", "ChineseTraditional"}, {"zh", "Chinese"},
    };
    const std::string code = SystemLanguage();
    // The full code goes first so that the two Chinese scripts keep their own names; "pt-BR" is
    // then found as "pt".
    if (auto it = names.find(code); it != names.end()) return it->second;
    if (auto it = names.find(code.substr(0, code.find('-'))); it != names.end()) return it->second;
    return "Unknown";
}

// The stored preference is left alone, so the next use may pick the same locale from it again.
void Localization::Reset() {
    Touch();
    {
        std::lock_guard lock(L().mutex);
        auto& s = L();
        s.assetsDir.clear();
        s.locales.reset();
        s.loaded.clear();
        s.selected.reset();
        s.fallback = "en";
        s.systemOverride.clear();
        s.warned.clear();
    }
    OnLocaleChanged.Clear();
}

} // namespace engine
