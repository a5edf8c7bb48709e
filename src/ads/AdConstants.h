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

    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        States currentState = States::OnGameOver;
        /// The store id of another app of the same maker; not read by the plug-in.
        std::string packageName = "com.quon.kiko.adventures";
        bool isInternetAvaialble = false;
        bool shouldShowRateMenu = false;
        bool isfirstTime = true;
        bool isLowEndDevice = false;
        bool limitAds = false;
        bool showBannerAd = true;
        bool showAdaptiveBannerAd = true;
        bool showNativeBannerAd = true;
        bool showStaticAd = true;
        bool showInterstitialAd = true;
        bool showRewardedAd = true;
        bool showRewardedInterstitialAd = true;
        bool showAppOpenAd = true;
        bool sawRewarded = false;
        bool sawCompleteRewardedAd = false;
        bool isRewardedAdClosed = false;
        bool isInternetWorking = false;
        bool isInternetBeingChecked = false;
        int maxTryForInternet = 3;
        int curTryForInternet = 0;
        bool IsAdWasShowing = false;
        bool isUiOverNgui = false;
        bool RC_ShowRewardedInterstitial = true;
        bool RC_PreCasheRewarded = true;
        bool SendLevelAnalytics = false;
        bool DisplayingRWInterstial = false;
        bool isInitialized = false;
        bool ShowAOAonGameStart = true;
        /// EnableGC ran: reclamation stays with the platform for the rest of the run.
        bool gcGivenBack = false;
    };
    static ProcessState processState;
    static inline States& currentState = processState.currentState;
    static inline std::string& packageName = processState.packageName;
    static inline bool& isInternetAvaialble = processState.isInternetAvaialble;
    static inline bool& shouldShowRateMenu = processState.shouldShowRateMenu;
    static inline bool& isfirstTime = processState.isfirstTime;
    static inline bool& isLowEndDevice = processState.isLowEndDevice;
    static inline bool& limitAds = processState.limitAds;
    static inline bool& showBannerAd = processState.showBannerAd;
    static inline bool& showAdaptiveBannerAd = processState.showAdaptiveBannerAd;
    static inline bool& showNativeBannerAd = processState.showNativeBannerAd;
    static inline bool& showStaticAd = processState.showStaticAd;
    static inline bool& showInterstitialAd = processState.showInterstitialAd;
    static inline bool& showRewardedAd = processState.showRewardedAd;
    static inline bool& showRewardedInterstitialAd = processState.showRewardedInterstitialAd;
    static inline bool& showAppOpenAd = processState.showAppOpenAd;
    static inline bool& sawRewarded = processState.sawRewarded;
    static inline bool& sawCompleteRewardedAd = processState.sawCompleteRewardedAd;
    static inline bool& isRewardedAdClosed = processState.isRewardedAdClosed;
    static inline bool& isInternetWorking = processState.isInternetWorking;
    static inline bool& isInternetBeingChecked = processState.isInternetBeingChecked;
    static inline int& maxTryForInternet = processState.maxTryForInternet;
    static inline int& curTryForInternet = processState.curTryForInternet;
    static inline bool& IsAdWasShowing = processState.IsAdWasShowing;
    static inline bool& isUiOverNgui = processState.isUiOverNgui;
    static inline bool& RC_ShowRewardedInterstitial = processState.RC_ShowRewardedInterstitial;
    static inline bool& RC_PreCasheRewarded = processState.RC_PreCasheRewarded;
    static inline bool& SendLevelAnalytics = processState.SendLevelAnalytics;
    static inline bool& DisplayingRWInterstial = processState.DisplayingRWInterstial;
    static inline bool& isInitialized = processState.isInitialized;
    static inline bool& ShowAOAonGameStart = processState.ShowAOAonGameStart;
    static inline bool& gcGivenBack = processState.gcGivenBack;
    static const std::string deviceSettingsdefaultJson;
    static const std::string lowEnddevicesDefaulJson;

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
