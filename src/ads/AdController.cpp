// The ad controller's start-up: companions, the internet check, device tiering, the SDK's
// initialisation and the loading sequence.

#include "ads/AdController.h"

#include "ads/AdHooks.h"
#include "ads/BannerBgManager.h"
#include "ads/ConnectionManager.h"
#include "ads/CrossPromoManager.h"
#include "ads/InappReviewManager.h"
#include "platform/device/Ping.h"
#include "platform/sdk/ads/MobileAds.h"

#include <utility>

namespace kiko {

using QuonInternetAvailability::ConnectionResult;

// Registers each setting under a text name. The string is independent of the C++ member, so
// renaming a member must leave its string alone wherever something refers to the setting by that
// name. Runtime state, such as the ad objects and request flags, is not listed.
void AdController::Describe(TypeInfo<AdController>& t) {
    t.Field("sendAdPaidEvents", &AdController::sendAdPaidEvents);
    t.Field("showAdsOnBecomeActive", &AdController::showAdsOnBecomeActive);
    t.Field("Active_DontdestroyOnLoad", &AdController::Active_DontdestroyOnLoad);
    t.Field("delayForGaveReward", &AdController::delayForGaveReward);
    t.Field("delayForNoReward", &AdController::delayForNoReward);
    t.Field("showAdDelay", &AdController::showAdDelay);
    t.Field("enableAdsAnalysis", &AdController::enableAdsAnalysis);
    t.Field("selectedInternetMethod", &AdController::selectedInternetMethod);
    t.Field("pingAddress", &AdController::pingAddress);
    t.Field("ANDROID_AppID", &AdController::ANDROID_AppID);
    t.Field("ANDROID_Banner", &AdController::ANDROID_Banner);
    t.Field("ANDROID_NativeBanner", &AdController::ANDROID_NativeBanner);
    t.Field("ANDROID_Static", &AdController::ANDROID_Static);
    t.Field("ANDROID_Interstitial", &AdController::ANDROID_Interstitial);
    t.Field("ANDROID_Rewarded", &AdController::ANDROID_Rewarded);
    t.Field("ANDROID_Rewarded_Interstitial", &AdController::ANDROID_Rewarded_Interstitial);
    t.Field("ANDROID_OPEN_ADS", &AdController::ANDROID_OPEN_ADS);
    t.Field("IOS_AppID", &AdController::IOS_AppID);
    t.Field("IOS_Banner", &AdController::IOS_Banner);
    t.Field("IOS_NativeBanner", &AdController::IOS_NativeBanner);
    t.Field("IOS_Static", &AdController::IOS_Static);
    t.Field("IOS_Interstitial", &AdController::IOS_Interstitial);
    t.Field("IOS_Rewarded", &AdController::IOS_Rewarded);
    t.Field("IOS_Rewarded_Interstitial", &AdController::IOS_Rewarded_Interstitial);
    t.Field("IOS_OPEN_ADS", &AdController::IOS_OPEN_ADS);
    t.Field("android_TestingDeviceId", &AdController::android_TestingDeviceId);
    t.Field("ios_TestingDeviceId", &AdController::ios_TestingDeviceId);
    t.Field("banner_Position", &AdController::banner_Position);
    t.Field("HasSmartbanner", &AdController::HasSmartbanner);
    t.Field("adaptiveBannerPosition", &AdController::adaptiveBannerPosition);
    t.Field("nativebannerPosition", &AdController::nativebannerPosition);
    t.Field("showCrossPromotions", &AdController::showCrossPromotions);
    t.Field("showBannerBackground", &AdController::showBannerBackground);
    t.Field("useRemoteConfig", &AdController::useRemoteConfig);
    t.Field("remoteConfigJsonVariablsName", &AdController::remoteConfigJsonVariablsName);
    t.Field("remoteConfigDelayTimeVariableName", &AdController::remoteConfigDelayTimeVariableName);
    t.Field("remoteConfigEnableAdsAnalysis", &AdController::remoteConfigEnableAdsAnalysis);
    t.Field("remoteConnfigLowEndDevice", &AdController::remoteConnfigLowEndDevice);
    t.Field("ShowRewardedInterstitial", &AdController::ShowRewardedInterstitial);
    t.Field("PreCasheRewarded", &AdController::PreCasheRewarded);
    t.Field("SendLevelAnalytics", &AdController::SendLevelAnalytics);
    t.Field("ShowBannerBg", &AdController::ShowBannerBg);
    t.Field("ShowAOAonGameStart", &AdController::ShowAOAonGameStart);
    // When either of these two texts is empty, InitializeAdmob fills it from AdConstants; a text
    // that is already set is kept.
    t.Field("jsonDefaultValue", &AdController::jsonDefaultValue);
    t.Field("lowEndDevicesDefaultJson", &AdController::lowEndDevicesDefaultJson);
    // Run by name after full-screen ads.
    t.Method("DisplayBannerAd", &AdController::DisplayBannerAd);
    t.Method("showNativeBannerAd", &AdController::showNativeBannerAd);
}

// A later controller takes over as the live instance, but once isInitialized is set it gets no
// companions and no settings object, and its Start returns at once.
void AdController::Awake() {
    instance = this;
    if (!AdConstants::isInitialized) InitAdsScript();
}

// isInitialized means that start-up has been launched, not that the SDK is ready: WaitForAds still
// has its delay, the internet check and the initialisation ahead of it.
void AdController::Start() {
    if (AdConstants::isInitialized) return;
    StartRoutine(WaitForAds());
    AdConstants::isInitialized = true;
}

void AdController::OnDestroy() { UnsubscribeLowMemory(); }

// Zeroing the token makes a second call do nothing, as when the controller is destroyed after
// OnLowMemory has already unsubscribed. It also lets InitializeAdmob subscribe again, since that
// tests for 0.
void AdController::UnsubscribeLowMemory() {
    if (m_lowMemoryToken != 0) Application::lowMemory().Unsubscribe(m_lowMemoryToken);
    m_lowMemoryToken = 0;
}

namespace {
// Reuses a component already on the object, with whatever settings it has, and adds one only when
// there is none, so no duplicate arises.
template <class T>
T& TakeComponent(GameObject& object) {
    if (T* found = object.GetComponent<T>()) return *found;
    return object.AddComponent<T>();
}
}  // namespace

// Must run before InitializeAdmob, which dereferences remoteDeviceSettings without a null test.
// The settings object is created under this controller's transform, so it stays with the
// controller when that is kept across scene loads. The cross-promotion companion stays unset
// unless showCrossPromotions is on.
void AdController::InitAdsScript() {
    if (showCrossPromotions) crossPromoManager = &TakeComponent<CrossPromoManager>(gameObject());
    bannerBGScript = &TakeComponent<BannerBgManager>(gameObject());
    iapInstance = &TakeComponent<InappReviewManager>(gameObject());
    GameObject& settings = Instantiate(Resources::Load("RemoteDeviceSettings"), &transform());
    remoteDeviceSettings = &settings;
    if (Active_DontdestroyOnLoad) DontDestroyOnLoad(gameObject());
}

// The delay counts real seconds, so a stopped game clock does not hold up the start of ads.
Routine AdController::WaitForAds() {
    co_await WaitForSecondsRealtime(3);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    CheckInternetWithSelectedMethod();
}

// Every method ends in OnInternetProcessComplete, but at different times: reachability reports
// before this function returns, while the web request and the ping report through a callback and a
// routine.
void AdController::CheckInternetWithSelectedMethod() {
    switch (selectedInternetMethod) {
        case InternetType::WebRequest:
            QuonInternetAvailability::Network::IsAvailable(Bind(&AdController::OnInternetProcessComplete));
            return;
        case InternetType::EngineReachability:
            // GetInternetStatus is false while this flag is false, so the flag must be set first
            // for the live state to decide. It stays true even if the network is unreachable now,
            // so later calls follow the live state.
            AdConstants::isInternetAvaialble = true;
            OnInternetProcessComplete(AdConstants::GetInternetStatus() ? ConnectionResult::Working
                                                                      : ConnectionResult::NetorkCardDisabled);
            return;
        case InternetType::Ping: StartRoutine(checkingPing()); return;
    }
}

// Both ends are included: 1 and 499 pass, while 0, 500 and negative times fail.
bool AdController::IsPingReplyInternet(int milliseconds) { return milliseconds >= 1 && milliseconds <= 499; }

// Completion is polled every two real seconds, so a 40 ms reply may be noticed up to about two
// seconds late. The verdict uses the measured round trip, not that wait.
Routine AdController::checkingPing() {
    const Ping ping(pingAddress);
    while (!ping.isDone()) co_await WaitForSecondsRealtime(2);
    AdConstants::isInternetAvaialble = IsPingReplyInternet(ping.time());
    OnInternetProcessComplete(AdConstants::isInternetAvaialble ? ConnectionResult::Working
                                                               : ConnectionResult::NetorkCardDisabled);
}

// The result only picks the log text; the rate-menu switch copies isInternetAvaialble, so the flag
// must be settled before this call. Start-up goes on after a failed check too. With remote
// configuration on, the fetch comes first, so that its values can shape the device tier.
void AdController::OnInternetProcessComplete(ConnectionResult result) {
    Log::Info(result == ConnectionResult::Working ? "------Internet Available------"
                                                  : "------No Internet Available------");
    AdConstants::shouldShowRateMenu = AdConstants::isInternetAvaialble;
    if (useRemoteConfig) FetchFireBase();
    else InitializeAdmob();
}

// Settles the tiering texts, applies the tier, then decides whether the SDK is started. The order
// matters: limitAds and isLowEndDevice are read further down, after the settings hook has run.
// Each way out leads to LoadingAds, directly when the SDK is skipped and through
// HandleInitCompleteAction otherwise.
void AdController::InitializeAdmob() {
    if (jsonDefaultValue.empty()) jsonDefaultValue = AdConstants::deviceSettingsdefaultJson;
    if (lowEndDevicesDefaultJson.empty()) lowEndDevicesDefaultJson = AdConstants::lowEnddevicesDefaulJson;
    AdHooks::Call(AdHooks::applyDeviceSettings, *remoteDeviceSettings, jsonDefaultValue, lowEndDevicesDefaultJson);
    // The tier is known now: the app-open ads start under its switches (none on a low-end phone).
    if (const std::optional<bool> appOpen = std::exchange(m_appOpenAtStart, std::nullopt))
        ApplyAppOpenAtStart(*appOpen);
    AdHooks::Call(AdHooks::sendDeviceModel);
    // The token test keeps a repeated initialisation from subscribing twice. After a low-memory
    // event the token is 0 again, so a later initialisation would subscribe anew.
    if (m_lowMemoryToken == 0) m_lowMemoryToken = Application::lowMemory().Subscribe(Bind(&AdController::OnLowMemory));
    // Without internet the SDK is not initialised, yet the loading sequence still runs and
    // full-screen ads are allowed.
    if (!AdConstants::GetInternetStatus()) {
        Log::Info("------ ADS INITIALIZING FAILED -------");
        canShowAds = true;
        StartRoutine(LoadingAds());
        return;
    }
    // The request configuration is set before Initialize, so it already applies to the first ad
    // requests. Devices listed as test devices receive test ads.
    ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = ads::TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = {"SIMULATOR", android_TestingDeviceId};
    ads::MobileAds::SetRequestConfiguration(std::move(configuration));
    // A limited or low-end device skips the SDK's initialisation but still runs the loading
    // sequence.
    if (AdConstants::limitAds || AdConstants::isLowEndDevice) {
        Log::Info("------ NOT INITIALIZING ADS -------");
        canShowAds = true;
        StartRoutine(LoadingAds());
        return;
    }
    ads::MobileAds::Initialize(Bind(&AdController::HandleInitCompleteAction));
}

// Adapters that are not ready are only logged; loading starts whatever their state.
void AdController::HandleInitCompleteAction(const ads::InitializationStatus& status) {
    for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
        if (adapter.initializationState == ads::AdapterState::NotReady)
            Log::Info("------ Adapter: " + name + " not ready. ------");
        else
            Log::Info("------ Adapter: " + name + " is initialized. ------");
    }
    Log::Info("------ ADS INITIALIZING COMPLETED SUCCESSFULLY -------");
    StartRoutine(LoadingAds());
}

