#pragma once
// The one component through which the game uses ads. It lives on the object that the ads loader
// creates once per process and keeps across scene loads. It checks the internet, classes the
// device, starts the ads SDK and runs its loading sequence (AdController.cpp); turns the game's
// ad states into requests and decides rewards (AdControllerStates.cpp); requests, loads and shows
// the full-screen ads (AdControllerFullScreen.cpp) and the banners (AdControllerBanners.cpp).
// Game code writes AdConstants::currentState and calls ChangeState(); results come back through
// the static events.

#include "ads/AdConstants.h"
#include "platform/device/Device.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAds.h"
#include "platform/sdk/remoteconfig/RemoteConfig.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kiko {

class BannerBgManager;
class CrossPromoManager;
class InappReviewManager;
namespace QuonInternetAvailability {
enum class ConnectionResult;
}

class AdController : public Behaviour {
public:
    /// The full-screen ad kinds.
    enum class AdType { STATIC = 0, INTERSTITIAL = 1, REWARDED = 2, REWARDED_INTERSTITIAL = 3, OPEN_AD = 4 };
    enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2 };
    /// How the start-up internet check is made.
    enum class InternetType { WebRequest = 0, EngineReachability = 1, Ping = 2 };

    using TimePoint = std::chrono::system_clock::time_point;

    /// The live controller: every controller writes itself here when created.
    static inline Ref<AdController> instance;

    // ---- Settings (the controller's template)
    /// Report the SDK's paid events.
    bool sendAdPaidEvents = false;
    /// OnBecomeActive shows a static ad.
    bool showAdsOnBecomeActive = true;
    bool Active_DontdestroyOnLoad = true;
    /// Real seconds between a rewarded ad closing and the reward decision.
    float delayForGaveReward = 0.25f;
    /// Real seconds before the no-reward notice.
    float delayForNoReward = 0.25f;
    /// Minimum seconds between two static ads.
    int showAdDelay = 30;
    /// Ad analytics on or off.
    bool enableAdsAnalysis = true;
    InternetType selectedInternetMethod = InternetType::WebRequest;
    /// The public host the Ping check sends to (an IP address).
    std::string pingAddress;
    std::string ANDROID_AppID, ANDROID_Banner, ANDROID_NativeBanner, ANDROID_Static, ANDROID_Interstitial,
        ANDROID_Rewarded, ANDROID_Rewarded_Interstitial, ANDROID_OPEN_ADS;
    std::string IOS_AppID, IOS_Banner, IOS_NativeBanner, IOS_Static, IOS_Interstitial, IOS_Rewarded,
        IOS_Rewarded_Interstitial, IOS_OPEN_ADS;
    std::string android_TestingDeviceId, ios_TestingDeviceId;
    ads::AdPosition banner_Position = ads::AdPosition::Bottom;
    /// The standard banner uses the smart-banner size instead of the standard size.
    bool HasSmartbanner = false;
    ads::AdPosition adaptiveBannerPosition = ads::AdPosition::Bottom;
    ads::AdPosition nativebannerPosition = ads::AdPosition::BottomLeft;
    bool showCrossPromotions = false;
    /// Let the banner background draw its marker label.
    bool showBannerBackground = false;
    /// Fetch remote configuration before the ads SDK starts.
    bool useRemoteConfig = false;
    /// Remote key names: a remote key sets a value when the name contains the key.
    std::string remoteConfigJsonVariablsName, remoteConfigDelayTimeVariableName, remoteConfigEnableAdsAnalysis,
        remoteConnfigLowEndDevice, ShowRewardedInterstitial, PreCasheRewarded, SendLevelAnalytics, ShowBannerBg,
        ShowAOAonGameStart;
    /// The device-tiering texts (remote configuration may replace them).
    std::string jsonDefaultValue, lowEndDevicesDefaultJson;
    /// The remote values read at the last successful fetch.
    remoteconfig::Values fetchValue;

    // ---- Companions, found or added at start-up
    Ref<CrossPromoManager> crossPromoManager;
    /// The device settings' object, made from "RemoteDeviceSettings".
    Ref<GameObject> remoteDeviceSettings;
    Ref<BannerBgManager> bannerBGScript;
    Ref<InappReviewManager> iapInstance;

    // ---- State
    /// Counts OnPause states; nothing reads it.
    int staticAdCount = 1;
    /// Set when the loading sequence starts; no full-screen ad shows before.
    bool canShowAds = false;
    /// One full-screen kind: whether a request of it is in flight (for the app-open ad: a show),
    /// and when its last ad closed (or the loading sequence began; only the static one is read).
    struct FullScreenSlot {
        bool requesting = false;
        TimePoint lastClose{};
    };
    /// By AdType; the names below are their members.
    std::array<FullScreenSlot, 5> fullScreen{};
    bool& isStaticAdBeingRequested = fullScreen[0].requesting;
    bool& isInterstitialAdBeingRequested = fullScreen[1].requesting;
    bool& isRewardedAdBeingRequested = fullScreen[2].requesting;
    bool& isRewardedInterstitialAdBeingRequested = fullScreen[3].requesting;
    bool& isOpenAdBeingRequested = fullScreen[4].requesting;
    TimePoint& currentTime_Static = fullScreen[0].lastClose;
    TimePoint& currentTime_Interstitial = fullScreen[1].lastClose;
    TimePoint& currentTime_Rewarded = fullScreen[2].lastClose;
    TimePoint& currentTime_RewardedInterstitial = fullScreen[3].lastClose;
    /// How long a loaded app-open ad may be shown.
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    TimePoint appOpenExpireTime{};
    /// One banner kind: its view and whether a load of it is in flight.
    struct BannerSlot {
        std::shared_ptr<ads::BannerView> view;
        bool requesting = false;
    };
    /// By BannerAdTypes; the names below are their members.
    std::array<BannerSlot, 3> banners{};
    std::shared_ptr<ads::BannerView>& bannerView = banners[0].view;
    std::shared_ptr<ads::BannerView>& adaptiveBannerView = banners[1].view;
    std::shared_ptr<ads::BannerView>& nativeBannerView = banners[2].view;
    bool& isBannerAdBeingRequested = banners[0].requesting;
    bool& isAdaptiveBannerBeingRequested = banners[1].requesting;
    bool& isNativeBannerAdBeingRequested = banners[2].requesting;
    ads::AdSize Banner_adSize = ads::AdSize::Banner;
    std::shared_ptr<ads::InterstitialAd> interstitialAd, staticAd;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<ads::AppOpenAd> openAd;
    /// The full-screen kind asked for last (static or interstitial), read when a cross promotion closes.
    AdType cur_AdType = AdType::STATIC;
    bool isNoRewardedCalled = false;
    /// The background music was on when an ad started.
    bool Music = false;
    static inline std::string androidID, iosId;

    // ---- Static events (lock-free subscription)
    static inline Event<> bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod, adaptiveBannerLoadingFailedMethod,
        adaptiveBannerLoadingSuccessfulMethod, nativeBannerLoadingFailedMethod, nativeBannerShowMethod,
        staticAdLoadMethod, staticAdLoadFailedMethod, staticAdShowingMethod, staticAdShowingFailedMethod,
        staticAdClosedMethod, videoAdLoadMethod, videoAdLoadFailedMethod, videoAdShowingMethod,
        videoAdShowingFailedMethod, videoAdClosedMethod, gaveRewardMethod, rewardedAdLoadMethod,
        rewardedAdLoadFailedMethod, rewardedAdShowingMethod, rewardedAdShowingFailedMethod, noRewardedVideoMethod,
        cancelRewardedAdMethod, rewardedInterstitialAdLoadMethod, rewardedInterstitialAdLoadFailedMethod,
        rewardedInterstitialAdShowingMethod, rewardedInterstitialAdShowingFailedMethod, reviewDialogMethod,
        crossPromotiongMethod;
    /// Raised with the remote values once they are fetched; a hook for game code.
    static inline Event<const remoteconfig::Values&> onFirebaseRemoteConfigSuccess;

    static void Describe(TypeInfo<AdController>& t);

    [[nodiscard]] bool SendAdPaidEvents() const { return sendAdPaidEvents; }
    void SetSendAdPaidEvents(bool value) { sendAdPaidEvents = value; }
    [[nodiscard]] bool EnableAdsAnalysis() const { return enableAdsAnalysis; }
    void SetEnableAdsAnalysis(bool value) { enableAdsAnalysis = value; }

    // ---- Start-up
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// The platform's low-memory notification: handled once per subscription.
    void OnLowMemory();
    [[nodiscard]] static const std::string& GetAndroidAppId() { return androidID; }
    [[nodiscard]] static const std::string& GetIOSAppId() { return iosId; }
    void InitializeAdmob();
    /// The Ping check's rule: a round trip of 1 to 499 ms counts as internet.
    [[nodiscard]] static bool IsPingReplyInternet(int milliseconds);
    /// Reports one ad event to analytics when the analytics front exists.
    static void Analytics(AdConstants::AdsAnalysisState kind);
    /// Reports a paid event of `adString` when the analytics front exists (the ad may be gone).
    static void PaidAnalytics(const std::string& adString, const std::optional<ads::ResponseInfo>& info,
                              const ads::AdValue& value);

    // ---- Remote configuration
    /// Fetches the remote values afresh; FetchComplete follows on the main thread.
    void FetchDataAsync();
    void FetchComplete(remoteconfig::TaskStatus status);
    /// Applies the active remote values, then starts the ads SDK.
    void FetchKeysFromFirebase();
    void FirebaseRemoteConfigSuccess(const remoteconfig::Values& values);
    [[nodiscard]] const std::string& getJsonRemoteConfigValue() const { return jsonDefaultValue; }

    // ---- Game states, music and rewards
    /// Turns AdConstants::currentState into an ad request.
    void ChangeState();
    /// Offers the rate prompt: the game's dialog through reviewDialogMethod, or else, asked with
    /// `ratePopUp`, the system's own prompt, which holds game time stopped until the app has its
    /// focus back.
    void PromptRateMenu(bool ratePopUp);
    void OnApplicationFocus(bool focused) override;
    Routine CheckSounds();
    Routine TurnOfSounds();
    void ResetStaticTime() { Slot(AdType::STATIC).lastClose = DateTime::Now(); }
    void ResetInterstitialTime() { Slot(AdType::INTERSTITIAL).lastClose = DateTime::Now(); }
    /// Starts the no-reward notice; at most one is pending.
    void showNoRewardedAdDialog();
    void NoRewardedAdAvailable();
    void ShowCrossPromo(bool isRewarded);

    // Raisers: each raises its event when it has subscribers.
    void BannerLoadingFailed();
    void BannerAdLoadingSuccessful();
    void AdaptiveBannerLoadingFailed();
    void AdaptiveBannerAdLoadingSuccessful();
    void NativeBannerLoadingFailed();
    void NativeBannerShow();
    void StaticAdLoaded();
    void StaticAdLoadFailed();
    void StaticAdShowing();
    void StaticAdShowingFailed();
    void StaticAdClosed();
    void VideoAdLoaded();
    void VideoAdLoadFailed();
    void VideoAdShowing();
    void VideoAdShowingFailed();
    void VideoAdClosed();
    void GaveReward();
    void RewardedAdLoaded();
    void RewardedAdLoadFailed();
    void RewardedAdShowing();
    void RewardedAdShowingFailed();
    void NoReward();
    void CancelRewardedAd();
    void RewardedInterstitialAdLoaded();
    void RewardedInterstitialAdLoadFailed();
    void RewardedInterstitialAdShowing();
    void RewardedInterstitialAdShowingFailed();

    // ---- Full-screen ads
    void ShowAd(AdType type);
    void LoadAd(AdType type);
    void RequestAndLoadStaticlAd();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void RequestAndLoadOpenAd();
    void ShowStaticAd(bool isShowLoading);
    void ShowInterstitialAd(bool isShowLoading);
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();
    /// Shows the app-open ad.
    void ShowAdIfAvailable();
    /// The full-screen ad of ours that was on screen is gone (closed, or its show failed): requests
    /// are served again, and the next resume may show an app-open ad.
    void FullScreenAdEnded();
    [[nodiscard]] bool IsStaticAdAvailable() const;
    [[nodiscard]] bool IsStaticAdIsAvailable() const { return IsStaticAdAvailable(); }
    [[nodiscard]] bool IsInterstitialAdAvailable() const;
    [[nodiscard]] bool IsInterstitialAdIsAvailable() const { return IsInterstitialAdAvailable(); }
    [[nodiscard]] bool IsRewardedAdAvailable() const;
    [[nodiscard]] bool IsRewardedInterstitialAdAvailable() const;
    void DestroyInterstitialAd();
    void destroyRewardedInterstitial() {}

    // ---- Banners
    void ShowBannerAd(BannerAdTypes type);
    void ShowBannerAd() { ShowBannerAd(BannerAdTypes::BANNER); }
    void ShowAdaptiveBannerAd() { ShowBannerAd(BannerAdTypes::ADAPTIVE); }
    void showNativeBannerAd() { ShowBannerAd(BannerAdTypes::NATIVE); }
    void RequestBannerAd();
    void RequestAdaptiveBannerAd();
    void RequestNativeBannerAd(int width, ads::AdPosition adaptivBanner_Pos);
    void DisplayBannerAd();
    /// The standard banner is not hidden on request.
    void HideBannerAd() {}
    void HideAdmobBannerAd() {}
    void HideBannerAd(BannerAdTypes type);
    void HideAdaptiveBannerAd();
    void HideAdmobAdaptiveBannerAd() { HideAdaptiveBannerAd(); }
    void hideNativeBannerAd();
    void HideAdmobNativeAd() { hideNativeBannerAd(); }
    void DestroyBannerAd(BannerAdTypes type);
    void DestroyAdmobBannerAd();
    void DestroyAdmobNativeAd();
    void DestroyAdmobAdaptiveAd() {}
    [[nodiscard]] bool IsBannerAdAvailable() const { return bannerView != nullptr; }
    [[nodiscard]] bool IsAdmobBannerAvailable() const { return IsBannerAdAvailable(); }
    [[nodiscard]] bool IsAdaptiveBannerAdAvailable() const { return adaptiveBannerView != nullptr; }
    [[nodiscard]] bool IsAdmobAdaptiveBannerAvailable() const { return IsAdaptiveBannerAdAvailable(); }
    [[nodiscard]] bool IsNativeBannerAdAvailable() const { return nativeBannerView != nullptr; }
    [[nodiscard]] bool IsAdmobNativeBannerAvailable() const { return IsNativeBannerAdAvailable(); }

    friend constexpr auto EnumNames(AdType) {
        return std::to_array<EnumEntry<AdType>>({{AdType::STATIC, "STATIC"},
                                                 {AdType::INTERSTITIAL, "INTERSTITIAL"},
                                                 {AdType::REWARDED, "REWARDED"},
                                                 {AdType::REWARDED_INTERSTITIAL, "REWARDED_INTERSTITIAL"},
                                                 {AdType::OPEN_AD, "OPEN_AD"}});
    }
    friend constexpr auto EnumNames(BannerAdTypes) {
        return std::to_array<EnumEntry<BannerAdTypes>>(
            {{BannerAdTypes::BANNER, "BANNER"}, {BannerAdTypes::ADAPTIVE, "ADAPTIVE"}, {BannerAdTypes::NATIVE, "NATIVE"}});
    }
    friend constexpr auto EnumNames(InternetType) {
        return std::to_array<EnumEntry<InternetType>>({{InternetType::WebRequest, "WebRequest"},
                                                       {InternetType::EngineReachability, "EngineReachability"},
                                                       {InternetType::Ping, "Ping"}});
    }

