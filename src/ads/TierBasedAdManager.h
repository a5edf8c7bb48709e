#pragma once
// The ad controller's interstitials from three tiers of ad unit ids, best first: a failed load
// moves on to the next tier at once, the last tier's failure gives up until the next explicit
// load, and every shown ad starts again from tier 1.

#include "platform/sdk/ads/FullScreenAds.h"

#include <chrono>
#include <memory>
#include <string>

namespace kiko {

class TierBasedAdManager {
public:
    static constexpr const char* ID_TIER_1 = "kiko/interstitial/tier-1";
    static constexpr const char* ID_TIER_2 = "kiko/interstitial/tier-2";
    static constexpr const char* ID_TIER_3 = "kiko/interstitial/tier-3";

    /// The single manager, made on first use.
    static inline std::unique_ptr<TierBasedAdManager> instance;
    [[nodiscard]] static TierBasedAdManager& Instance();

    std::shared_ptr<ads::InterstitialAd> interstitialAd;
    /// When the current ad finished loading.
    std::chrono::system_clock::time_point loadTime{};
    /// An ad was handed to the SDK to show and has not closed.
    bool isShowingAd = false;
    /// A load is in flight.
    bool isAdBeingRequested = false;
    int tierIndex = 1;
    /// Not used: the controller's switch decides.
    bool sendAdPaidEvents = false;

    /// Requests the current tier; none when ads may not be requested now, and the ad on screen
    /// (no request) while one is.
    std::shared_ptr<ads::InterstitialAd> LoadInterstitialAd();
    /// Shows the current ad when it is loaded, fresh and nothing of ours is on screen.
    void ShowAdIfAvailable();

private:
    [[nodiscard]] std::string GetCurrentAdID() const;
    /// Held and loaded less than 4 hours ago.
    [[nodiscard]] bool IsAdAvailable() const;
    [[nodiscard]] static ads::AdRequest CreateAdRequest() { return {}; }
    /// Requests the current tier into the manager and the controller alike (none when refused).
    void Reload();

    void Callback_interstitialAdLoaded();
    void Callback_interstitialAdLoadFailed(const ads::AdError& error);
    void Callback_interstitialAdShowing();
    void Callback_interstitialAdShowingFailed(const ads::AdError& error);
    void Callback_interstitialAdClosed();
    void Callback_interstitialAdPaidEvent(const ads::AdValue& value);
};

}  // namespace kiko