// Runs once per subscription, because it unsubscribes at the end. The settings object may already
// be gone, in which case only the memory steps run.
void AdController::OnLowMemory() {
    Log::Info("---------Device is on Low Memory Settings---------");
    if (GameObject* settings = remoteDeviceSettings.Get()) AdHooks::Call(AdHooks::applyLowMemorySettings, *settings);
    AdConstants::EnableGC();
    Resources::UnloadUnusedAssets();
    UnsubscribeLowMemory();
}

// Spreads the requests over time instead of sending them together. With RC_PreCasheRewarded on,
// the banner and interstitial go at 0 s, the rewarded ad at 4 s, and the rewarded interstitial and
// static ad at 6 s. With it off, the static ad goes at 2 s and neither rewarded kind is requested
// here.
Routine AdController::LoadingAds() {
    // Treats this moment as the last close of a static ad, so the showAdDelay interval counts from
    // the start of loading rather than from an unset time.
    ResetStaticTime();
    ResetInterstitialTime();
    ShowBannerAd(BannerAdTypes::BANNER);
    canShowAds = true;
    LoadAd(AdType::INTERSTITIAL);
    co_await WaitForSecondsRealtime(2);
    if (!AdConstants::RC_PreCasheRewarded) {
        LoadAd(AdType::STATIC);
        co_await WaitForSecondsRealtime(2);
    } else {
        co_await WaitForSecondsRealtime(2);
        LoadAd(AdType::REWARDED);
        co_await WaitForSecondsRealtime(2);
        LoadAd(AdType::REWARDED_INTERSTITIAL);
        LoadAd(AdType::STATIC);
        co_await WaitForSecondsRealtime(2);
    }
    co_await NextFrame();
}

void AdController::Analytics(AdConstants::AdsAnalysisState kind) {
    AdHooks::Call(AdHooks::adAnalysis, kind);
}

// The hook receives pointers to the caller's objects, and a null one when there is no response
// info. They are borrowed for the call, so a hook that needs the data later must copy it.
void AdController::PaidAnalytics(const std::string& adString, const std::optional<ads::ResponseInfo>& info,
                                 const ads::AdValue& value) {
    AdHooks::Call(AdHooks::paidAnalysis, adString, info ? &*info : nullptr, &value);
}

KIKO_COMPONENT(AdController);

}  // namespace kiko
