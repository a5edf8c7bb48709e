// The ad controller's full-screen ads: the two dispatchers, the request and show operations of
// the five kinds, and the SDK's callbacks on them.

#include "ads/AdController.h"

#include "ads/AppOpenAdManager.h"
#include "ads/TierBasedAdManager.h"
#include "game/MenuManager.h"

namespace kiko {

namespace {
ads::AdRequest CreateAdRequest() { return {}; }
}  // namespace

void AdController::ShowAd(AdType type) {
    const bool internet = AdConstants::GetInternetStatus();
    switch (type) {
        case AdType::STATIC:
            if (AdConstants::shouldDisplayAds() && canShowAds && internet && AdConstants::showStaticAd)
                ShowStaticAd(false);
            else
                ShowCrossPromo(false);
            return;
        case AdType::INTERSTITIAL:
            if (AdConstants::shouldDisplayAds() && canShowAds && internet) ShowInterstitialAd(false);
            else ShowCrossPromo(false);
            return;
        case AdType::REWARDED:
            if (canShowAds && internet) {
                ShowRewardedAd();
            } else {
                isNoRewardedCalled = false;
                showNoRewardedAdDialog();
            }
            return;
        case AdType::REWARDED_INTERSTITIAL:
            if (AdConstants::DisplayingRWInterstial ||
                (canShowAds && internet && AdConstants::showRewardedInterstitialAd)) {
                ShowRewardedInterstitialAd();
            } else {
                isNoRewardedCalled = false;
                showNoRewardedAdDialog();
            }
            return;
        case AdType::OPEN_AD:
            if (canShowAds && AdConstants::shouldDisplayAds() && internet && !isOpenAdBeingRequested &&
                AdConstants::showAppOpenAd)
                ShowAdIfAvailable();
            return;
    }
}

void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::STATIC:
            if (!(staticAd && staticAd->IsLoaded())) RequestAndLoadStaticlAd();
            return;
        case AdType::INTERSTITIAL:
            if (!(interstitialAd && interstitialAd->IsLoaded())) RequestAndLoadInterstitialAd();
            return;
        case AdType::REWARDED:
            if (AdConstants::RC_PreCasheRewarded) {
                if (!isAdmobRWAdAvailable()) RequestAndLoadRewardedAd();
                return;
            }
            if (isAdmobRWAdAvailable()) {
                ShowAd(AdType::REWARDED);
                return;
            }
            if (AdConstants::GetInternetStatus()) {
                RequestAndLoadRewardedInterstitialAd();
            } else if (MenuManager* menus = MenuManager::Instance.Get()) {
                menus->InstantiateMenu(menus->NoVideoAlert);
            }
            RequestAndLoadRewardedAd();
            return;
        case AdType::REWARDED_INTERSTITIAL:
            if (!rewardedInterstitialAd) RequestAndLoadRewardedInterstitialAd();
            return;
        case AdType::OPEN_AD: RequestAndLoadOpenAd(); return;
    }
}

// ---- Requests

