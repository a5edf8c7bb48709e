// The ad controller's full-screen ads: the two dispatchers, the request and show operations of
// the five kinds, and the SDK's callbacks on them.

#include "ads/AdController.h"

#include "ads/AdHooks.h"
#include "ads/AppOpenAdManager.h"
#include "ads/TierBasedAdManager.h"

#include <fmt/format.h>

#include <array>
#include <type_traits>

namespace kiko {

namespace {
// The one place where the requests for the static, rewarded, rewarded interstitial and app-open
// ads are made; a setting added here reaches all four.
ads::AdRequest CreateAdRequest() { return {}; }
// The kinds whose request must be answered with no-video when no ad can be shown.
bool IsRewardedKind(AdController::AdType type) {
    return type == AdController::AdType::REWARDED || type == AdController::AdType::REWARDED_INTERSTITIAL;
}
}  // namespace

// Static and interstitial requests that cannot be served fall back to a cross promotion, rewarded
// ones to the no-video dialog, and an app-open request simply ends.
void AdController::ShowAd(AdType type) {
    if (IgnoredWhileAdOnScreen(type)) return;
    const bool internet = AdConstants::GetInternetStatus();
    switch (type) {
        case AdType::STATIC:
            if (AdConstants::shouldDisplayAds() && canShowAds && internet && AdConstants::showStaticAd)
                ShowStaticAd(false);
            else
                ShowCrossPromo(false);
            return;
        case AdType::INTERSTITIAL:
            // The interstitial switch is not tested here but in ShowInterstitialAd, so with that
            // kind switched off the request can still be served by a static ad.
            if (AdConstants::shouldDisplayAds() && canShowAds && internet) ShowInterstitialAd(false);
            else ShowCrossPromo(false);
            return;
        case AdType::REWARDED:
            // shouldDisplayAds is left out on purpose of the condition: rewarded ads stay on offer
            // when the other ads are removed.
            if (canShowAds && internet) {
                ShowRewardedAd();
            } else {
                // The flag is cleared before each showNoRewardedAdDialog call in this code; keep
                // the two together when adding another.
                isNoRewardedCalled = false;
                showNoRewardedAdDialog();
            }
            return;
        case AdType::REWARDED_INTERSTITIAL:
            // With DisplayingRWInterstial set the call goes through even offline, because
            // ShowRewardedInterstitialAd is where the flag is cleared when there is no ad to show.
            if (AdConstants::DisplayingRWInterstial ||
                (canShowAds && internet && AdConstants::showRewardedInterstitialAd)) {
                ShowRewardedInterstitialAd();
            } else {
                isNoRewardedCalled = false;
                showNoRewardedAdDialog();
            }
            return;
        case AdType::OPEN_AD:
            // isOpenAdBeingRequested means that an app-open show is under way, so a second one is
            // not started over it.
            if (canShowAds && AdConstants::shouldDisplayAds() && internet && !isOpenAdBeingRequested &&
                AdConstants::showAppOpenAd)
                ShowAdIfAvailable();
            return;
    }
}

void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::STATIC:
            // Tests for a loaded ad and not just a held one, so an ad whose load failed does not
            // block a new request.
            if (!(staticAd && staticAd->IsLoaded())) RequestAndLoadStaticlAd();
            return;
        case AdType::INTERSTITIAL:
            if (!(interstitialAd && interstitialAd->IsLoaded())) RequestAndLoadInterstitialAd();
            return;
        case AdType::REWARDED:
            // With pre-caching on, this is a silent refill. Without it, the same call stands for
            // the player's wish to watch, so the rest of the case must end in an ad, a wait or an
            // answer.
            if (AdConstants::RC_PreCasheRewarded) {
                if (!isAdmobRWAdAvailable()) RequestAndLoadRewardedAd();
                return;
            }
            // On demand, this is the player's request for a rewarded ad.
            if (IgnoredWhileAdOnScreen(type)) return;
            if (isAdmobRWAdAvailable()) {
                ShowAd(AdType::REWARDED);
                return;
            }
            if (AdConstants::GetInternetStatus()) {
                // Requested alongside the rewarded ad because ShowRewardedAd falls back to this
                // kind when no rewarded ad is loaded.
                RequestAndLoadRewardedInterstitialAd();
            } else {
                AdHooks::Call(AdHooks::showNoVideoAlert);
            }
            RequestAndLoadRewardedAd();
            // The player asks again once the ad has loaded; a load that fails, or one that cannot
            // be made here (no internet, the kind switched off), answers no-video so that nothing
            // waits for an ad that will not come.
            if (isRewardedAdBeingRequested) {
                // A request left in flight by an earlier call counts as well:
                // RequestAndLoadRewardedAd then returns early with the flag still set, and this
                // player waits for that load's result.
                m_rewardedRequestWaiting = true;
            } else {
                isNoRewardedCalled = false;
                showNoRewardedAdDialog();
            }
            return;
        case AdType::REWARDED_INTERSTITIAL:
            // A null test is enough, since this kind enters its slot only after a successful load.
            if (!rewardedInterstitialAd) RequestAndLoadRewardedInterstitialAd();
            return;
        case AdType::OPEN_AD: RequestAndLoadOpenAd(); return;
    }
}

