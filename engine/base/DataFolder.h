#pragma once
// The app's data folder (saves, preferences, logs): --data-dir, else $XDG_DATA_HOME/frolix,
// else ~/.local/share/frolix. It is created on first use.
#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // Temporary: a folder the process made for itself and removes when it ends (a headless run
    // without --data-dir, a benchmark). No crash has to be survived there, so its files are
    // written without the flushes to disk; a kept folder keeps every flush.
    enum class Lifetime { Kept, Temporary };
    static void Set(const std::filesystem::path& path, Lifetime lifetime = Lifetime::Kept);
    // Forgets a Set path; the default applies again (tests call it between cases).
    static void Reset();
    // The folder, created on first use (a failure to create it is logged once per folder).
    static std::filesystem::path Path();
    // A file in the folder; leading slashes of the name are dropped ("/settings.json" works).
    static std::filesystem::path File(std::string_view name);
    static std::filesystem::path DefaultPath();
};

} // namespace engine
