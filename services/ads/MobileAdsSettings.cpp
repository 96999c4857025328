/*
 * Fills the nested settings structs from parsed JSON, one from_json overload per struct. The root
 * overload insists on an object, then hands single values to Read and sub-objects to ReadRecord,
 * which calls the overload of the nested type. Both helpers write straight into the caller's
 * struct, so a key the asset leaves out keeps the value that was there before, normally the
 * default from the header. NetworkIds lists the id constants in a fixed order.
 */
#include "services/ads/MobileAdsSettings.h"

namespace Quorrel::MobileTools {
namespace {
// A missing key and an explicit null both leave `out` untouched: with no "retryWaitTime" the wait
// stays 3, with 5 it becomes 5. A value of an incompatible type, such as a string for a number,
// makes get_to throw.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) it->get_to(out);
}
// Anything but an object is skipped without an error, unlike a mistyped value in Read. The
// unqualified from_json call is resolved by the type of `out`, so overloads defined further down
// are still found.
template <class T>
void ReadRecord(const nlohmann::json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && it->is_object()) from_json(*it, out);
}
} // namespace

void from_json(const nlohmann::json& j, MobileAdsSettings::PlatformSettings& s) {
    Read(j, "bannerNetworkId", s.bannerNetworkId);
    Read(j, "interstitialNetworkId", s.interstitialNetworkId);
    Read(j, "rewardNetworkId", s.rewardNetworkId);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::PrimaryPlatformConfig& c) {
    Read(j, "bannerUnitId", c.bannerUnitId);
    Read(j, "interstitialUnitId", c.interstitialUnitId);
    Read(j, "rewardUnitId", c.rewardUnitId);
    Read(j, "showBannerOnStart", c.showBannerOnStart);
    Read(j, "bannerSize", c.bannerSize);
    // A plain integer code, turned into a BannerPosition later by
    // PrimaryAdsNetworkHandler::PositionFor.
    Read(j, "adPosition", c.adPosition);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::PrimaryAdsConfig& c) {
    ReadRecord(j, "androidConfig", c.androidConfig);
    ReadRecord(j, "iosConfig", c.iosConfig);
    Read(j, "initializeDelay", c.initializeDelay);
    Read(j, "headlessInitializeDelay", c.headlessInitializeDelay);
    Read(j, "useTestAds", c.useTestAds);
    Read(j, "bannerTestUnitID", c.bannerTestUnitID);
    Read(j, "interstitialTestUnitID", c.interstitialTestUnitID);
    Read(j, "rewardedTestUnitID", c.rewardedTestUnitID);
    Read(j, "simulatedLoadDelay", c.simulatedLoadDelay);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::SecondaryPlatformConfig& c) {
    Read(j, "gameId", c.gameId);
    Read(j, "bannerPlacement", c.bannerPlacement);
    Read(j, "interstitialPlacement", c.interstitialPlacement);
    Read(j, "rewardPlacement", c.rewardPlacement);
    Read(j, "showBannerOnAppStart", c.showBannerOnAppStart);
    Read(j, "bannerPosition", c.bannerPosition);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::SecondaryAdsConfig& c) {
    // Both platform records are read whatever the running platform; choosing one is left to the
    // code that uses the settings.
    ReadRecord(j, "androidConfig", c.androidConfig);
    ReadRecord(j, "iosConfig", c.iosConfig);
    Read(j, "bannerHeight", c.bannerHeight);
    Read(j, "enableTestAds", c.enableTestAds);
    Read(j, "simulatedLoadDelay", c.simulatedLoadDelay);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::StubPlatformConfig& c) {
    Read(j, "bannerUnitId", c.bannerUnitId);
    Read(j, "interstitialUnitId", c.interstitialUnitId);
    Read(j, "rewardUnitId", c.rewardUnitId);
    Read(j, "showBannerOnStart", c.showBannerOnStart);
    // An array replaces the whole list, it is not appended to what was there.
    Read(j, "deviceTestIds", c.deviceTestIds);
    Read(j, "bannerSize", c.bannerSize);
    Read(j, "bannerPosition", c.bannerPosition);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::StubAdsConfig& c) {
    ReadRecord(j, "androidConfig", c.androidConfig);
    ReadRecord(j, "iosConfig", c.iosConfig);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::MediationPlatformConfig& c) {
    Read(j, "selectedBannerNetworks", c.selectedBannerNetworks);
    Read(j, "selectedInterstitialNetworks", c.selectedInterstitialNetworks);
    Read(j, "selectedRewardNetworks", c.selectedRewardNetworks);
    Read(j, "extraParam", c.extraParam);
}
void from_json(const nlohmann::json& j, MobileAdsSettings::MediationConfig& c) {
    ReadRecord(j, "androidConfig", c.androidConfig);
    ReadRecord(j, "iosConfig", c.iosConfig);
}

const std::vector<std::string>& MobileAdsSettings::NetworkIds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The disabled id comes first.
    static const std::vector<std::string> ids = {DisabledNetworkId, StubAdsNetworkId, SecondaryAdsNetworkId,
                                                 PrimaryAdsNetworkId, CustomMediationId};
    return ids;
}

void from_json(const nlohmann::json& j, MobileAdsSettings& s) {
    // Without this check an array or a number would pass as an empty asset, since find on a
    // non-object matches nothing and every default would stay.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "settings asset is not an object", &j);
    Read(j, "adsEnabled", s.adsEnabled);
    Read(j, "useAgeLimit", s.useAgeLimit);
    Read(j, "ageLimit", s.ageLimit);
    Read(j, "retryLoadIfFailed", s.retryLoadIfFailed);
    Read(j, "retryWaitTime", s.retryWaitTime);
    Read(j, "interstitialDelay", s.interstitialDelay);
    Read(j, "interstitialDelayTime", s.interstitialDelayTime);
    Read(j, "tagForChild", s.tagForChild);
    ReadRecord(j, "androidSettings", s.androidSettings);
    ReadRecord(j, "iosSettings", s.iosSettings);
    ReadRecord(j, "stubAdsConfig", s.stubAdsConfig);
    ReadRecord(j, "secondaryAdsConfig", s.secondaryAdsConfig);
    ReadRecord(j, "primaryAdsConfig", s.primaryAdsConfig);
    ReadRecord(j, "customMediationConfig", s.customMediationConfig);
    Read(j, "privacyTable", s.privacyTable);
    Read(j, "privacyHeader", s.privacyHeader);
    Read(j, "privacyMessage", s.privacyMessage);
    Read(j, "privacyConfirm", s.privacyConfirm);
    // A list in the asset replaces both default pages; an empty array leaves none.
    Read(j, "reachabilityEndpoints", s.reachabilityEndpoints);
}

} // namespace Quorrel::MobileTools