void AdController::RequestAndLoadStaticlAd() {
    if (ANDROID_Static.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        !AdConstants::showStaticAd)
        return;
    Log::Info("------ REQUESTING STATIC AD -------");
    if (staticAd) staticAd->Destroy();
    staticAd = std::make_shared<ads::InterstitialAd>(ANDROID_Static);
    staticAd->OnAdLoaded = Bind(&AdController::Callback_StaticAdLoaded);
    staticAd->OnAdFailedToLoad = Bind(&AdController::Callback_StaticAdLoadFailed);
    staticAd->OnAdOpening = Bind(&AdController::Callback_StaticAdShowing);
    staticAd->OnAdFailedToShow = Bind(&AdController::Callback_StaticAdShowingFailed);
    staticAd->OnAdClosed = Bind(&AdController::Callback_StaticAdClosed);
    if (sendAdPaidEvents) staticAd->OnPaidEvent = Bind(&AdController::Callback_StaticAdPaidEvent);
    isStaticAdBeingRequested = true;
    staticAd->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadInterstitialAd() {
    interstitialAd = TierBasedAdManager::Instance().LoadInterstitialAd();
}

void AdController::RequestAndLoadRewardedAd() {
    if (ANDROID_Rewarded.empty() || !AdConstants::GetInternetStatus() || isRewardedAdBeingRequested ||
        !AdConstants::showRewardedAd)
        return;
    Log::Info("------ REQUESTING REWARDED AD -------");
    // The previous ad goes with its last holder (a reward decision may still wait for it).
    rewardedAd = std::make_shared<ads::RewardedAd>(ANDROID_Rewarded);
    rewardedAd->OnAdLoaded = Bind(&AdController::Callback_RewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad = Bind(&AdController::Callback_RewardedAdLoadFailed);
    rewardedAd->OnAdOpening = Bind(&AdController::Callback_RewardedAdShowing);
    rewardedAd->OnAdFailedToShow = Bind(&AdController::Callback_RewardedAdShowingFailed);
    rewardedAd->OnAdClosed = Bind(&AdController::Callback_RewardedAdClosed);
    rewardedAd->OnUserEarnedReward = Bind(&AdController::Callback_RewardedAdEarnedReward);
    if (sendAdPaidEvents) rewardedAd->OnPaidEvent = Bind(&AdController::Callback_RewardedAdPaidEvent);
    isRewardedAdBeingRequested = true;
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadRewardedInterstitialAd() {
    if (ANDROID_Rewarded_Interstitial.empty() || !AdConstants::GetInternetStatus() ||
        isRewardedInterstitialAdBeingRequested || !AdConstants::showRewardedInterstitialAd)
        return;
    Log::Info("------ REQUESTING REWARDED INTERSTITIAL AD -------");
    isRewardedInterstitialAdBeingRequested = true;
    ads::RewardedInterstitialAd::Load(ANDROID_Rewarded_Interstitial, CreateAdRequest(),
                                      Bind(&AdController::RewardedInterstitialAdLoadCallback));
}

void AdController::RequestAndLoadOpenAd() {
    if (!AdConstants::shouldDisplayAds() || isOpenAdBeingRequested || !AdConstants::GetInternetStatus() ||
        ANDROID_OPEN_ADS.empty() || !AdConstants::showAppOpenAd)
        return;
    Log::Info("---------- REQUESTING OPEN ADS ----------");
    if (openAd) openAd->Destroy();
    openAd = nullptr;
    ads::AppOpenAd::Load(ANDROID_OPEN_ADS, Screen::orientation(), CreateAdRequest(),
                         Bind(&AdController::LoadOpenAdCallBack));
}

void AdController::RewardedInterstitialAdLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                                      const std::optional<ads::AdError>& error) {
    if (error) {
        Callback_RewardedInterstitialAdLoadFailed(*error);
        return;
    }
    if (rewardedInterstitialAd && rewardedInterstitialAd != ad) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd = std::move(ad);
    Callback_RewardedInterstitialAdLoaded();
    rewardedInterstitialAd->OnAdDidPresentFullScreenContent = Bind(&AdController::Callback_RewardedInterstitialAdShowing);
    rewardedInterstitialAd->OnAdFailedToPresentFullScreenContent =
        Bind(&AdController::Callback_RewardedInterstitialAdShowingFailed);
    rewardedInterstitialAd->OnAdDidDismissFullScreenContent = Bind(&AdController::Callback_RewardedInterstitialAdClosed);
    if (sendAdPaidEvents)
        rewardedInterstitialAd->OnPaidEvent = Bind(&AdController::Callback_RewardedInterstitialAdPaidEvents);
}

void AdController::LoadOpenAdCallBack(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<ads::AdError>& error) {
    if (error) {
        Callback_OpenAdLoadFailed(*error);
        return;
    }
    if (openAd && openAd != ad) openAd->Destroy();
    openAd = std::move(ad);
    Callback_OpenAdLoaded();
}

// ---- Shows

void AdController::MarkShown(bool& guard) {
    guard = false;
    AdConstants::IsAdWasShowing = true;
    AppOpenAdManager::ResumeFromAds = true;
    AppOpenAdManager::ControllerAdOnScreen = true;
}

void AdController::ShowStaticAd(bool /*isShowLoading*/) {
    cur_AdType = AdType::STATIC;
    const bool loaded = staticAd && staticAd->IsLoaded();
    if (loaded && AdConstants::showStaticAd && DateTime::Now() > currentTime_Static + std::chrono::seconds(showAdDelay)) {
        MarkShown(isStaticAdBeingRequested);
        staticAd->Show();
        return;
    }
    Log::Info("------ STATIC AD IS NOT READY YET -------");
    ShowCrossPromo(false);
    if (!loaded) LoadAd(AdType::STATIC);
}

void AdController::ShowInterstitialAd(bool /*isShowLoading*/) {
    cur_AdType = AdType::INTERSTITIAL;
    if (interstitialAd && interstitialAd->IsLoaded() && AdConstants::showInterstitialAd) {
        MarkShown(isInterstitialAdBeingRequested);
        TierBasedAdManager::Instance().ShowAdIfAvailable();
        return;
    }
    ShowStaticAd(false);
    Log::Info("------ INTERSTITIAL AD IS NOT READY YET -------");
}

void AdController::ShowRewardedAd() {
    if (isAdmobRWAdAvailable() && AdConstants::showRewardedAd) {
        MarkShown(isRewardedAdBeingRequested);
        rewardedAd->Show();
        return;
    }
    ShowRewardedInterstitialAd();
    if (AdConstants::RC_PreCasheRewarded && !IsRewardedAdAvailable()) LoadAd(AdType::REWARDED);
}

void AdController::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd && AdConstants::showRewardedInterstitialAd) {
        MarkShown(isRewardedInterstitialAdBeingRequested);
        rewardedInterstitialAd->Show(Bind(&AdController::Callback_RewardedInterstitialAdEarnedReward));
        return;
    }
    if (AdConstants::DisplayingRWInterstial) {
        AdConstants::DisplayingRWInterstial = false;
        return;
    }
    isNoRewardedCalled = false;
    showNoRewardedAdDialog();
    if (AdConstants::RC_PreCasheRewarded && !rewardedInterstitialAd) LoadAd(AdType::REWARDED_INTERSTITIAL);
}

