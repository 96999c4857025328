/*
 * Plain data with a default for each setting, overwritten key by key when from_json reads the
 * asset. Most networks have an outer config that holds shared values and a pair of platform
 * records, one for Android and one for iOS. The headless flag is the exception: it is static
 * process state set by code, and from_json does not touch it.
 */
#pragma once
// The advertising settings asset (Resources/MobileAdsSettings.json): master switch, age limit,
// retry and interstitial pacing, the network per kind and each network's configuration.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/SingletonSettingsAsset.h"
#include "services/ads/AdNetworkHandler.h"

namespace Quorrel::MobileTools {

struct MobileAdsSettings : SingletonSettingsAsset<MobileAdsSettings> {
    static constexpr const char* DisabledNetworkId = "None";
    static constexpr const char* StubAdsNetworkId = "StubAds";
    static constexpr const char* SecondaryAdsNetworkId = "SecondaryAds";
    static constexpr const char* PrimaryAdsNetworkId = "PrimaryAds";
    static constexpr const char* CustomMediationId = "Mediation";
    static const std::vector<std::string>& NetworkIds();
    // The app sets it for headless runs: no start-up delay of the networks.
    static bool Headless() { return _headless; }
    // Call it before the networks initialize: the primary handler reads the flag once, in
    // DoInitialize, and a wait already started is not shortened.
    static void SetHeadless(bool headless) { _headless = headless; }

    // One id per kind of advert, so banners, interstitials and rewards can each come from a
    // different network.
    struct PlatformSettings {
        std::string bannerNetworkId, interstitialNetworkId, rewardNetworkId;
    };
    struct PrimaryPlatformConfig {
        std::string bannerUnitId, interstitialUnitId, rewardUnitId;
        bool showBannerOnStart = false;
        // A size code, not a height: 0 gives 50 in PrimaryAdsNetworkHandler::BannerHeightForSize.
        int bannerSize = 0;
        // Code 7 has no case of its own in PositionFor and falls to its default, Bottom.
        int adPosition = 7;
    };
    struct PrimaryAdsConfig {
        PrimaryPlatformConfig androidConfig, iosConfig;
        // In seconds. The primary handler skips the wait when this is zero or less, or when it has
        // no host to run the routine.
        float initializeDelay = 15;
        // A headless run starts the network at once.
        float headlessInitializeDelay = 0;
        // Swaps all three configured unit ids for the test ids below.
        bool useTestAds = false;
        std::string bannerTestUnitID = "test-banner";
        std::string interstitialTestUnitID = "test-interstitial";
        std::string rewardedTestUnitID = "test-rewarded";
        // Simulated network: seconds before a load answers.
        float simulatedLoadDelay = 0.2f;
    };
    struct SecondaryPlatformConfig {
        std::string gameId, bannerPlacement, interstitialPlacement, rewardPlacement;
        bool showBannerOnAppStart = false;
        BannerPosition bannerPosition = BannerPosition::Bottom;
    };
    struct SecondaryAdsConfig {
        SecondaryPlatformConfig androidConfig, iosConfig;
        // Shared by both platforms and given directly, where the primary network derives its
        // height from a size code.
        float bannerHeight = 50;
        bool enableTestAds = false;
        float simulatedLoadDelay = 0.2f;
    };
    struct StubPlatformConfig {
        std::string bannerUnitId, interstitialUnitId, rewardUnitId;
        bool showBannerOnStart = false;
        std::vector<std::string> deviceTestIds;
        int bannerSize = 0;
        BannerPosition bannerPosition = BannerPosition::Bottom;
    };
    struct StubAdsConfig {
        StubPlatformConfig androidConfig, iosConfig;
    };
    // Several networks can be listed per kind here, while PlatformSettings holds a single id for
    // each.
    struct MediationPlatformConfig {
        std::vector<std::string> selectedBannerNetworks, selectedInterstitialNetworks, selectedRewardNetworks;
        std::string extraParam;
    };
    struct MediationConfig {
        MediationPlatformConfig androidConfig, iosConfig;
    };

    // Off unless the asset turns it on.
    bool adsEnabled = false;
    bool useAgeLimit = false;
    // The first age that is not restricted: with 13, an age of 12 is restricted and 13 is not.
    int ageLimit = 13;
    bool retryLoadIfFailed = true;
    float retryWaitTime = 3;
    bool interstitialDelay = true;
    float interstitialDelayTime = 60;
    // For the primary network this overrides the player's answers: consent is sent as false and
    // the age restriction as true.
    bool tagForChild = false;
    PlatformSettings androidSettings, iosSettings;
    StubAdsConfig stubAdsConfig;
    SecondaryAdsConfig secondaryAdsConfig;
    PrimaryAdsConfig primaryAdsConfig;
    MediationConfig customMediationConfig;
    // String-table keys of the consent popup's texts.
    std::string privacyTable = "UI";
    std::string privacyHeader = "privacy_header";
    std::string privacyMessage = "privacy_message";
    std::string privacyConfirm = "privacy_confirm";
    // Reachability check: two well-known pages, requested in turn.
private:
    static inline bool _headless = false;

public:
    std::vector<std::string> reachabilityEndpoints = {"https://www.example.com", "https://www.example.org"};
};

void from_json(const nlohmann::json& j, MobileAdsSettings& s);

} // namespace Quorrel::MobileTools
