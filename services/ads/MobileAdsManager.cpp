/*
 * Picks the configured handler per advert kind, passes requests to it and republishes its events
 * as the manager's own. Start-up runs in a fixed order: Awake loads consent and age, Start asks
 * for consent if it is unknown, a routine waits until an endpoint answers, and then the handlers
 * are created, connected and initialized. Failed loads and shows can start a delayed retry, one
 * per kind. The handlers live in networkHandlers, keyed by id, so kinds that share a network share
 * one object.
 */
#include "services/ads/MobileAdsManager.h"

#include <stdexcept>

#include "engine/base/Clock.h"
#include "engine/base/Localization.h"
#include "engine/core/World.h"
#include "platform/ads/WebRequests.h"
#include "services/ToolsManager.h"
#include "services/Utils.h"
#include "services/ads/CustomMediationHandler.h"
#include "services/ads/PrimaryAdsNetworkHandler.h"
#include "services/ads/SecondaryAdsNetworkHandler.h"
#include "services/ads/StubAdsNetworkHandler.h"

namespace Quorrel::MobileTools {
namespace {
MobileAdsSettings& Settings() { return *MobileAdsSettings::Instance(); }
const char* ConsentName(ConsentType c) {
    switch (c) {
    case ConsentType::Personalized: return "Personalized";
    case ConsentType::NonPersonalized: return "NonPersonalized";
    default: return "Unknown";
    }
}
bool Selected(const std::string& id) { return !id.empty() && id != MobileAdsSettings::DisabledNetworkId; }
void Log(const std::string& m) { ToolsManager::Log(MobileAdsManager::LogTag, m); }
void Warn(const std::string& m) { ToolsManager::LogWarning(MobileAdsManager::LogTag, m); }
void Err(const std::string& m) { ToolsManager::LogError(MobileAdsManager::LogTag, m); }
} // namespace

const std::string& MobileAdsManager::NetworkIdOf(Kind kind) const {
    const auto& s = Settings().androidSettings;
    switch (kind) {
    case Kind::Banner: return s.bannerNetworkId;
    case Kind::Interstitial: return s.interstitialNetworkId;
    default: return s.rewardNetworkId;
    }
}

bool MobileAdsManager::AreAdsEnabled() const { return Settings().adsEnabled; }
bool MobileAdsManager::AreBannerAdsEnabled() const { return AreAdsEnabled() && Selected(NetworkIdOf(Kind::Banner)); }
bool MobileAdsManager::AreInterstitialAdsEnabled() const {
    return AreAdsEnabled() && Selected(NetworkIdOf(Kind::Interstitial));
}
bool MobileAdsManager::AreRewardAdsEnabled() const { return AreAdsEnabled() && Selected(NetworkIdOf(Kind::Reward)); }

// The pointer is owned by networkHandlers and is valid until CreateHandlers clears the list. Null
// means there is no handler for the id, for example because creating it failed or the ads have not
// started yet.
AdNetworkHandler* MobileAdsManager::GetAdNetworkHandler(const std::string& networkId) const {
    for (const auto& [id, h] : networkHandlers)
        if (id == networkId) return h.get();
    return nullptr;
}

AdNetworkHandler* MobileAdsManager::BannerAdHandler() const { return GetAdNetworkHandler(NetworkIdOf(Kind::Banner)); }
AdNetworkHandler* MobileAdsManager::InterstitialAdHandler() const {
    return GetAdNetworkHandler(NetworkIdOf(Kind::Interstitial));
}
AdNetworkHandler* MobileAdsManager::RewardAdHandler() const { return GetAdNetworkHandler(NetworkIdOf(Kind::Reward)); }

AdNetworkHandler::AdState MobileAdsManager::BannerAdState() const {
    auto* h = BannerAdHandler();
    return h ? h->BannerAdState : AdNetworkHandler::AdState::None;
}
AdNetworkHandler::AdState MobileAdsManager::InterstitialAdState() const {
    auto* h = InterstitialAdHandler();
    return h ? h->InterstitialAdState : AdNetworkHandler::AdState::None;
}
AdNetworkHandler::AdState MobileAdsManager::RewardAdState() const {
    auto* h = RewardAdHandler();
    return h ? h->RewardAdState : AdNetworkHandler::AdState::None;
}

// Returns whether the handler accepted the show. On false, onFinished is dropped without being
// kept for later, so the caller has to continue by itself.
bool MobileAdsManager::ShowInterstitialAd(std::function<void()> onFinished) {
    if (!IsInitialized() || !AreInterstitialAdsEnabled()) return false;
    auto* h = InterstitialAdHandler();
    if (!h) {
        Warn("Interstitial ads are not enabled");
        return false;
    }
    // Minimum gap counted from the last advert reported as shown: shown at 12:00:00 with a delay
    // of 30, a request at 12:00:29 is refused and one at 12:00:30 goes through.
    if (Settings().interstitialDelay &&
        engine::Clock::NowUtc() < interstitialShownTime.AddSeconds(Settings().interstitialDelayTime)) {
        Warn("Interstitial ads have time out delay!");
        return false;
    }
    // A refused show keeps the continuation of the advert that may be on screen.
    auto previous = std::exchange(onInterstitialAdClosedCallback, std::move(onFinished));
    // The continuation is in place before this call because a handler may raise its events during
    // it.
    bool shown = h->ShowInterstitialAd();
    if (!shown) onInterstitialAdClosedCallback = std::move(previous);
    return shown;
}

bool MobileAdsManager::ShowRewardAd(std::function<void()> onClosed, std::function<void()> onGranted) {
    if (!IsInitialized() || !AreRewardAdsEnabled()) return false;
    auto* h = RewardAdHandler();
    if (!h) {
        Warn("Reward ads are not enabled");
        return false;
    }
    // Both continuations are swapped and restored together, so a refused request cannot mix its
    // callbacks with those of the advert on screen.
    auto previousClosed = std::exchange(onRewardAdClosedCallback, std::move(onClosed));
    auto previousGranted = std::exchange(onRewardGrantedCallback, std::move(onGranted));
    bool shown = h->ShowRewardAd();
    if (!shown) {
        onRewardAdClosedCallback = std::move(previousClosed);
        onRewardGrantedCallback = std::move(previousGranted);
    }
    return shown;
}

void MobileAdsManager::LoadBannerAd() {
    if (!IsInitialized() || !AreBannerAdsEnabled()) return;
    auto* h = BannerAdHandler();
    if (!h) return Warn("Banner ads are not enabled");
    // A load asked for now replaces the pending retry, which would otherwise ask again a little
    // later.
    StopRoutine(bannerRetryRoutine);
    h->LoadBannerAd();
}

void MobileAdsManager::LoadInterstitialAd() {
    if (!IsInitialized() || !AreInterstitialAdsEnabled()) return;
    auto* h = InterstitialAdHandler();
    if (!h) return Warn("Interstitial ads are not enabled");
    StopRoutine(interstitialRetryRoutine);
    h->LoadInterstitialAd();
}

void MobileAdsManager::LoadRewardAd() {
    if (!IsInitialized() || !AreRewardAdsEnabled()) return;
    auto* h = RewardAdHandler();
    if (!h) return Warn("Reward ads are not enabled");
    StopRoutine(rewardRetryRoutine);
    h->LoadRewardAd();
}

void MobileAdsManager::ShowBannerAd() {
    if (!IsInitialized() || !AreBannerAdsEnabled()) return;
    auto* h = BannerAdHandler();
    if (!h) return Warn("Banner ads are not enabled");
    h->ShowBannerAd();
}

void MobileAdsManager::HideBannerAd() {
    if (!IsInitialized() || !AreBannerAdsEnabled()) return;
    auto* h = BannerAdHandler();
    if (!h) return Warn("Banner ads are not enabled");
    h->HideBannerAd();
}

float MobileAdsManager::GetBannerHeightInPixels() const {
    auto* h = BannerAdHandler();
    return h && h->isInitialized ? h->GetBannerHeightInPixels() : 0.f;
}

BannerPosition MobileAdsManager::GetBannerPosition() const {
    auto* h = BannerAdHandler();
    return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

void MobileAdsManager::SetConsentStatus(ConsentType consentStatus, int age) {
    // Age first: the call below hands _age to the handlers, so the other order would send them the
    // old one.
    _age = age;
    SetConsentStatus(consentStatus);
}

void MobileAdsManager::SetConsentStatus(ConsentType consentStatus) {
    Log(std::string("Setting consent status to: ") + ConsentName(consentStatus));
    _consentStatus = consentStatus;
    OnChangedUserConsent.Invoke(consentStatus);
    // Existing handlers get the values at once. Before that, consent is what the start was waiting
    // for, so the connection check begins and CreateHandlers passes the stored values on.
    if (IsInitialized()) {
        for (auto& [id, h] : networkHandlers) {
            h->SetConsentStatus(_consentStatus);
            h->SetAge(_age);
        }
    } else {
        StartReachability();
    }
}

void MobileAdsManager::ConfirmConsent(int age) {
    // A second confirmation is ignored, which keeps the -1 below paired with the +1 in Start.
    if (!_waitingForConsent) return;
    _waitingForConsent = false;
    _age = age;
    SetConsentStatus(ConsentType::Personalized);
    if (changeAsyncCount) changeAsyncCount(-1);
}

void MobileAdsManager::Save() const {
    Utils::Json data;
    data["consent_status"] = static_cast<int>(_consentStatus);
    data["age"] = _age;
    Utils::SaveToFile(data, Utils::SaveFolderPath(), "ads");
}

void MobileAdsManager::Awake() {
    if (!SetInstance()) return;
    if (auto data = Utils::LoadSaveFile(Utils::SaveFolderPath(), "ads")) {
        int consent = Utils::GetInt(*data, "consent_status");
        // A stored 7 lies outside 0 to 2 and becomes Unknown, so Start asks again; a missing entry
        // reads as 0, which is Unknown too.
        _consentStatus = consent >= 0 && consent <= 2 ? static_cast<ConsentType>(consent) : ConsentType::Unknown;
        _age = Utils::GetInt(*data, "age");
    }
    // Also catches a missing age entry, which GetInt gives as 0.
    if (_age <= 0) {
        _age = 21;
        Warn("Loaded age can't be <= 0, and default age to 21!");
    }
}

void MobileAdsManager::OnInitialize() { engine::World::DontDestroyOnLoad(&gameObject()); }

void MobileAdsManager::Start() {
    if (!initialized || isAdsInitialized) return;
    if (!AreAdsEnabled()) {
        Log("Ads are not enabled in settings, ads will not be initialized or requested");
        return;
    }
    if (_consentStatus != ConsentType::Unknown) {
        StartReachability();
        return;
    }
    Log("Consent is required and has not been given, ads will not be initialized or requested");
    _waitingForConsent = true;
    if (changeAsyncCount) changeAsyncCount(+1);
    PrivacyRequest request;
    const auto& s = Settings();
    request.header = engine::Localization::Get(s.privacyTable, s.privacyHeader);
    request.description = engine::Localization::Get(s.privacyTable, s.privacyMessage);
    request.confirm = engine::Localization::Get(s.privacyTable, s.privacyConfirm);
    // The popup may outlive the manager, so its callback holds a Ref and a confirmation after that
    // does nothing.
    engine::Ref<MobileAdsManager> self(this);
    request.onConfirm = [self](int age) {
        if (auto* m = self.Get()) m->ConfirmConsent(age);
    };
    if (showPrivacyPopup) showPrivacyPopup(request);
}

void MobileAdsManager::OnApplicationPause(bool paused) {
    // A paused app on a phone can be ended without OnDestroy, so this may be the last chance to
    // save.
    if (paused) Save();
}

void MobileAdsManager::OnDestroy() {
    // A duplicate has not loaded the file in Awake, so saving it here would overwrite the stored
    // consent and age with its defaults.
    if (EqualsInstance(this)) Save();
    SingletonComponent::OnDestroy();
}

void MobileAdsManager::StartReachability() {
    // One wait at a time: a second one would build every handler twice.
    if (_reachabilityRunning || isAdsInitialized) return;
    _reachabilityRunning = true;
    StartRoutine(ReachabilityRoutine());
}

// Asks the endpoints one after another until the first success, then initializes the ads and ends.
// When the whole list has failed it pauses and starts over, with no limit on the number of rounds.
engine::Routine MobileAdsManager::ReachabilityRoutine() {
    Log("Waiting for internet connection...");
    // A copy, because the list is used across suspensions and must not change under the loop.
    const auto endpoints = Settings().reachabilityEndpoints;
    while (true) {
        for (const auto& url : endpoints) {
            // Shared with the callback, so an answer that comes after the routine has gone still
            // writes to live memory.
            auto answer = std::make_shared<std::pair<bool, std::string>>();
            auto done = std::make_shared<bool>(false);
            platform::WebRequests::Get(url, 2.0, [answer, done](bool ok, const std::string& error) {
                *answer = {ok, error};
                *done = true;
            });
            auto answered = engine::Until([done] { return *done; });
            co_await answered;  // bound first: see engine/core/Routine.h
            if (answer->first) {
                InitializeAds();
                co_return;
            }
            Err("Cannot reach " + url + ": " + answer->second);
        }
        // With no endpoints there is nothing to check and the ads start at once; without this
        // branch the loop would go round without end.
        if (endpoints.empty()) {
            InitializeAds();
            co_return;
        }
        co_await engine::RealSeconds(10);
    }
}

void MobileAdsManager::InitializeAds() {
    _reachabilityRunning = false;
    CreateHandlers();
    // Set once the handlers exist, and before OnInitialized, so its listeners find the ads ready
    // for requests.
    isAdsInitialized = true;
    OnInitialized.Invoke();
}

AdNetworkHandler* MobileAdsManager::CreateHandler(const std::string& id) {
    // One object per id: a network chosen for two kinds, or both directly and inside the
    // mediation, is created once and found again here.
    if (auto* existing = GetAdNetworkHandler(id)) return existing;
    std::unique_ptr<AdNetworkHandler> handler;
    if (id == MobileAdsSettings::StubAdsNetworkId) {
        handler = std::make_unique<StubAdsNetworkHandler>();
    } else if (id == MobileAdsSettings::SecondaryAdsNetworkId) {
        auto secondary = std::make_unique<SecondaryAdsNetworkHandler>();
        engine::Ref<MobileAdsManager> self(this);
        secondary->bannerPositionSource = [self] {
            auto* m = self.Get();
            return m ? m->GetBannerPosition() : BannerPosition::Bottom;
        };
        handler = std::move(secondary);
    } else if (id == MobileAdsSettings::PrimaryAdsNetworkId) {
        handler = std::make_unique<PrimaryAdsNetworkHandler>(engine::Ref<engine::Behaviour>(this));
    } else if (id == MobileAdsSettings::CustomMediationId) {
        const auto& cfg = Settings().customMediationConfig.androidConfig;
        auto members = [this](const std::vector<std::string>& ids) {
            std::vector<AdNetworkHandler*> out;
            // The recursion puts members into networkHandlers before the mediation. An unknown id
            // among them throws, and the mediation is then not built in this call.
            for (const auto& member : ids) out.push_back(CreateHandler(member));
            return out;
        };
        auto banner = members(cfg.selectedBannerNetworks);
        auto interstitial = members(cfg.selectedInterstitialNetworks);
        auto reward = members(cfg.selectedRewardNetworks);
        handler = std::make_unique<CustomMediationHandler>(banner, interstitial, reward);
    } else {
        throw std::invalid_argument("Unknown ad network id: " + id);
    }
    auto* raw = handler.get();
    networkHandlers.emplace_back(id, std::move(handler));
    return raw;
}

void MobileAdsManager::CreateHandlers() {
    networkHandlers.clear();
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Banner, "banner"}, {Kind::Interstitial, "interstitial"}, {Kind::Reward, "reward"}};
    for (auto [kind, name] : kinds) {
        bool enabled = kind == Kind::Banner         ? AreBannerAdsEnabled()
                       : kind == Kind::Interstitial ? AreInterstitialAdsEnabled()
                                                    : AreRewardAdsEnabled();
        if (!enabled) continue;
        // Caught per kind, so a wrong id for banners does not stop interstitial and reward ads
        // from being set up.
        try {
            auto* h = CreateHandler(NetworkIdOf(kind));
            if (kind == Kind::Banner) h->bannerAdsEnabled = true;
            if (kind == Kind::Interstitial) h->interstitialAdsEnabled = true;
            if (kind == Kind::Reward) h->rewardAdsEnabled = true;
            // Connected before Initialize below, so that events raised during initialization are
            // not lost.
            Relay(kind, h);
        } catch (const std::exception& e) {
            Err(std::string("Could not create ") + name + " AdNetworkHandler: " + e.what());
        }
    }
    AdNetworkHandler* mediation = nullptr;
    for (auto& [id, h] : networkHandlers) {
        if (id == MobileAdsSettings::CustomMediationId) {
            mediation = h.get();
            continue;
        }
        // The values are set before Initialize, so they are stored without an update call and are
        // there for DoInitialize to read.
        h->SetConsentStatus(_consentStatus);
        h->SetAge(_age);
        h->Initialize();
    }
    // The mediation goes last, since its DoInitialize loads at once and skips members not yet
    // initialized. It gets no consent or age: its own reactions to them are empty, and the members
    // have received them directly.
    if (mediation) mediation->Initialize();
}