void AdController::ShowAdIfAvailable() {
    if (IsAdAvailable() && !AdConstants::IsAdWasShowing && !isOpenAdBeingRequested) {
        isOpenAdBeingRequested = true;
        openAd->OnAdDidDismissFullScreenContent = Bind(&AdController::Callback_OpenAdClosed);
        openAd->OnAdFailedToPresentFullScreenContent = Bind(&AdController::Callback_OpenAdShowingFailed);
        openAd->OnAdDidPresentFullScreenContent = Bind(&AdController::Callback_OpenAdAdShowing);
        if (sendAdPaidEvents) openAd->OnPaidEvent = Bind(&AdController::CallBack_OpenAdPaidEvent);
        openAd->Show();
        return;
    }
    AdConstants::IsAdWasShowing = false;
    if (!IsAdAvailable()) RequestAndLoadOpenAd();
}

// ---- Availability

bool AdController::IsStaticAdAvailable() const { return staticAd && staticAd->IsLoaded() && AdConstants::showStaticAd; }

bool AdController::IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->IsLoaded(); }

bool AdController::IsRewardedAdAvailable() const {
    return (isAdmobRWAdAvailable() && AdConstants::showRewardedAd) ||
           (isAdmobRWInterstitialAdAvailable() && AdConstants::showRewardedInterstitialAd);
}

bool AdController::IsRewardedInterstitialAdAvailable() const {
    return (isAdmobRWInterstitialAdAvailable() && AdConstants::showRewardedInterstitialAd) ||
           (isAdmobRWAdAvailable() && AdConstants::showRewardedAd);
}

bool AdController::isAdmobRWAdAvailable() const { return rewardedAd && rewardedAd->IsLoaded(); }

bool AdController::IsAdAvailable() const { return openAd && DateTime::Now() < appOpenExpireTime; }

void AdController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = nullptr;
}

// ---- Callbacks

void AdController::Callback_StaticAdLoaded() {
    Log::Info("------ STATIC AD LOADED -------");
    isStaticAdBeingRequested = false;
    StaticAdLoaded();
}

