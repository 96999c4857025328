/*
 * Gives advert tests a known start: the simulated networks, web requests, event queue, advert
 * settings, manager callbacks and clock are static, so they are reset before and after each test.
 * The settings are then filled in with zero load delays and fixed placements. MakeManager attaches
 * the manager to a game object, and Settle takes turns between waiting for the worker threads and
 * running frames until their reports have come through.
 */
#pragma once
// Services fixture plus fresh advert settings and simulated networks, with the gated log open.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "platform/ads/AdsSimulation.h"
#include "platform/ads/WebRequests.h"
#include "services/MobileEventExecutor.h"
#include "services/ads/AdNetworkHandler.h"
#include "services/ads/MobileAdsManager.h"
#include "services/ads/MobileAdsSettings.h"
#include "tests/services/ServicesFixture.h"

class AdsFixture : public ServicesFixture {
protected:
    using Mgr = Quorrel::MobileTools::MobileAdsManager;
    using State = Quorrel::MobileTools::AdNetworkHandler::AdState;

    void SetUp() override {
        ServicesFixture::SetUp();
        ResetAds();
        Quorrel::MobileTools::ToolsSettings::Instance()->debugMode =
            Quorrel::MobileTools::ToolsSettings::DebugMode::Enabled;
        // Fetched after ResetAds, which resets the instance this pointer refers to.
        auto* s = Quorrel::MobileTools::MobileAdsSettings::Instance();
        *s = Quorrel::MobileTools::MobileAdsSettings{};
        s->adsEnabled = true;
        s->androidSettings = {"None", "PrimaryAds", "PrimaryAds"};
        s->primaryAdsConfig.simulatedLoadDelay = 0;
        s->secondaryAdsConfig.simulatedLoadDelay = 0;
        s->secondaryAdsConfig.androidConfig.gameId = "game";
        s->secondaryAdsConfig.androidConfig.interstitialPlacement = "inter";
        s->secondaryAdsConfig.androidConfig.rewardPlacement = "reward";
        s->secondaryAdsConfig.androidConfig.bannerPlacement = "banner";
        Quorrel::MobileTools::MobileAdsSettings::SetHeadless(true);
    }
    void TearDown() override {
        ResetAds();
        ServicesFixture::TearDown();
    }
    static void ResetAds() {
        platform::PrimaryAdsSdk::Reset();
        platform::SecondaryAdsSdk::Reset();
        platform::WebRequests::Reset();
        Quorrel::MobileTools::MobileEventExecutor::ClearQueue();
        Quorrel::MobileTools::MobileAdsSettings::ResetInstance();
        Quorrel::MobileTools::MobileAdsSettings::SetHeadless(false);
        // Callbacks set by a test may capture its local variables, so they must not outlive it.
        Mgr::showPrivacyPopup = nullptr;
        Mgr::changeAsyncCount = nullptr;
        engine::Clock::UseSystem();
    }
    // Lets the worker-thread reports land and the frames carry them over, a few rounds.
    static void Settle(int rounds = 4) {
        // One round may not be enough: a report handled in a frame can start more work on a
        // worker, whose answer then needs another round.
        for (int i = 0; i < rounds; ++i) {
            platform::PrimaryAdsSdk::WaitIdle();
            Frames(2);
        }
    }
    Mgr* MakeManager() {
        auto* go = engine::GameObject::Create("MobileAdsManager");
        return go->AddComponent<Mgr>();
    }
    // Finds the text anywhere in a line and at any level, for messages whose full wording or level
    // does not matter.
    bool LoggedContains(const std::string& text) const {
        for (const auto& [l, line] : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};
