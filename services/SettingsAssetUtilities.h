#pragma once
// Settings assets live as JSON files in the app's built-in resource folder ("Resources").
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorrel::MobileTools {

class SettingsAssetUtilities {
public:
    static constexpr const char* ResourcesFolder = "Resources";
    static constexpr const char* AssetExtension = ".json";

    // The asset called `name`, or a default-valued one (kept in memory only) when it is missing
    // or unreadable; a missing asset is named in an information line.
    template <class T>
    static std::unique_ptr<T> CreateFromResources(const std::string& name) {
        auto asset = std::make_unique<T>();
        nlohmann::json json;
        if (!LoadResource(name, json)) return asset;
        try {
            from_json(json, *asset);
        } catch (const std::exception& e) {
            ReportUnreadable(name, e.what());
            asset = std::make_unique<T>();
        }
        return asset;
    }

    // "Resources/<name>.json"
    static std::string ResourcePath(const std::string& name);

private:
    static bool LoadResource(const std::string& name, nlohmann::json& out);
    static void ReportUnreadable(const std::string& name, const char* why);
};

} // namespace Quorrel::MobileTools