void MobileAdsManager::Relay(Kind kind, AdNetworkHandler* h) {
    engine::Ref<MobileAdsManager> self(this);
    // Builds the listener for one event: it runs the optional step first and then raises the
    // manager's own event. For a closed interstitial, the caller's continuation therefore runs
    // before the public OnInterstitialAdClosed.
    auto relay = [self](engine::Event<> MobileAdsManager::*event, std::function<void(MobileAdsManager&)> before = {}) {
        return [self, event, before] {
            auto* m = self.Get();
            if (!m) return;
            if (before) before(*m);
            (m->*event).Invoke();
        };
    };
    auto retry = [](Kind k) { return [k](MobileAdsManager& m) { m.StartRetry(k); }; };
    switch (kind) {
    case Kind::Banner:
        h->OnBannerAdLoading.Subscribe(relay(&MobileAdsManager::OnBannerAdLoading));
        h->OnBannerAdLoaded.Subscribe(relay(&MobileAdsManager::OnBannerAdLoaded));
        h->OnBannerAdFailedToLoad.Subscribe(relay(&MobileAdsManager::OnBannerAdFailedToLoad, retry(Kind::Banner)));
        h->OnBannerAdShown.Subscribe(relay(&MobileAdsManager::OnBannerAdShown));
        h->OnBannerAdHidden.Subscribe(relay(&MobileAdsManager::OnBannerAdHidden));
        break;
    case Kind::Interstitial:
        h->OnInterstitialAdLoading.Subscribe(relay(&MobileAdsManager::OnInterstitialAdLoading));
        h->OnInterstitialAdLoaded.Subscribe(relay(&MobileAdsManager::OnInterstitialAdLoaded));
        h->OnInterstitialAdFailedToLoad.Subscribe(
            relay(&MobileAdsManager::OnInterstitialAdFailedToLoad, retry(Kind::Interstitial)));
        h->OnInterstitialAdShowing.Subscribe(relay(&MobileAdsManager::OnInterstitialAdShowing));
        // The delay in ShowInterstitialAd counts from this moment, so adverts that failed to show
        // do not cause a wait.
        h->OnInterstitialAdShown.Subscribe(relay(&MobileAdsManager::OnInterstitialAdShown, [](MobileAdsManager& m) {
            m.interstitialShownTime = engine::Clock::NowUtc();
        }));
        // If the mediation is already loading from its next member, RetryRoutine later finds a
        // state other than None and leaves it alone.
        h->OnInterstitialAdFailedToShown.Subscribe(
            relay(&MobileAdsManager::OnInterstitialAdFailedToShown, retry(Kind::Interstitial)));
        h->OnInterstitialAdClosed.Subscribe(relay(&MobileAdsManager::OnInterstitialAdClosed, [](MobileAdsManager& m) {
            if (m.onInterstitialAdClosedCallback) m.onInterstitialAdClosedCallback();
        }));
        break;
    case Kind::Reward:
        h->OnRewardAdLoading.Subscribe(relay(&MobileAdsManager::OnRewardAdLoading));
        h->OnRewardAdLoaded.Subscribe(relay(&MobileAdsManager::OnRewardAdLoaded));
        h->OnRewardAdFailedToLoad.Subscribe(relay(&MobileAdsManager::OnRewardAdFailedToLoad, retry(Kind::Reward)));
        h->OnRewardAdShowing.Subscribe(relay(&MobileAdsManager::OnRewardAdShowing));
        h->OnRewardAdShown.Subscribe(relay(&MobileAdsManager::OnRewardAdShown));
        h->OnRewardAdFailedToShown.Subscribe(relay(&MobileAdsManager::OnRewardAdFailedToShown, retry(Kind::Reward)));
        h->OnRewardAdClosed.Subscribe(relay(&MobileAdsManager::OnRewardAdClosed, [](MobileAdsManager& m) {
            if (m.onRewardAdClosedCallback) m.onRewardAdClosedCallback();
        }));
        h->OnRewardAdGranted.Subscribe(relay(&MobileAdsManager::OnRewardAdGranted, [](MobileAdsManager& m) {
            // One grant per advert: a later grant must not pay the previous caller again.
            auto grant = std::exchange(m.onRewardGrantedCallback, nullptr);
            if (grant) grant();
        }));
        break;
    }
}