// ---- Requests

void AdController::RequestAndLoadStaticlAd() {
    // The ad on screen is not replaced: its close requests the next one.
    if (ANDROID_Static.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        !AdConstants::showStaticAd || IsOnScreen(staticAd))
        return;
    Log::Info("------ REQUESTING STATIC AD -------");
    // The guard above has ruled out the ad on screen, so the one destroyed here is not being
    // watched.
    if (staticAd) staticAd->Destroy();
    staticAd = std::make_shared<ads::InterstitialAd>(ANDROID_Static);
    // Callbacks are bound before LoadAd, so an early result is not lost.
    Subscribe(*staticAd, AdType::STATIC);
    isStaticAdBeingRequested = true;
    staticAd->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadInterstitialAd() {
    // The tier-based manager chooses the ad and runs its load; the controller holds what it
    // returns and checks both the pointer and IsLoaded before use.
    interstitialAd = TierBasedAdManager::Instance().LoadInterstitialAd();
}

void AdController::RequestAndLoadRewardedAd() {
    // shouldDisplayAds is not asked, in line with ShowAd. The flag test keeps a second request
    // from replacing an ad that is still loading.
    if (ANDROID_Rewarded.empty() || !AdConstants::GetInternetStatus() || isRewardedAdBeingRequested ||
        !AdConstants::showRewardedAd || IsOnScreen(rewardedAd))
        return;
    Log::Info("------ REQUESTING REWARDED AD -------");
    // The previous ad goes with its last holder (a reward decision may still wait for it).
    rewardedAd = std::make_shared<ads::RewardedAd>(ANDROID_Rewarded);
    Subscribe(*rewardedAd, AdType::REWARDED);
    isRewardedAdBeingRequested = true;
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadRewardedInterstitialAd() {
    // There is no on-screen test here: the held ad is left alone until the result arrives, and
    // RewardedInterstitialAdLoadCallback decides then.
    if (ANDROID_Rewarded_Interstitial.empty() || !AdConstants::GetInternetStatus() ||
        isRewardedInterstitialAdBeingRequested || !AdConstants::showRewardedInterstitialAd)
        return;
    Log::Info("------ REQUESTING REWARDED INTERSTITIAL AD -------");
    isRewardedInterstitialAdBeingRequested = true;
    ads::RewardedInterstitialAd::Load(ANDROID_Rewarded_Interstitial, CreateAdRequest(),
                                      Bind(&AdController::RewardedInterstitialAdLoadCallback));
}

void AdController::RequestAndLoadOpenAd() {
    // The flag marks an open ad being shown, so this test also keeps the Destroy below away from
    // the ad on screen.
    if (!AdConstants::shouldDisplayAds() || isOpenAdBeingRequested || !AdConstants::GetInternetStatus() ||
        ANDROID_OPEN_ADS.empty() || !AdConstants::showAppOpenAd)
        return;
    Log::Info("---------- REQUESTING OPEN ADS ----------");
    if (openAd) openAd->Destroy();
    // From here until the load callback, IsAdAvailable answers no, so the destroyed ad cannot be
    // shown.
    openAd = nullptr;
    ads::AppOpenAd::Load(ANDROID_OPEN_ADS, Screen::orientation(), CreateAdRequest(),
                         Bind(&AdController::LoadOpenAdCallBack));
}

void AdController::RewardedInterstitialAdLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                                      const std::optional<ads::AdError>& error) {
    // On an error the slot is left as it was, so an ad loaded earlier can still be shown.
    if (error) {
        Callback_FullScreenAdLoadFailed(AdType::REWARDED_INTERSTITIAL, *error);
        return;
    }
    if (IsOnScreen(rewardedInterstitialAd)) {
        // The ad on screen stays until its close, which loads the next one.
        isRewardedInterstitialAdBeingRequested = false;
        // The new ad is dropped without raising the loaded event, as nobody could show it now.
        ad->Destroy();
        return;
    }
    if (rewardedInterstitialAd && rewardedInterstitialAd != ad) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd = std::move(ad);
    Callback_FullScreenAdLoaded(AdType::REWARDED_INTERSTITIAL);
    // The events of the show are bound as soon as this kind is held; the app-open ad gets them in
    // ShowAdIfAvailable.
    SubscribePresentation(*rewardedInterstitialAd, AdType::REWARDED_INTERSTITIAL);
}

void AdController::LoadOpenAdCallBack(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<ads::AdError>& error) {
    if (error) {
        Callback_FullScreenAdLoadFailed(AdType::OPEN_AD, *error);
        return;
    }
    if (openAd && openAd != ad) openAd->Destroy();
    // Stored before the loaded callback, which sets the expiry time that IsAdAvailable compares
    // against.
    openAd = std::move(ad);
    Callback_FullScreenAdLoaded(AdType::OPEN_AD);
}

// ---- Shows

void AdController::MarkShown(std::shared_ptr<ads::FullScreenAd> ad, AdType type) {
    // Runs before Show for the kinds shown here, so callbacks raised during Show find the state in
    // place. The app-open ad does not pass through this method and so never fills m_onScreen.
    Slot(type).requesting = false;
    // Makes the next ShowAdIfAvailable skip its ad: coming back from one of our ads should not
    // bring an app-open ad straight after it.
    AdConstants::IsAdWasShowing = true;
    AppOpenAdManager::ResumeFromAds = true;
    AppOpenAdManager::ControllerAdOnScreen = true;
    // Shares ownership, so the ad lives until its close or failure even if its slot is cleared
    // meanwhile.
    m_onScreen = std::move(ad);
    m_onScreenType = type;
}

void AdController::FullScreenAdEnded() {
    // From here on IgnoredWhileAdOnScreen lets requests through again, so the end callbacks call
    // this before they load or raise anything.
    m_onScreen = nullptr;
    AppOpenAdManager::ControllerAdEnded();
}

// One full-screen ad at a time. A second show would fail and clear the state of the ad on screen,
// a load would replace or destroy it (its close would never come), and a fallback would open a
// cross promotion over it. A rewarded request is answered by the rewarded ad on screen; under
// any other ad it hears no-video.
bool AdController::IgnoredWhileAdOnScreen(AdType type) {
    if (!m_onScreen) return false;
    Log::Info(fmt::format("------ {} REQUEST IGNORED: AN AD IS ON SCREEN -------", EnumName(type)));
    if (IsRewardedKind(type) && !IsRewardedKind(m_onScreenType)) {
        isNoRewardedCalled = false;
        showNoRewardedAdDialog();
    }
    // True means the request is fully dealt with, including any no-video answer, so the caller
    // must return without a fallback of its own.
    return true;
}

void AdController::ShowStaticAd(bool /*isShowLoading*/) {
    cur_AdType = AdType::STATIC;
    const bool loaded = staticAd && staticAd->IsLoaded();
    // The comparison is strict. With showAdDelay at 30 and currentTime_Static at 12:00:00, a call
    // at 12:00:30 is still held back and one just after it passes.
    if (loaded && AdConstants::showStaticAd && DateTime::Now() > currentTime_Static + std::chrono::seconds(showAdDelay)) {
        MarkShown(staticAd, AdType::STATIC);
        staticAd->Show();
        return;
    }
    Log::Info("------ STATIC AD IS NOT READY YET -------");
    ShowCrossPromo(false);
    // An ad that is loaded but held back by the delay or the switch is kept for a later call, not
    // loaded anew.
    if (!loaded) LoadAd(AdType::STATIC);
}

void AdController::ShowInterstitialAd(bool /*isShowLoading*/) {
    cur_AdType = AdType::INTERSTITIAL;
    TierBasedAdManager& tiers = TierBasedAdManager::Instance();
    if (IsInterstitialAdAvailable() && AdConstants::showInterstitialAd) {
        tiers.ShowAdIfAvailable();
        // Only an ad the manager handed over is on screen (it keeps back one 4 hours old).
        if (tiers.isShowingAd) MarkShown(tiers.interstitialAd, AdType::INTERSTITIAL);
        return;
    }
    // The fallback is a chain: no interstitial leads to the static ad, and no static ad to the
    // cross promotion. cur_AdType then says STATIC.
    ShowStaticAd(false);
    Log::Info("------ INTERSTITIAL AD IS NOT READY YET -------");
    // After a round of failed loads nothing else asks again: a new round, from tier 1.
    if (!IsInterstitialAdAvailable() && !tiers.isAdBeingRequested) LoadAd(AdType::INTERSTITIAL);
}

void AdController::ShowRewardedAd() {
    if (isAdmobRWAdAvailable() && AdConstants::showRewardedAd) {
        MarkShown(rewardedAd, AdType::REWARDED);
        rewardedAd->Show();
        return;
    }
    // Next link of the chain: a rewarded interstitial if one is held, otherwise the no-video
    // dialog from within that method.
    ShowRewardedInterstitialAd();
    // The pre-cache test matters: without it LoadAd would take this refill for a new request by
    // the player and could answer no-video a second time.
    if (AdConstants::RC_PreCasheRewarded && !IsRewardedAdAvailable()) LoadAd(AdType::REWARDED);
}

void AdController::ShowRewardedInterstitialAd() {
    // This kind is held only once loaded, so the pointer itself says that it is ready.
    if (rewardedInterstitialAd && AdConstants::showRewardedInterstitialAd) {
        MarkShown(rewardedInterstitialAd, AdType::REWARDED_INTERSTITIAL);
        // The reward handler goes in with Show; for the rewarded kind it is bound earlier, in
        // Subscribe.
        rewardedInterstitialAd->Show(
            Bind(&AdController::Callback_FullScreenAdEarnedReward, AdType::REWARDED_INTERSTITIAL));
        return;
    }
    // Under this flag a missing ad ends silently. Clearing it means the next call without an ad
    // gets the no-video dialog.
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
        // Set for the length of the show and cleared by its close or failure. Meanwhile
        // RequestAndLoadOpenAd refuses, which would otherwise destroy the ad on screen.
        isOpenAdBeingRequested = true;
        SubscribePresentation(*openAd, AdType::OPEN_AD);
        openAd->Show();
        return;
    }
    // The skip works once. After an interstitial, the first call lands here and clears the flag;
    // the next one may show the open ad, if it is still valid.
    AdConstants::IsAdWasShowing = false;
    // An expired ad counts as unavailable and is replaced here; a valid one that was skipped is
    // kept.
    if (!IsAdAvailable()) RequestAndLoadOpenAd();
}