void AdController::Callback_StaticAdLoadFailed(const ads::AdError& /*error*/) {
    Log::Info("(------  LOAD FAILED STATIC AD ------");
    isStaticAdBeingRequested = false;
    StaticAdLoadFailed();
}

void AdController::Callback_StaticAdShowing() {
    StartRoutine(TurnOfSounds());
    Analytics(AdConstants::AdsAnalysisState::ad_static);
    if (bannerView) bannerView->Hide();
    Log::Info("(------ SHOWING STATIC AD ------");
    isStaticAdBeingRequested = false;
    StaticAdShowing();
}

void AdController::Callback_StaticAdShowingFailed(const ads::AdError& /*error*/) {
    AppOpenAdManager::ControllerAdEnded();
    Invoke("DisplayBannerAd", 0.5);
    Log::Info("(------ SHOWING FAILED STATIC AD ------");
    isStaticAdBeingRequested = false;
    StaticAdShowingFailed();
}

void AdController::Callback_StaticAdClosed() {
    AppOpenAdManager::ControllerAdEnded();
    Invoke("DisplayBannerAd", 0.5);
    Log::Info("(------ CLOSED STATIC AD ------");
    isStaticAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    ResetStaticTime();
    LoadAd(AdType::STATIC);
    StaticAdClosed();
    StartRoutine(CheckSounds());
}

void AdController::Callback_StaticAdPaidEvent(const ads::AdValue& value) {
    PaidAnalytics("STATIC", staticAd ? staticAd->GetResponseInfo() : std::nullopt, value);
    Log::Info("(------ PAID EVENT STATIC AD ------");
}

void AdController::Callback_RewardedAdLoaded() {
    Log::Info("(------ REWARDED AD LOADED ------");
    isRewardedAdBeingRequested = false;
    RewardedAdLoaded();
}

void AdController::Callback_RewardedAdLoadFailed(const ads::AdError& /*error*/) {
    Log::Info("(------ LOAD FAILED REWARDED AD ------");
    isRewardedAdBeingRequested = false;
    RewardedAdLoadFailed();
}

void AdController::Callback_RewardedAdShowing() {
    StartRoutine(TurnOfSounds());
    Analytics(AdConstants::AdsAnalysisState::ad_rewarded);
    if (bannerView) bannerView->Hide();
    Log::Info("(------ SHOWING REWARDED AD ------");
    isRewardedAdBeingRequested = false;
    RewardedAdShowing();
}

void AdController::Callback_RewardedAdShowingFailed(const ads::AdError& /*error*/) {
    AppOpenAdManager::ControllerAdEnded();
    Invoke("DisplayBannerAd", 0.5);
    Log::Info("(------ SHOWING FAILED REWARDED AD ------");
    isRewardedAdBeingRequested = false;
    isNoRewardedCalled = false;
    showNoRewardedAdDialog();
    RewardedAdShowingFailed();
}

void AdController::Callback_RewardedAdEarnedReward(const ads::Reward& /*reward*/) {
    Log::Info("------ WATCHED REWARDED AD ------");
    AdConstants::sawRewarded = true;
    AdConstants::sawCompleteRewardedAd = true;
}

void AdController::Callback_RewardedAdClosed() {
    AppOpenAdManager::ControllerAdEnded();
    Invoke("DisplayBannerAd", 0.5);
    Log::Info("(------ CLOSED REWARDED AD ------");
    isRewardedAdBeingRequested = false;
    m_deciding = rewardedAd;
    if (AdConstants::RC_PreCasheRewarded) LoadAd(AdType::REWARDED);
    ResetRewardedTime();
    StartRoutine(DecideForReward());
    StartRoutine(CheckSounds());
}

void AdController::Callback_RewardedAdPaidEvent(const ads::AdValue& value) {
    PaidAnalytics("REWARDED", rewardedAd ? rewardedAd->GetResponseInfo() : std::nullopt, value);
    Log::Info("(------ PAID EVENT REWARDED AD ------");
}

void AdController::Callback_RewardedInterstitialAdLoaded() {
    Log::Info("(------ REWARDED INTERSTITIAL AD LOADED ------");
    isRewardedInterstitialAdBeingRequested = false;
    RewardedInterstitialAdLoaded();
}