void MobileAdsManager::StartRetry(Kind kind) {
    if (!Settings().retryLoadIfFailed) return;
    // A reference, since the new routine must be stored in the kind's own field for LoadBannerAd
    // and its siblings to stop it.
    auto& slot = kind == Kind::Banner ? bannerRetryRoutine
                 : kind == Kind::Interstitial ? interstitialRetryRoutine
                                              : rewardRetryRoutine;
    // At most one retry is pending per kind: a new failure restarts the wait.
    StopRoutine(slot);
    slot = StartRoutine(RetryRoutine(kind));
}

// The state is looked at again after the wait, because a load may have begun or finished
// meanwhile. With a wait of 20 seconds, a show that failed at second 0 and a mediation that has
// loaded the next advert by second 5 lead to no further load at second 20.
engine::Routine MobileAdsManager::RetryRoutine(Kind kind) {
    co_await engine::Seconds(Settings().retryWaitTime);
    switch (kind) {
    case Kind::Banner:
        if (!BannerAdHandler() || BannerAdState() == AdNetworkHandler::AdState::None) LoadBannerAd();
        break;
    case Kind::Interstitial:
        if (!InterstitialAdHandler() || InterstitialAdState() == AdNetworkHandler::AdState::None) LoadInterstitialAd();
        break;
    case Kind::Reward:
        if (!RewardAdHandler() || RewardAdState() == AdNetworkHandler::AdState::None) LoadRewardAd();
        break;
    }
}

} // namespace Quorrel::MobileTools
