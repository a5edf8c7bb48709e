/*
 * Gives the ad tests a fixture whose static ad state is wiped both before and after a test, with
 * an engine started on demand. A test writes its changed assets into the overlay, calls
 * StartEngine, then moves time on through Seconds or Frames, which need that engine. The ad
 * switches, events, instances and the card sequence are statics and outlive any engine, so
 * ResetAdPlugin runs at both ends to keep tests independent of their order.
 */
#pragma once
// An engine over the shipped assets, with an overlay folder for changed settings, and the ad
// plug-in's process-wide state as at process start.

#include "GameTest.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAdManager.h"
#include "ads/CrossPromoManager.h"
#include "ads/LoadAdsController.h"
#include "ads/TierBasedAdManager.h"
#include "platform/sdk/ads/TestAdNetwork.h"

namespace kiko::test {

/// Reaches the launcher's single-instance bookkeeping, which outlives each test's engine.
struct LauncherState : Singleton<AppOpenAdLauncher> {
    static void Reset() {
        // Both statics belong to the Singleton base; deriving from it is what brings them into
        // scope here.
        applicationIsQuitting = false;
        _instance = nullptr;
    }
};

/// Puts every static of the ad plug-in back to its value at process start.
inline void ResetAdPlugin() {
    using A = AdConstants;
    // Values that start true are assigned apart from those that start false. A static left out of
    // this function would carry its value from one test into the next.
    A::currentState = A::States::OnGameOver;
    A::isInternetAvaialble = A::shouldShowRateMenu = false;
    A::isfirstTime = true;
    A::isLowEndDevice = A::limitAds = false;
    A::showBannerAd = A::showAdaptiveBannerAd = A::showNativeBannerAd = A::showStaticAd = A::showInterstitialAd =
        A::showRewardedAd = A::showRewardedInterstitialAd = A::showAppOpenAd = true;
    A::sawRewarded = A::sawCompleteRewardedAd = A::isRewardedAdClosed = false;
    A::isInternetWorking = A::isInternetBeingChecked = false;
    A::IsAdWasShowing = false;
    A::RC_ShowRewardedInterstitial = A::RC_PreCasheRewarded = true;
    A::SendLevelAnalytics = A::DisplayingRWInterstial = false;
    A::isInitialized = false;
    A::ShowAOAonGameStart = true;
    // Subscribers may capture a fixture that is gone by the next test, so raising an uncleared
    // event would call into a destroyed object.
    for (Event<>* e : {&AdController::bannerLoadingFailedMethod, &AdController::bannerLoadingSuccessfulMethod,
                       &AdController::adaptiveBannerLoadingFailedMethod,
                       &AdController::adaptiveBannerLoadingSuccessfulMethod,
                       &AdController::nativeBannerLoadingFailedMethod, &AdController::nativeBannerShowMethod,
                       &AdController::staticAdLoadMethod, &AdController::staticAdLoadFailedMethod,
                       &AdController::staticAdShowingMethod, &AdController::staticAdShowingFailedMethod,
                       &AdController::staticAdClosedMethod, &AdController::videoAdLoadMethod,
                       &AdController::videoAdLoadFailedMethod, &AdController::videoAdShowingMethod,
                       &AdController::videoAdShowingFailedMethod, &AdController::videoAdClosedMethod,
                       &AdController::gaveRewardMethod, &AdController::rewardedAdLoadMethod,
                       &AdController::rewardedAdLoadFailedMethod, &AdController::rewardedAdShowingMethod,
                       &AdController::rewardedAdShowingFailedMethod, &AdController::noRewardedVideoMethod,
                       &AdController::cancelRewardedAdMethod, &AdController::rewardedInterstitialAdLoadMethod,
                       &AdController::rewardedInterstitialAdLoadFailedMethod,
                       &AdController::rewardedInterstitialAdShowingMethod,
                       &AdController::rewardedInterstitialAdShowingFailedMethod, &AdController::reviewDialogMethod,
                       &AdController::crossPromotiongMethod})
        e->Clear();
    AdController::onFirebaseRemoteConfigSuccess.Clear();
    TierBasedAdManager::instance.reset();
    AppOpenAdManager::instance.reset();
    AppOpenAdManager::ResumeFromAds = AppOpenAdManager::ControllerAdOnScreen = false;
    AppOpenAdManager::ConfigOpenApp = AppOpenAdManager::ConfigResumeApp = true;
    LauncherState::Reset();
    LoadAdsController::isSpawned = false;
    // The sequence picks the next card; without this a test would open on whichever card the
    // previous one had reached.
    CrossPromoManager::seq_CrossPromo = 0;
}

class AdTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // A derived SetUp calls this before it subscribes to ad events, because the reset clears them.
    void SetUp() override {
        Log::ClearCapture();
        ResetAdPlugin();
    }
    void TearDown() override {
        // The engine goes first, so whatever its shutdown writes to the statics is wiped by the
        // reset after it.
        engine.reset();
        ResetAdPlugin();
    }

    /// Starts the engine over the shipped assets shadowed by `overlay`, with `device` as profile.
    void StartEngine(const std::filesystem::path& device = {}) {
        // The new engine is built before the assignment releases the old one, so a test that wants
        // a second engine has to reset this pointer first.
        engine = std::make_unique<Engine>(
            EngineConfig{KIKO_ASSETS_DIR, {overlay.Path()}, profile.Path() / "prefs.db", profile.Path(), device});
    }
    void Seconds(double s) { engine->RunFor(s, kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Counts entries whose whole text is equal, not those that merely contain it, since the last
    // ClearCapture.
    [[nodiscard]] static int CountLogged(std::string_view text) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.text == text;
        return n;
    }
    [[nodiscard]] static ads::TestAdNetwork& Network() { return ads::TestAdNetwork::Current(); }

    // Members are destroyed in reverse order, so both folders outlive the engine that uses them.
    TempDir profile;
    TempDir overlay;
    std::unique_ptr<Engine> engine;
};

}  // namespace kiko::test
