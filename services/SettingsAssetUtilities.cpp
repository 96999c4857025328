/*
 * Finds and loads the JSON behind a settings asset, and logs why defaults are used when that
 * fails.
 */
#include "services/SettingsAssetUtilities.h"

#include <filesystem>

#include "engine/base/Assets.h"
#include "engine/base/Log.h"

namespace Quorrel::MobileTools {

std::string SettingsAssetUtilities::ResourcePath(const std::string& name) {
    return std::string(ResourcesFolder) + "/" + name + AssetExtension;
}

bool SettingsAssetUtilities::LoadResource(const std::string& name, nlohmann::json& out) {
    // The key has no extension: LoadJson takes it in this form, while the existence check adds
    // ".json" itself.
    const std::string key = std::string(ResourcesFolder) + "/" + name;
    // Asked first, so a missing asset is an information line and not the loader's error.
    if (!engine::Assets::IsSafeKey(key) || !std::filesystem::exists(engine::Assets::Path(key + AssetExtension))) {
        engine::Log::Info("Settings asset " + ResourcePath(name) + " not found; using defaults");
        return false;
    }
    return engine::Assets::LoadJson(key, out);
}

// Reached when the JSON was loaded but from_json threw while filling the asset.
void SettingsAssetUtilities::ReportUnreadable(const std::string& name, const char* why) {
    engine::Log::Error("Settings asset " + ResourcePath(name) + " unreadable (" + why + "); using defaults");
}

} // namespace Quorrel::MobileTools
