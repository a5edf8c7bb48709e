#pragma once
// The ad plug-in's process-wide state: switches for each kind of ad, the game event the ad
// controller reacts to, the start-up internet result, reward bookkeeping and the default
// device-tiering texts. Only the remove-ads and rate-app choices are persisted.

#include "platform/engine/Enum.h"

#include <array>
#include <string>

namespace kiko {

struct AdConstants {
    /// The game event that the ad controller reacts to.
    enum class States {
        OnGameOver = 0,
        OnPlaying = 1,
        OnBecomeActive = 2,
        OnPause = 3,
        OnMainMenu = 4,
        OnMoreGames = 5,
        OnHalfSummaryMenu = 6,
        Default = 7,
        OnRewarded = 8,
        OnRewardedInterstitial = 9,
    };
    enum class RewardedAdsShowState { None = 0, Rewarded = 1, RewardedInterstitial = 2 };
    /// The ad-event kind reported to analytics; the names are sent as text.
    enum class AdsAnalysisState {
        ad_banner = 0,
        ad_native = 1,
        ad_adaptive = 2,
        ad_interstitial = 3,
        ad_rewarded = 4,
        ad_rewarded_interstitial = 5,
        ad_cp_widget = 6,
        ad_cp_rewarded = 7,
        ad_cp_interstitial = 8,
        ad_no_reward = 9,
        ad_static = 10,
        ad_app_open = 11,
        ad_cancelRewarded = 12,
    };

    static inline States currentState = States::OnGameOver;
    /// The store id of another app of the same maker; not read by the plug-in.
    static inline std::string packageName = "com.quon.kiko.adventures";
    static inline bool isInternetAvaialble = false;
    static inline bool shouldShowRateMenu = false;
    static inline bool isfirstTime = true;
    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    static inline bool showBannerAd = true;
    static inline bool showAdaptiveBannerAd = true;
    static inline bool showNativeBannerAd = true;
    static inline bool showStaticAd = true;
    static inline bool showInterstitialAd = true;
    static inline bool showRewardedAd = true;
    static inline bool showRewardedInterstitialAd = true;
    static inline bool showAppOpenAd = true;
    static inline bool sawRewarded = false;
    static inline bool sawCompleteRewardedAd = false;
    static inline bool isRewardedAdClosed = false;
    static inline bool isInternetWorking = false;
    static inline bool isInternetBeingChecked = false;
    static inline int maxTryForInternet = 3;
    static inline int curTryForInternet = 0;
    static inline bool IsAdWasShowing = false;
    static inline bool isUiOverNgui = false;
    static inline bool RC_ShowRewardedInterstitial = true;
    static inline bool RC_PreCasheRewarded = true;
    static inline bool SendLevelAnalytics = false;
    static inline bool DisplayingRWInterstial = false;
    static const std::string deviceSettingsdefaultJson;
    static const std::string lowEnddevicesDefaulJson;
    static inline bool isInitialized = false;
    static inline bool ShowAOAonGameStart = true;
    /// EnableGC ran: reclamation stays with the platform for the rest of the run.
    static inline bool gcGivenBack = false;

    /// True when "ADS_KEY" holds 1 (an absent key counts as 1).
    [[nodiscard]] static bool shouldDisplayAds();
    /// The player removed ads: "ADS_KEY" := 0, saved at once.
    static void disableAds();
    /// True when "RATE_KEY" holds 1 (an absent key counts as 1).
    [[nodiscard]] static bool shouldDisplayRateMenu();
    /// The player rated the app: "RATE_KEY" := 0, saved at once.
    static void userHasRatedApp();
    /// False after a failed start-up check; otherwise the live reachability.
    [[nodiscard]] static bool GetInternetStatus();
    /// True when the network is reachable through a carrier data network or a local network.
    [[nodiscard]] static bool isInternetReachable();
    /// The log markup "<color=C>" + ("<b>") + text + ("</b>") + "</color>".
    [[nodiscard]] static std::string Colorize(const std::string& text, const std::string& color, bool bold);
    /// Hands memory reclamation back to the platform and collects at once.
    static void EnableGC();
};

constexpr auto EnumNames(AdConstants::States) {
    using S = AdConstants::States;
    return std::to_array<EnumEntry<S>>({{S::OnGameOver, "OnGameOver"},
                                        {S::OnPlaying, "OnPlaying"},
                                        {S::OnBecomeActive, "OnBecomeActive"},
                                        {S::OnPause, "OnPause"},
                                        {S::OnMainMenu, "OnMainMenu"},
                                        {S::OnMoreGames, "OnMoreGames"},
                                        {S::OnHalfSummaryMenu, "OnHalfSummaryMenu"},
                                        {S::Default, "Default"},
                                        {S::OnRewarded, "OnRewarded"},
                                        {S::OnRewardedInterstitial, "OnRewardedInterstitial"}});
}
constexpr auto EnumNames(AdConstants::RewardedAdsShowState) {
    using S = AdConstants::RewardedAdsShowState;
    return std::to_array<EnumEntry<S>>(
        {{S::None, "None"}, {S::Rewarded, "Rewarded"}, {S::RewardedInterstitial, "RewardedInterstitial"}});
}
constexpr auto EnumNames(AdConstants::AdsAnalysisState) {
    using S = AdConstants::AdsAnalysisState;
    return std::to_array<EnumEntry<S>>({{S::ad_banner, "ad_banner"},
                                        {S::ad_native, "ad_native"},
                                        {S::ad_adaptive, "ad_adaptive"},
                                        {S::ad_interstitial, "ad_interstitial"},
                                        {S::ad_rewarded, "ad_rewarded"},
                                        {S::ad_rewarded_interstitial, "ad_rewarded_interstitial"},
                                        {S::ad_cp_widget, "ad_cp_widget"},
                                        {S::ad_cp_rewarded, "ad_cp_rewarded"},
                                        {S::ad_cp_interstitial, "ad_cp_interstitial"},
                                        {S::ad_no_reward, "ad_no_reward"},
                                        {S::ad_static, "ad_static"},
                                        {S::ad_app_open, "ad_app_open"},
                                        {S::ad_cancelRewarded, "ad_cancelRewarded"}});
}

}  // namespace kiko