void AdController::Callback_RewardedInterstitialAdLoadFailed(const ads::AdError& /*error*/) {
    Log::Info("(------ LOAD FAILED REWARDED INTERSTITIAL AD ------");
    isRewardedInterstitialAdBeingRequested = false;
    RewardedInterstitialAdLoadFailed();
}

void AdController::Callback_RewardedInterstitialAdShowing() {
    StartRoutine(TurnOfSounds());
    Analytics(AdConstants::AdsAnalysisState::ad_rewarded_interstitial);
    if (bannerView) bannerView->Hide();
    Log::Info("(------ SHOWING REWARDED INTERSTITIAL AD ------");
    AppOpenAdManager::ResumeFromAds = true;
    AppOpenAdManager::ControllerAdOnScreen = true;
    isRewardedInterstitialAdBeingRequested = false;
    RewardedInterstitialAdShowing();
}

void AdController::Callback_RewardedInterstitialAdShowingFailed(const ads::AdError& /*error*/) {
    AppOpenAdManager::ControllerAdEnded();
    Invoke("DisplayBannerAd", 0.5);
    Log::Info("(------ SHOWING FAILED REWARDED INTERSTITIAL AD ------");
    isNoRewardedCalled = false;
    showNoRewardedAdDialog();
    isRewardedInterstitialAdBeingRequested = false;
    rewardedInterstitialAd = nullptr;
    RewardedInterstitialAdShowingFailed();
}

void AdController::Callback_RewardedInterstitialAdEarnedReward(const ads::Reward& /*reward*/) {
    Log::Info("------ WATCHED REWARDED INTERSTITIAL AD ------");
    AdConstants::sawRewarded = true;
    AdConstants::sawCompleteRewardedAd = true;
}

void AdController::Callback_RewardedInterstitialAdClosed() {
    AppOpenAdManager::ControllerAdEnded();
    Invoke("DisplayBannerAd", 0.5);
    Log::Info("(------ CLOSED REWARDED INTERSTITIAL AD ------");
    AdConstants::IsAdWasShowing = true;
    m_deciding = rewardedInterstitialAd;
    StartRoutine(DecideForReward());
    ResetRewardedInterstitialTime();
    rewardedInterstitialAd = nullptr;
    if (AdConstants::RC_PreCasheRewarded) LoadAd(AdType::REWARDED_INTERSTITIAL);
    StartRoutine(CheckSounds());
}

void AdController::Callback_RewardedInterstitialAdPaidEvents(const ads::AdValue& value) {
    PaidAnalytics("REWARDED_INTERSTITIAL",
                  rewardedInterstitialAd ? rewardedInterstitialAd->GetResponseInfo() : std::nullopt, value);
    Log::Info("(------ PAID EVENT REWARDED INTERSTITIAL AD ------");
}

void AdController::Callback_OpenAdLoaded() {
    Log::Info("------ OPEN AD LOADED -------");
    appOpenExpireTime = DateTime::Now() + APPOPEN_TIMEOUT;
}

void AdController::Callback_OpenAdLoadFailed(const ads::AdError& /*error*/) { Log::Info("------ LOAD FAILED OPEN AD -------"); }

void AdController::Callback_OpenAdAdShowing() {
    Analytics(AdConstants::AdsAnalysisState::ad_app_open);
    Log::Info("------ SHOWING OPEN AD -------");
}

void AdController::Callback_OpenAdShowingFailed(const ads::AdError& /*error*/) {
    Log::Info("------ SHOWING FAILED OPEN AD -------");
    isOpenAdBeingRequested = false;
}

void AdController::Callback_OpenAdClosed() {
    Log::Info("------ CLOSED OPEN AD -------");
    isOpenAdBeingRequested = false;
    AdConstants::IsAdWasShowing = false;
    RequestAndLoadOpenAd();
}

void AdController::CallBack_OpenAdPaidEvent(const ads::AdValue& value) {
    PaidAnalytics("OPEN_AD", openAd ? openAd->GetResponseInfo() : std::nullopt, value);
    Log::Info("------ PAID EVENT OPEN AD -------");
}

}  // namespace kiko
