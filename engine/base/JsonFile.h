#pragma once
// Plain records to and from JSON files. Use nlohmann::ordered_json where the key order is part
// of the file format: it keeps keys in insertion order through a load and a save.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

enum class JsonLoad {
    Loaded,   // out holds the file's value
    Missing,  // no file, or only blanks: use the defaults (nothing logged)
    Corrupt,  // unreadable or not JSON: moved aside, logged; use the defaults
};

class JsonFile {
public:
    template <class Json>
    static JsonLoad Load(const std::filesystem::path& path, Json& out) {
        std::string text;
        JsonLoad status = ReadForParse(path, text);
        if (status != JsonLoad::Loaded) return status;
        try {
            out = Json::parse(text);
            return JsonLoad::Loaded;
        } catch (const nlohmann::json::exception& e) {
            Reject(path, e.what());
            return JsonLoad::Corrupt;
        }
    }

    // indent -1 writes one compact line; invalid UTF-8 in strings is replaced, never thrown.
    template <class Json>
    static bool Save(const std::filesystem::path& path, const Json& value, int indent = -1) {
        return Write(path, value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    // For a file that parsed but does not hold what the caller expects (say, an array for a record).
    static void Reject(const std::filesystem::path& path, const std::string& reason);

private:
    static JsonLoad ReadForParse(const std::filesystem::path& path, std::string& text);
    static bool Write(const std::filesystem::path& path, const std::string& text);
};

} // namespace engine
