#pragma once
// The app's data folder (saves, preferences, logs): --data-dir, else $XDG_DATA_HOME/frolix,
// else ~/.local/share/frolix. It is created on first use.
#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
public:
    static void Set(const std::filesystem::path& path);
    // Forgets a Set path; the default applies again (tests call it between cases).
    static void Reset();
    // The folder, created on first use (a failure to create it is logged once per folder).
    static std::filesystem::path Path();
    // A file in the folder; leading slashes of the name are dropped ("/settings.json" works).
    static std::filesystem::path File(std::string_view name);
    static std::filesystem::path DefaultPath();
};

} // namespace engine
