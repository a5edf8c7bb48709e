// The ad controller's answers to the game: game states become ad requests, the music stops while
// a full-screen ad covers the screen, rewards are decided after a rewarded ad closes, the
// no-reward notice, the rate prompt, and the raisers of the static events.

#include "ads/AdController.h"

#include "ads/AdHooks.h"
#include "ads/CrossPromoManager.h"
#include "shared/GameConstants.h"

namespace kiko {

// Works from AdConstants::currentState, so the game has to set the state before calling this.
void AdController::ChangeState() {
    using S = AdConstants::States;
    switch (AdConstants::currentState) {
        case S::OnGameOver:
        case S::OnPlaying:
        case S::OnMainMenu:
        case S::OnHalfSummaryMenu: ShowAd(AdType::INTERSTITIAL); return;
        case S::OnBecomeActive:
            if (showAdsOnBecomeActive) ShowAd(AdType::STATIC);
            return;
        case S::OnPause:
            ShowAd(AdType::STATIC);
            // Counts pause requests, whether or not ShowAd put an ad on screen; the static ad on
            // becoming active is not counted.
            ++staticAdCount;
            return;
        case S::OnRewarded:
            // With pre-caching on, the state shows the ad straight away; with it off, the ad is
            // only requested now. The switch can change at run time through ApplyRemoteKey.
            if (AdConstants::RC_PreCasheRewarded) ShowAd(AdType::REWARDED);
            else LoadAd(AdType::REWARDED);
            return;
        case S::OnRewardedInterstitial:
            if (AdConstants::RC_PreCasheRewarded) ShowAd(AdType::REWARDED_INTERSTITIAL);
            else LoadAd(AdType::REWARDED_INTERSTITIAL);
            return;
        case S::OnMoreGames:
        case S::Default: return;
    }
}

// A subscriber to reviewDialogMethod takes over the prompt completely, and ratePopUp then has no
// effect. Only without one is m_ratePromptStop taken, and it is held until OnApplicationFocus
// reports that focus is back.
void AdController::PromptRateMenu(bool ratePopUp) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    if (!reviewDialogMethod.Empty()) {
        reviewDialogMethod.Raise();
        return;
    }
    if (ratePopUp) m_ratePromptStop.Take();
}

void AdController::OnApplicationFocus(bool focused) {
    // Runs at each return of focus, also when no prompt has taken the stop.
    if (focused) m_ratePromptStop.Release();
}

Routine AdController::TurnOfSounds() {
    co_await WaitForSecondsRealtime(0.001);
    // Music remembers that the setting was on, so that CheckSounds restarts only music that was
    // wanted. The setting is read before the hook runs, so nothing the hook changes can affect the
    // answer.
    if (GameConstants::GetMusic() == 1) Music = true;
    AdHooks::Call(AdHooks::stopMusic);
}

Routine AdController::CheckSounds() {
    co_await WaitForSecondsRealtime(0.25);
    if (Music) {
        AdHooks::Call(AdHooks::playMusic);
        // Cleared after the restart, so a second call without a new TurnOfSounds does not start
        // the music again.
        Music = false;
    }
}

// Raises exactly one of two events, GaveReward or CancelRewardedAd. sawRewarded is read only after
// the delay, so a reward reported during the wait still counts.
Routine AdController::DecideForReward() {
    co_await WaitForSecondsRealtime(delayForGaveReward);
    if (AdConstants::sawRewarded) GaveReward();
    else CancelRewardedAd();
    // The flags are reset after the event, so its handlers still see them as the ad left them, and
    // the next rewarded ad does not inherit this one's reward.
    AdConstants::sawRewarded = false;
    AdConstants::isRewardedAdClosed = false;
    if (m_deciding) m_deciding->Destroy();
    // Nulled so that a later decision does not destroy the same object twice.
    m_deciding = nullptr;
}

// Keeps at most one notice waiting, and a repeated request restarts the delay: with a delay of 2
// seconds, calls at 0 and 1 give a single notice at 3.
void AdController::showNoRewardedAdDialog() {
    if (m_noRewardNotice) StopRoutine(m_noRewardNotice);
    m_noRewardNotice = StartRoutine(NoRewardNotice());
}

Routine AdController::NoRewardNotice() {
    co_await WaitForSecondsRealtime(delayForNoReward);
    // The flag is false while the request is being answered and true once the answer has been
    // given.
    isNoRewardedCalled = false;
    NoRewardedAdAvailable();
    isNoRewardedCalled = true;
}

