#pragma once
// The switches of the mobile tools, read from the settings asset "ToolsSettings".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/SingletonSettingsAsset.h"

namespace Quorrel::MobileTools {

class ToolsSettings : public SingletonSettingsAsset<ToolsSettings> {
public:
    enum class DebugMode : int { Disabled = 0, EditorOnly = 1, Enabled = 2 };
    enum class AnrSupervisorType : int { Disabled = 0, OnlyAds = 1, Always = 2 };
    enum class RemoteConfigType : int { String = 0, Bool = 1, Int = 2, Float = 3 };

    struct RemoteConfigValue {
        std::string key;
        RemoteConfigType type = RemoteConfigType::String;
        std::string stringValue;
        bool boolValue = false;
        int intValue = 0;
        float floatValue = 0;
    };

    DebugMode debugMode = DebugMode::Disabled;
    AnrSupervisorType anrSupervisor = AnrSupervisorType::Disabled;
    int anrTimeout = 2;
    int anrInterval = 5;
    bool reviewEnabled = false;
    bool appUpdateEnabled = false;
    bool analyticsServiceEnabled = false;
    bool crashReportsEnabled = false;
    bool analyticsEnabled = false;
    bool remoteConfigEnabled = false;
    std::vector<RemoteConfigValue> remoteConfigValueDefaults;
    bool notificationEnabled = false;
    // Scrambling key of the tools' save files (Utils). It hides the text from a casual look;
    // it is obfuscation, not security. Changing it makes existing files unreadable.
    int saveFileKey = DefaultSaveFileKey;

    // Below 0x400 a key keeps every UTF-16 unit on its side of the surrogate ranges.
    static constexpr int DefaultSaveFileKey = 0x0159;
};

void from_json(const nlohmann::json& j, ToolsSettings::RemoteConfigValue& v);
void to_json(nlohmann::json& j, const ToolsSettings::RemoteConfigValue& v);
void from_json(const nlohmann::json& j, ToolsSettings& s);
void to_json(nlohmann::json& j, const ToolsSettings& s);

} // namespace Quorrel::MobileTools
