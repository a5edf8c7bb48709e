#pragma once
// App-open ads shown when the game starts and when the player comes back to it: one ad at a time
// from three tiers of ad unit ids, best first (a failed load moves on to the next tier at once;
// after the last the manager waits for the next request).

#include "platform/sdk/ads/FullScreenAds.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kiko {

class AppOpenAdManager {
public:
    static constexpr const char* ID_TIER_1 = "kiko/app-open/tier-1";
    static constexpr const char* ID_TIER_2 = "kiko/app-open/tier-2";
    static constexpr const char* ID_TIER_3 = "kiko/app-open/tier-3";

    /// The single manager, made on first use.
    static inline std::unique_ptr<AppOpenAdManager> instance;
    [[nodiscard]] static AppOpenAdManager& Instance();

    std::shared_ptr<ads::AppOpenAd> ad;
    /// When `ad` loaded.
    std::chrono::system_clock::time_point loadTime{};
    /// The ad was presented and has not been dismissed.
    bool isShowingAd = false;
    /// The start-up ad has been shown.
    bool showFirstOpen = false;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// Show the first loaded ad at start-up.
        bool ConfigOpenApp = true;
        /// Show an ad when the app is resumed.
        bool ConfigResumeApp = true;
        /// The next resume comes back from a full-screen ad of the ad controller: it shows no app-open ad.
        bool ResumeFromAds = false;
        /// A full-screen ad of the ad controller is up, from its show to its close (or failed show):
        /// every resume meanwhile (a return from the store, the ad's own close) keeps ResumeFromAds set.
        bool ControllerAdOnScreen = false;
    };
    static ProcessState processState;
    static inline bool& ConfigOpenApp = processState.ConfigOpenApp;
    static inline bool& ConfigResumeApp = processState.ConfigResumeApp;
    static inline bool& ResumeFromAds = processState.ResumeFromAds;
    static inline bool& ControllerAdOnScreen = processState.ControllerAdOnScreen;
    /// The controller's full-screen ad is gone; its callbacks reach the game after the resume that
    /// its close caused, so no resume is left to clear ResumeFromAds.
    static void ControllerAdEnded() {
        ControllerAdOnScreen = false;
        ResumeFromAds = false;
    }
    int tierIndex = 1;

    /// Loads the current tier.
    void LoadAOA();
    void LoadAd() { LoadAOA(); }
    /// Shows the loaded ad when it is fit, or loads one for a later chance.
    void ShowAdIfAvailable();

private:
    /// Held and loaded less than 4 hours ago.
    [[nodiscard]] bool IsAdAvailable() const;
    void OnLoaded(const std::string& id, std::shared_ptr<ads::AppOpenAd> loaded, const std::optional<ads::AdError>& error);
    void HandleAdDidPresentFullScreenContent() { isShowingAd = true; }
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const ads::AdError& error);
    void HandleAdDidRecordImpression() {}
    static void HandlePaidEvent(const ads::AdValue& value);
};

}  // namespace kiko