void AdController::NoRewardedAdAvailable() {
    // A card stands in for the rewarded ad when one can open; with a dialog already up (a plain
    // card over the game) or no card, the request is answered as having no video.
    if (CanShowCrossPromotions()) {
        // Comparing the dialog before and after tells whether a card really opened. From none to a
        // new one returns here; the same object, or none afterwards, falls through to the no-video
        // answer.
        const GameObject* before = crossPromoManager->CPObbject.Get();
        crossPromoManager->ShowCrossPromotion(true);
        if (const GameObject* opened = crossPromoManager->CPObbject.Get(); opened && opened != before) return;
    }
    Analytics(AdConstants::AdsAnalysisState::ad_no_reward);
    Log::Info("------ NO REWARDED AD AVAILABLE -------");
    NoReward();
}

// Callers use crossPromoManager without a check of their own once this returns true, so the null
// test has to stay part of it.
bool AdController::CanShowCrossPromotions() const {
    return showCrossPromotions && crossPromoManager && AdConstants::shouldDisplayAds() &&
           AdConstants::GetInternetStatus();
}

void AdController::ShowCrossPromo(bool isRewarded) {
    if (CanShowCrossPromotions()) crossPromoManager->ShowCrossPromotion(isRewarded);
}

namespace {
void RaiseIfAny(const Event<>& event) {
    if (!event.Empty()) event.Raise();
}
}  // namespace

// These raisers do nothing while their event has no subscriber. The events are static, so
// subscriptions outlast a controller and are dropped by AdsState::Reset.
void AdController::BannerLoadingFailed() { RaiseIfAny(bannerLoadingFailedMethod); }
void AdController::BannerAdLoadingSuccessful() { RaiseIfAny(bannerLoadingSuccessfulMethod); }
void AdController::AdaptiveBannerLoadingFailed() { RaiseIfAny(adaptiveBannerLoadingFailedMethod); }
void AdController::AdaptiveBannerAdLoadingSuccessful() { RaiseIfAny(adaptiveBannerLoadingSuccessfulMethod); }
void AdController::NativeBannerLoadingFailed() { RaiseIfAny(nativeBannerLoadingFailedMethod); }
void AdController::NativeBannerShow() { RaiseIfAny(nativeBannerShowMethod); }
void AdController::StaticAdLoaded() { RaiseIfAny(staticAdLoadMethod); }
void AdController::StaticAdLoadFailed() { RaiseIfAny(staticAdLoadFailedMethod); }
void AdController::StaticAdShowing() { RaiseIfAny(staticAdShowingMethod); }
void AdController::StaticAdShowingFailed() { RaiseIfAny(staticAdShowingFailedMethod); }
void AdController::StaticAdClosed() { RaiseIfAny(staticAdClosedMethod); }
void AdController::VideoAdLoaded() { RaiseIfAny(videoAdLoadMethod); }
void AdController::VideoAdLoadFailed() { RaiseIfAny(videoAdLoadFailedMethod); }
void AdController::VideoAdShowing() { RaiseIfAny(videoAdShowingMethod); }
void AdController::VideoAdShowingFailed() { RaiseIfAny(videoAdShowingFailedMethod); }
void AdController::VideoAdClosed() { RaiseIfAny(videoAdClosedMethod); }
void AdController::GaveReward() { RaiseIfAny(gaveRewardMethod); }
void AdController::RewardedAdLoaded() { RaiseIfAny(rewardedAdLoadMethod); }
void AdController::RewardedAdLoadFailed() { RaiseIfAny(rewardedAdLoadFailedMethod); }
void AdController::RewardedAdShowing() { RaiseIfAny(rewardedAdShowingMethod); }
void AdController::RewardedAdShowingFailed() { RaiseIfAny(rewardedAdShowingFailedMethod); }
// Reached from NoRewardedAdAvailable when no card took the ad's place; an ad that was closed
// without a reward goes to CancelRewardedAd instead.
void AdController::NoReward() { RaiseIfAny(noRewardedVideoMethod); }
void AdController::CancelRewardedAd() { RaiseIfAny(cancelRewardedAdMethod); }
void AdController::RewardedInterstitialAdLoaded() { RaiseIfAny(rewardedInterstitialAdLoadMethod); }
void AdController::RewardedInterstitialAdLoadFailed() { RaiseIfAny(rewardedInterstitialAdLoadFailedMethod); }
void AdController::RewardedInterstitialAdShowing() { RaiseIfAny(rewardedInterstitialAdShowingMethod); }
void AdController::RewardedInterstitialAdShowingFailed() { RaiseIfAny(rewardedInterstitialAdShowingFailedMethod); }

}  // namespace kiko
