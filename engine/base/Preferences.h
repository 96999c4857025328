#pragma once
// Stored key-value preferences, one JSON object in "preferences.json" in the data folder.
// Loaded on first use (and again after the data folder changes); written by Save only.
// A corrupt file is moved aside and the preferences start empty.
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    // A value of another type than asked for answers the default (an int reads as a float).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file when something changed since the last load or save.
    static bool Save();
    // Drops what is in memory without saving (tests call it between cases).
    static void Reset();

    static constexpr const char* FileName = "preferences.json";
};

} // namespace engine
