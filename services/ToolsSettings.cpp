/*
 * Converts the tools' settings and their remote-config entries to and from JSON through from_json
 * and to_json pairs, which nlohmann::json finds by argument type. Loading goes field by field
 * through one helper, so a partial asset overrides just the fields it names, while saving writes
 * defaults out as well. Enums are written as integers, and the key strings of each pair must stay
 * equal, or a saved value would not be read back.
 */
#include "services/ToolsSettings.h"

namespace Quorrel::MobileTools {

namespace {
// A missing key keeps the default; a value of the wrong type is an error for the loader.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    // An explicit null counts as missing too: {"anrTimeout": null} leaves the default 2,
    // {"anrTimeout": 4} sets 4.
    if (auto it = j.find(key); it != j.end() && !it->is_null()) it->get_to(out);
}
} // namespace

void from_json(const nlohmann::json& j, ToolsSettings::RemoteConfigValue& v) {
    Read(j, "key", v.key);
    Read(j, "type", v.type);
    Read(j, "stringValue", v.stringValue);
    Read(j, "boolValue", v.boolValue);
    Read(j, "intValue", v.intValue);
    Read(j, "floatValue", v.floatValue);
}

void to_json(nlohmann::json& j, const ToolsSettings::RemoteConfigValue& v) {
    j = nlohmann::json{{"key", v.key},
                       {"type", static_cast<int>(v.type)},
                       {"stringValue", v.stringValue},
                       {"boolValue", v.boolValue},
                       {"intValue", v.intValue},
                       {"floatValue", v.floatValue}};
}

void from_json(const nlohmann::json& j, ToolsSettings& s) {
    // find on a non-object gives end(), so without this check an array would load as a full set of
    // defaults with no error.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "settings asset is not an object", &j);
    Read(j, "debugMode", s.debugMode);
    Read(j, "anrSupervisor", s.anrSupervisor);
    Read(j, "anrTimeout", s.anrTimeout);
    Read(j, "anrInterval", s.anrInterval);
    Read(j, "reviewEnabled", s.reviewEnabled);
    Read(j, "appUpdateEnabled", s.appUpdateEnabled);
    Read(j, "analyticsServiceEnabled", s.analyticsServiceEnabled);
    Read(j, "crashReportsEnabled", s.crashReportsEnabled);
    Read(j, "analyticsEnabled", s.analyticsEnabled);
    Read(j, "remoteConfigEnabled", s.remoteConfigEnabled);
    // A list that is present replaces the old one as a whole; its elements go through the overload
    // above.
    Read(j, "remoteConfigValueDefaults", s.remoteConfigValueDefaults);
    Read(j, "notificationEnabled", s.notificationEnabled);
    Read(j, "saveFileKey", s.saveFileKey);
}

void to_json(nlohmann::json& j, const ToolsSettings& s) {
    j = nlohmann::json{{"debugMode", static_cast<int>(s.debugMode)},
                       {"anrSupervisor", static_cast<int>(s.anrSupervisor)},
                       {"anrTimeout", s.anrTimeout},
                       {"anrInterval", s.anrInterval},
                       {"reviewEnabled", s.reviewEnabled},
                       {"appUpdateEnabled", s.appUpdateEnabled},
                       {"analyticsServiceEnabled", s.analyticsServiceEnabled},
                       {"crashReportsEnabled", s.crashReportsEnabled},
                       {"analyticsEnabled", s.analyticsEnabled},
                       {"remoteConfigEnabled", s.remoteConfigEnabled},
                       {"remoteConfigValueDefaults", s.remoteConfigValueDefaults},
                       {"notificationEnabled", s.notificationEnabled},
                       {"saveFileKey", s.saveFileKey}};
}

} // namespace Quorrel::MobileTools