private:
    void InitAdsScript();
    Routine WaitForAds();
    void CheckInternetWithSelectedMethod();
    Routine checkingPing();
    void OnInternetProcessComplete(QuonInternetAvailability::ConnectionResult result);
    void FetchFireBase();
    /// Applies one remote key to every configured name that contains it; true when it was the
    /// app-open-at-start switch (kept for InitializeAdmob).
    bool ApplyRemoteKey(const std::string& key, const remoteconfig::ConfigValue& value);
    /// The app-open-at-start switch: both flags, then the launcher's start step.
    static void ApplyAppOpenAtStart(bool show);
    /// After a failed fetch: the values active now, and the app-open start they (or the built-in
    /// switch) call for.
    void ApplyActiveValues();
    void HandleInitCompleteAction(const ads::InitializationStatus& status);
    Routine LoadingAds();
    Routine DecideForReward();
    Routine NoRewardNotice();
    [[nodiscard]] bool CanShowCrossPromotions() const;
    [[nodiscard]] FullScreenSlot& Slot(AdType type) { return fullScreen.at(static_cast<std::size_t>(type)); }
    [[nodiscard]] bool isAdmobRWAdAvailable() const;
    [[nodiscard]] bool isAdmobRWInterstitialAdAvailable() const { return rewardedInterstitialAd != nullptr; }
    /// The app-open ad is held and not expired.
    [[nodiscard]] bool IsAdAvailable() const;
    /// Clears the kind's request flag and marks `ad` of kind `type` as on screen until it ends.
    void MarkShown(std::shared_ptr<ads::FullScreenAd> ad, AdType type);
    /// A show request while one of our full-screen ads is on screen is not served; true then.
    bool IgnoredWhileAdOnScreen(AdType type);
    [[nodiscard]] bool IsOnScreen(const std::shared_ptr<ads::FullScreenAd>& ad) const {
        return ad && ad == m_onScreen;
    }
    /// A banner view whose load failed (not loading, not destroyed): the next display request
    /// loads it again.
    [[nodiscard]] static bool LoadFailed(const ads::BannerView& view, bool requesting) {
        return !view.IsLoaded() && !view.IsDestroyed() && !requesting;
    }

    // Full-screen callbacks, one of each for every kind (the tier-based manager reports its
    // interstitial's through them); what differs by kind is in its record (KindOf).
    void Callback_FullScreenAdLoaded(AdType type);
    void Callback_FullScreenAdLoadFailed(AdType type, const ads::AdError& error);
    void Callback_FullScreenAdShowing(AdType type);
    void Callback_FullScreenAdShowingFailed(AdType type, const ads::AdError& error);
    void Callback_FullScreenAdClosed(AdType type);
    void Callback_FullScreenAdEarnedReward(AdType type, const ads::Reward& reward);
    void Callback_FullScreenAdPaidEvent(AdType type, const ads::AdValue& value);
    void RewardedInterstitialAdLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                            const std::optional<ads::AdError>& error);
    void LoadOpenAdCallBack(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<ads::AdError>& error);
    /// Subscribes the callbacks of kind `type` to an interstitial or rewarded ad.
    template <class Ad>
    void Subscribe(Ad& ad, AdType type);
    /// The same for a rewarded interstitial or app-open ad, which report their presentation.
    template <class Ad>
    void SubscribePresentation(Ad& ad, AdType type);
    friend class TierBasedAdManager;
    /// The ad object of kind `type` the controller holds, if any.
    [[nodiscard]] std::shared_ptr<ads::FullScreenAd> HeldAd(AdType type) const;

    // Banner callbacks, one of each for every kind.
    [[nodiscard]] BannerSlot& Banner(BannerAdTypes type) { return banners.at(static_cast<std::size_t>(type)); }
    /// Makes `type`'s view and subscribes the kind's callbacks to it.
    ads::BannerView& CreateBannerView(BannerAdTypes type, const std::string& adUnitId, ads::AdSize size,
                                      ads::AdPosition position);
    void Callback_BannerLoaded(BannerAdTypes type);
    void Callback_BannerLoadFailed(BannerAdTypes type, const ads::AdError& error);
    void Callback_BannerShowing(BannerAdTypes type);
    void Callback_BannerPaidEvent(BannerAdTypes type, const ads::AdValue& value);

    /// Binds a member callback to this controller: it does nothing once the controller is gone.
    template <class... Args>
    std::function<void(Args...)> Bind(void (AdController::*method)(Args...)) {
        return [self = Ref<AdController>(this), method](Args... args) {
            if (AdController* c = self.Get()) (c->*method)(args...);
        };
    }
    /// The same for a callback of one ad kind: `kind` comes first.
    template <class Kind, class... Args>
    std::function<void(Args...)> Bind(void (AdController::*method)(Kind, Args...), Kind kind) {
        return [self = Ref<AdController>(this), method, kind](Args... args) {
            if (AdController* c = self.Get()) (c->*method)(kind, args...);
        };
    }

    RoutineHandle m_noRewardNotice;
    /// Our full-screen ad on screen and its kind; none between ads. While one is up, requests
    /// that would replace or destroy it wait for its close.
    std::shared_ptr<ads::FullScreenAd> m_onScreen;
    AdType m_onScreenType = AdType::STATIC;
    /// An on-demand rewarded request waits for its load: a failed one answers no-video.
    bool m_rewardedRequestWaiting = false;
    /// The rewarded ad whose reward is being decided: kept until the decision, so that an earned
    /// reward reported just after the close still counts, then released so a later one cannot.
    std::shared_ptr<ads::FullScreenAd> m_deciding;
    /// Game time stopped under the system's rate prompt.
    GameTimeStop m_ratePromptStop;
    /// The low-memory subscription; 0 when there is none.
    Event<>::Token m_lowMemoryToken = 0;
    /// The app-open-at-start switch a fetch (or its failure) called for, started by InitializeAdmob
    /// after the device's tier is known; nothing when no app-open start is due.
    std::optional<bool> m_appOpenAtStart;
    void UnsubscribeLowMemory();
};

}  // namespace kiko