// ---- Availability

bool AdController::IsStaticAdAvailable() const { return staticAd && staticAd->IsLoaded() && AdConstants::showStaticAd; }

// Leaves out the showInterstitialAd switch, which ShowInterstitialAd tests separately, so a loaded
// ad that is switched off does not set off another load.
bool AdController::IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->IsLoaded(); }

// Either kind will do, matching the fallback in ShowRewardedAd. Each must be both loaded and
// switched on.
bool AdController::IsRewardedAdAvailable() const {
    return (isAdmobRWAdAvailable() && AdConstants::showRewardedAd) ||
           (isAdmobRWInterstitialAdAvailable() && AdConstants::showRewardedInterstitialAd);
}

bool AdController::IsRewardedInterstitialAdAvailable() const {
    return (isAdmobRWInterstitialAdAvailable() && AdConstants::showRewardedInterstitialAd) ||
           (isAdmobRWAdAvailable() && AdConstants::showRewardedAd);
}

bool AdController::isAdmobRWAdAvailable() const { return rewardedAd && rewardedAd->IsLoaded(); }

// An ad loaded at 10:00 with a timeout of four hours would expire at 14:00, and at exactly 14:00
// it no longer counts.
bool AdController::IsAdAvailable() const { return openAd && DateTime::Now() < appOpenExpireTime; }

