#pragma once
// Where the data assets live, and loading them by key. The root is SetRoot's, else the
// FROLIX_ASSETS environment variable, else the build's assets folder. Keys are relative
// paths without extension ("catalogues/DataLevels"); keys that could leave the root are refused.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Assets {
public:
    // An empty path returns to the default root.
    static void SetRoot(const std::filesystem::path& dir);
    static std::filesystem::path Root();
    // root/relative; empty (and logged) when the relative path is refused.
    static std::filesystem::path Path(std::string_view relative);
    // Refuses empty keys, absolute paths, backslashes, NUL and any "..".
    static bool IsSafeKey(std::string_view key);

    // Reads <root>/<key>.json; false with a logged error when the key is refused, or the file is
    // missing or not JSON (out is then untouched).
    static bool LoadJson(std::string_view key, nlohmann::json& out);
    static bool LoadJson(std::string_view key, nlohmann::ordered_json& out);
    // Reads <root>/<relative> as text; false with a logged error when refused or missing.
    static bool ReadText(std::string_view relative, std::string& out);
};

} // namespace engine
