/*
 * Stores JSON as scrambled text in save files and reads it back, keeping the previous save as a
 * backup. Saving serializes, scrambles, writes a temporary file and then swaps it in by renames;
 * loading unscrambles and parses the main file and turns to the backup when the main one is gone.
 * Both directions take the key from ToolsSettings, which therefore has to be the same at save and
 * load. Small getters read members of loaded nodes with fallback values.
 */
#include "services/Utils.h"

#include <stdexcept>
#include <system_error>

#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "services/ToolsSettings.h"

namespace Quorrel::MobileTools {

namespace {

namespace fs = std::filesystem;

// UTF-8 to UTF-16 units. Three-byte forms of surrogates are taken as they are, so a scrambled
// text with lone surrogates comes back unit for unit; broken bytes read as U+FFFD.
std::u16string ToUnits(const std::string& text) {
    std::u16string units;
    units.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    // The bound is tested before the byte, so a sequence cut off at the end of the text fails here
    // without reading past it.
    auto continuation = [&](std::size_t at) { return at < n && (p[at] & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = p[i];
        // These defaults stand when no branch matches: one byte is consumed, U+FFFD comes out, and
        // decoding resumes at the next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && continuation(i + 1)) {
            cp = (char32_t(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
            cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            cp = (char32_t(c & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12) | (char32_t(p[i + 2] & 0x3F) << 6) |
                 (p[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // U+1F600 leaves 0xF600 here; its upper ten bits, 0x3D, and lower ten, 0x200, give the
            // pair D83D DE00.
            cp -= 0x10000;
            units.push_back(char16_t(0xD800 + (cp >> 10)));
            units.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else if (cp < 0x10000) {
            units.push_back(char16_t(cp));
        } else {
            units.push_back(u'\uFFFD');
        }
    }
    return units;
}

void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string FromUnits(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendCodePoint(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendCodePoint(out, u);  // a lone surrogate keeps its three-byte form
        }
    }
    return out;
}

// Walks objects and arrays itself, so a null at any depth throws, where dump would write it out.
// Invalid UTF-8 in strings is replaced instead of throwing.
void WriteJson(std::string& out, const Utils::Json& value) {
    switch (value.type()) {
    case Utils::Json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out.push_back(',');
            first = false;
            out += Utils::Json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out.push_back(':');
            WriteJson(out, it.value());
        }
        out.push_back('}');
        break;
    }
    case Utils::Json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& item : value) {
            if (!first) out.push_back(',');
            first = false;
            WriteJson(out, item);
        }
        out.push_back(']');
        break;
    }
    case Utils::Json::value_t::null:
    case Utils::Json::value_t::discarded: throw std::invalid_argument("a save file cannot hold a null value");
    default: out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); break;
    }
}

void FailAt(int& failAtStep, int step) {
    if (failAtStep != step) return;
    // Cleared before the throw, so a set step fails one save and the next one runs through.
    failAtStep = 0;
    throw std::runtime_error("injected failure at step " + std::to_string(step));
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw std::runtime_error("cannot rename " + from.string() + " to " + to.string() + ": " + ec.message());
}

void Remove(const fs::path& path) {
    std::error_code ec;
    // A file that does not exist is no error for fs::remove, so callers need not check first.
    fs::remove(path, ec);
    if (ec) throw std::runtime_error("cannot delete " + path.string() + ": " + ec.message());
}

// The scrambled file's JSON, or none; an unreadable file is moved aside.
std::optional<Utils::Json> ReadScrambled(const fs::path& path) {
    std::string text;
    switch (engine::FileStore::Read(path, text)) {
    case engine::ReadStatus::Missing: return std::nullopt;
    case engine::ReadStatus::Error: engine::FileStore::MoveAside(path, "read error"); return std::nullopt;
    case engine::ReadStatus::Ok: break;
    }
    try {
        // Parsing doubles as the check of key and content: an empty file, or normally one
        // scrambled with another key, fails here and is moved aside.
        return Utils::Json::parse(Utils::EncryptDecrypt(text, ToolsSettings::Instance()->saveFileKey));
    } catch (const nlohmann::json::exception& e) {
        engine::FileStore::MoveAside(path, e.what());
        return std::nullopt;
    }
}

} // namespace

fs::path Utils::SaveFolderPath() { return engine::DataFolder::Path() / "SaveFiles"; }

// Replaces the main file by way of temp and backup: after saving A, B and C, main holds C and
// backup holds B. Exceptions from the steps are logged and not passed on, so the caller gets no
// sign of a failed save.
void Utils::SaveToFile(const Json& data, const fs::path& folderPath, const std::string& filename) {
    const fs::path main = folderPath / (filename + ".json");
    const fs::path temp = folderPath / (filename + "_temp.json");
    const fs::path backup = folderPath / (filename + "_backup.json");
    bool mainMovedAway = false;
    try {
        std::error_code ec;
        fs::create_directories(folderPath, ec);
        if (ec) throw std::runtime_error("cannot create " + folderPath.string() + ": " + ec.message());
        // Built before any save file is touched, so a null in data, which throws here, leaves main
        // and backup as they were.
        const std::string text = EncryptDecrypt(ConvertToJsonString(data, false), ToolsSettings::Instance()->saveFileKey);

        FailAt(_failAtStep, 3);
        Remove(temp);
        if (!engine::FileStore::WriteAtomic(temp, text)) throw std::runtime_error("cannot write " + temp.string());

        FailAt(_failAtStep, 4);
        if (engine::FileStore::Exists(main)) {
            // The older backup goes only once temp is written. From the rename below until temp
            // takes its place, the previous save exists under the backup name.
            Remove(backup);
            Rename(main, backup);
            mainMovedAway = true;
        }

        FailAt(_failAtStep, 5);
        Rename(temp, main);
    } catch (const std::exception& e) {
        // Only a main file that this save moved away comes back from the backup: before that
        // the main file is the newest whole version and the backup an older one.
        std::error_code ec;
        if (mainMovedAway && fs::exists(backup, ec)) {
            // The error_code overloads keep a failing clean-up from throwing out of this handler.
            fs::remove(main, ec);
            fs::rename(backup, main, ec);
        }
        fs::remove(temp, ec);
        engine::Log::Error("An exception occured while saving to " + main.string());
        engine::Log::Error(e.what());
    }
}

std::optional<Utils::Json> Utils::LoadSaveFile(const fs::path& folderPath, const std::string& filename) {
    const fs::path main = folderPath / (filename + ".json");
    if (auto node = ReadScrambled(main)) return node;
    if (engine::FileStore::Exists(main)) return std::nullopt;  // unreadable and could not be moved aside
    const fs::path backup = folderPath / (filename + "_backup.json");
    // Checked before the warning, so a first start with neither file returns quietly.
    if (!engine::FileStore::Exists(backup)) return std::nullopt;
    engine::Log::Warning("Utils: " + main.filename().string() + " is missing; reading " + backup.filename().string());
    return ReadScrambled(backup);
}

// XOR is its own inverse, so one function serves both directions: with key 0x0159, 'A' (0x0041)
// becomes 0x0118, and a second pass restores it. It works on UTF-16 units, and just the low 16
// bits of key count.
std::string Utils::EncryptDecrypt(const std::string& inText, int key) {
    std::u16string units = ToUnits(inText);
    const auto k = static_cast<char16_t>(key & 0xFFFF);
    for (auto& u : units) u = char16_t(u ^ k);
    return FromUnits(units);
}

std::string Utils::ConvertToJsonString(const Json& data, bool addQuoteEscapes) {
    std::string json;
    WriteJson(json, data);
    if (!addQuoteEscapes) return json;
    std::string escaped;
    escaped.reserve(json.size() + 16);
    for (char c : json) {
        // Backslashes are escaped too, so escapes already in the JSON survive one round of
        // unescaping. {"a":1} becomes {\"a\":1}.
        if (c == '"' || c == '\\') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

int Utils::GetInt(const Json& node, const std::string& member) {
    if (!node.is_object()) return 0;
    auto it = node.find(member);
    if (it == node.end() || !it->is_number()) return 0;
    // A fraction is cut toward zero, so 2.9 gives 2. A boolean is not a number here and has
    // already given 0.
    return it->get<int>();
}

bool Utils::GetBool(const Json& node, const std::string& member) {
    if (!node.is_object()) return false;
    auto it = node.find(member);
    if (it == node.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Compared as double so that 0.5 counts as true; as int it would become 0.
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

} // namespace Quorrel::MobileTools