void AdController::DestroyInterstitialAd() {
    // An ad on screen is only let go of, not destroyed; m_onScreen still holds it until its close
    // arrives.
    if (interstitialAd && !IsOnScreen(interstitialAd)) interstitialAd->Destroy();
    interstitialAd = nullptr;
}

// ---- Callbacks

namespace {

using AnalysisState = AdConstants::AdsAnalysisState;
using C = AdController;

/// What the callbacks of a full-screen kind log, report and raise. A null log line or raiser is
/// none: the tier-based manager logs its interstitial's lines itself, with the tier.
struct FullScreenKind {
    AnalysisState analytics;
    /// Our ad over the game: it mutes the music, hides the banner and holds requests while it is up.
    /// The controller's own app-open ad does none of this.
    bool coversGame;
    void (C::*loaded)();
    void (C::*loadFailed)();
    void (C::*showing)();
    void (C::*showingFailed)();
    void (C::*closed)();
    const char* loadedLog;
    const char* loadFailedLog;
    const char* showingLog;
    const char* showingFailedLog;
    const char* closedLog;
    // Set for the two rewarded kinds alone, as the others earn no reward.
    const char* watchedLog;
    const char* paidLog;
};

/// By AdType.
const std::array<FullScreenKind, 5> kKinds{{
    {AnalysisState::ad_static, true, &C::StaticAdLoaded, &C::StaticAdLoadFailed, &C::StaticAdShowing,
     &C::StaticAdShowingFailed, &C::StaticAdClosed, "------ STATIC AD LOADED -------",
     "(------  LOAD FAILED STATIC AD ------", "(------ SHOWING STATIC AD ------",
     "(------ SHOWING FAILED STATIC AD ------", "(------ CLOSED STATIC AD ------", nullptr,
     "(------ PAID EVENT STATIC AD ------"},
    {AnalysisState::ad_interstitial, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {AnalysisState::ad_rewarded, true, &C::RewardedAdLoaded, &C::RewardedAdLoadFailed, &C::RewardedAdShowing,
     &C::RewardedAdShowingFailed, nullptr, "(------ REWARDED AD LOADED ------",
     "(------ LOAD FAILED REWARDED AD ------", "(------ SHOWING REWARDED AD ------",
     "(------ SHOWING FAILED REWARDED AD ------", "(------ CLOSED REWARDED AD ------",
     "------ WATCHED REWARDED AD ------", "(------ PAID EVENT REWARDED AD ------"},
    {AnalysisState::ad_rewarded_interstitial, true, &C::RewardedInterstitialAdLoaded,
     &C::RewardedInterstitialAdLoadFailed, &C::RewardedInterstitialAdShowing, &C::RewardedInterstitialAdShowingFailed,
     nullptr, "(------ REWARDED INTERSTITIAL AD LOADED ------", "(------ LOAD FAILED REWARDED INTERSTITIAL AD ------",
     "(------ SHOWING REWARDED INTERSTITIAL AD ------", "(------ SHOWING FAILED REWARDED INTERSTITIAL AD ------",
     "(------ CLOSED REWARDED INTERSTITIAL AD ------", "------ WATCHED REWARDED INTERSTITIAL AD ------",
     "(------ PAID EVENT REWARDED INTERSTITIAL AD ------"},
    {AnalysisState::ad_app_open, false, nullptr, nullptr, nullptr, nullptr, nullptr, "------ OPEN AD LOADED -------",
     "------ LOAD FAILED OPEN AD -------", "------ SHOWING OPEN AD -------", "------ SHOWING FAILED OPEN AD -------",
     "------ CLOSED OPEN AD -------", nullptr, "------ PAID EVENT OPEN AD -------"},
}};

// The enum value is the index, so kKinds must keep the order of AdType; a value past the last row
// makes at() throw.
const FullScreenKind& KindOf(AdController::AdType type) { return kKinds.at(static_cast<std::size_t>(type)); }

void LogIf(const char* line) {
    if (line) Log::Info(line);
}

}  // namespace

// For the ad classes that are created first and loaded afterwards, so the load events are bound
// here too. Must run before LoadAd.
template <class Ad>
void AdController::Subscribe(Ad& ad, AdType type) {
    ad.OnAdLoaded = Bind(&AdController::Callback_FullScreenAdLoaded, type);
    ad.OnAdFailedToLoad = Bind(&AdController::Callback_FullScreenAdLoadFailed, type);
    ad.OnAdOpening = Bind(&AdController::Callback_FullScreenAdShowing, type);
    ad.OnAdFailedToShow = Bind(&AdController::Callback_FullScreenAdShowingFailed, type);
    ad.OnAdClosed = Bind(&AdController::Callback_FullScreenAdClosed, type);
    // Resolved at compile time, so an ad class without a reward event still compiles.
    if constexpr (std::is_same_v<Ad, ads::RewardedAd>)
        ad.OnUserEarnedReward = Bind(&AdController::Callback_FullScreenAdEarnedReward, type);
    if (sendAdPaidEvents) ad.OnPaidEvent = Bind(&AdController::Callback_FullScreenAdPaidEvent, type);
}

// For ads that arrive already loaded from a static Load call: the load result has come through its
// callback, so only the events of the show are bound. They lead to the same methods as in
// Subscribe.
template <class Ad>
void AdController::SubscribePresentation(Ad& ad, AdType type) {
    ad.OnAdDidPresentFullScreenContent = Bind(&AdController::Callback_FullScreenAdShowing, type);
    ad.OnAdFailedToPresentFullScreenContent = Bind(&AdController::Callback_FullScreenAdShowingFailed, type);
    ad.OnAdDidDismissFullScreenContent = Bind(&AdController::Callback_FullScreenAdClosed, type);
    if (sendAdPaidEvents) ad.OnPaidEvent = Bind(&AdController::Callback_FullScreenAdPaidEvent, type);
}

std::shared_ptr<ads::FullScreenAd> AdController::HeldAd(AdType type) const {
    switch (type) {
        case AdType::STATIC: return staticAd;
        case AdType::INTERSTITIAL: return interstitialAd;
        case AdType::REWARDED: return rewardedAd;
        case AdType::REWARDED_INTERSTITIAL: return rewardedInterstitialAd;
        case AdType::OPEN_AD: return openAd;
    }
    // Reached only by a value outside the enum; callers must be ready for null in any case, since
    // a slot may be empty.
    return nullptr;
}

// The app-open kind's request flag stands for its show, not its load: loads leave it alone.

void AdController::Callback_FullScreenAdLoaded(AdType type) {
    const FullScreenKind& kind = KindOf(type);
    LogIf(kind.loadedLog);
    if (type != AdType::OPEN_AD) Slot(type).requesting = false;
    // The waiting player is not shown the ad from here; clearing the mark only makes sure a later
    // failure does not answer no-video for this request.
    if (type == AdType::REWARDED) m_rewardedRequestWaiting = false;
    // The lifetime counts from the load, not from the request or the show.
    if (type == AdType::OPEN_AD) appOpenExpireTime = DateTime::Now() + APPOPEN_TIMEOUT;
    if (kind.loaded) (this->*kind.loaded)();
}

void AdController::Callback_FullScreenAdLoadFailed(AdType type, const ads::AdError& /*error*/) {
    const FullScreenKind& kind = KindOf(type);
    LogIf(kind.loadFailedLog);
    if (type != AdType::OPEN_AD) Slot(type).requesting = false;
    if (kind.loadFailed) (this->*kind.loadFailed)();
    if (type == AdType::REWARDED && m_rewardedRequestWaiting) {
        // Cleared before the dialog, so one waiting request gets one answer even if the dialog
        // leads to another request.
        m_rewardedRequestWaiting = false;
        isNoRewardedCalled = false;
        showNoRewardedAdDialog();
    }
}

void AdController::Callback_FullScreenAdShowing(AdType type) {
    const FullScreenKind& kind = KindOf(type);
    Analytics(kind.analytics);
    // Muting and hiding the banner are undone after the close, by CheckSounds and by the delayed
    // DisplayBannerAd.
    if (kind.coversGame) {
        StartRoutine(TurnOfSounds());
        if (bannerView) bannerView->Hide();
        Slot(type).requesting = false;
    }
    LogIf(kind.showingLog);
    if (type == AdType::REWARDED_INTERSTITIAL) {
        AppOpenAdManager::ResumeFromAds = true;
        AppOpenAdManager::ControllerAdOnScreen = true;
    }
    if (kind.showing) (this->*kind.showing)();
}

void AdController::Callback_FullScreenAdShowingFailed(AdType type, const ads::AdError& /*error*/) {
    const FullScreenKind& kind = KindOf(type);
    if (kind.coversGame) {
        // Comes first, so that whatever the dialog or the raiser below starts is not turned away
        // as if an ad were still on screen.
        FullScreenAdEnded();
        Invoke("DisplayBannerAd", 0.5);
    }
    LogIf(kind.showingFailedLog);
    // For the app-open kind this ends the show, so it may be loaded and shown again.
    Slot(type).requesting = false;
    if (IsRewardedKind(type)) {
        isNoRewardedCalled = false;
        showNoRewardedAdDialog();
    }
    // The ad that failed is dropped, because LoadAd requests this kind only when its slot is null.
    if (type == AdType::REWARDED_INTERSTITIAL) rewardedInterstitialAd = nullptr;
    if (kind.showingFailed) (this->*kind.showingFailed)();
}

void AdController::Callback_FullScreenAdClosed(AdType type) {
    const FullScreenKind& kind = KindOf(type);
    if (kind.coversGame) {
        FullScreenAdEnded();
        Invoke("DisplayBannerAd", 0.5);
        // Taken for each covering kind, at the close and not at the start of the show, so time
        // spent watching does not count.
        Slot(type).lastClose = DateTime::Now();
    }
    LogIf(kind.closedLog);
    switch (type) {
        case AdType::STATIC:
            isStaticAdBeingRequested = false;
            AdConstants::IsAdWasShowing = true;
            // Works only after FullScreenAdEnded above, as the request refuses to replace a static
            // ad that is on screen.
            LoadAd(AdType::STATIC);
            break;
        case AdType::INTERSTITIAL:
            AdConstants::IsAdWasShowing = true;
            // No new one is requested here; ShowInterstitialAd does that when it finds none loaded
            // and no tier request running.
            interstitialAd = nullptr;
            break;
        case AdType::REWARDED:
            isRewardedAdBeingRequested = false;
            // Must come before LoadAd, which may put a new ad in rewardedAd; m_deciding keeps the
            // closed one alive for the reward decision.
            m_deciding = rewardedAd;
            // Without pre-caching LoadAd would act as a request by the player, so the close asks
            // for nothing then.
            if (AdConstants::RC_PreCasheRewarded) LoadAd(AdType::REWARDED);
            StartRoutine(DecideForReward());
            break;
        case AdType::REWARDED_INTERSTITIAL:
            AdConstants::IsAdWasShowing = true;
            m_deciding = rewardedInterstitialAd;
            StartRoutine(DecideForReward());
            // Cleared before LoadAd, which does nothing while this slot is filled; m_deciding
            // already holds the closed ad.
            rewardedInterstitialAd = nullptr;
            if (AdConstants::RC_PreCasheRewarded) LoadAd(AdType::REWARDED_INTERSTITIAL);
            break;
        case AdType::OPEN_AD:
            // Must be cleared before RequestAndLoadOpenAd, which returns at once while it is set.
            isOpenAdBeingRequested = false;
            // The other kinds that touch this flag here set it; an app-open ad clears it, so its
            // own close does not make the next one skip.
            AdConstants::IsAdWasShowing = false;
            RequestAndLoadOpenAd();
            break;
    }
    if (kind.closed) (this->*kind.closed)();
    if (kind.coversGame) StartRoutine(CheckSounds());
}

void AdController::Callback_FullScreenAdEarnedReward(AdType type, const ads::Reward& /*reward*/) {
    LogIf(KindOf(type).watchedLog);
    // The reward is only noted here; the routine that decides on it, DecideForReward, is started
    // by the close.
    AdConstants::sawRewarded = true;
    AdConstants::sawCompleteRewardedAd = true;
}

void AdController::Callback_FullScreenAdPaidEvent(AdType type, const ads::AdValue& value) {
    const std::shared_ptr<ads::FullScreenAd> ad = HeldAd(type);
    // HeldAd reads the slot and not m_onScreen, so an event that comes after the slot was cleared
    // is reported without response info.
    PaidAnalytics(std::string(EnumName(type)), ad ? ad->GetResponseInfo() : std::nullopt, value);
    LogIf(KindOf(type).paidLog);
}

}  // namespace kiko
