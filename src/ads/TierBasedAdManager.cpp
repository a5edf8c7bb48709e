/*
 * Requests, shows and replaces interstitials through one manager. A load builds an ad for the
 * current tier, wires its callbacks to the manager and hands the same ad to the controller. From
 * there the callbacks drive the flow: a failed load may request again, and a closed ad leads to
 * the next request. The ad pointer, the tier and isShowingAd are shared by these steps, so a
 * callback must update them before it starts a load.
 */
#include "ads/TierBasedAdManager.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdTiers.h"
#include "ads/AppOpenAdManager.h"

#include <fmt/format.h>

namespace kiko {

TierBasedAdManager& TierBasedAdManager::Instance() {
    if (!instance) instance = std::make_unique<TierBasedAdManager>();
    return *instance;
}

std::string TierBasedAdManager::GetCurrentAdID() const { return AdTiers::IdOf(tierIndex, ID_TIER_1, ID_TIER_2, ID_TIER_3); }

// The pointer is set when a request starts, not when it finishes, so this alone does not prove
// that the ad is loaded; ShowAdIfAvailable asks IsLoaded first.
bool TierBasedAdManager::IsAdAvailable() const { return interstitialAd && AdTiers::IsFresh(loadTime); }

void TierBasedAdManager::Reload() {
    std::shared_ptr<ads::InterstitialAd> ad = LoadInterstitialAd();
    if (AdController* controller = AdController::instance.Get()) controller->interstitialAd = std::move(ad);
}

std::shared_ptr<ads::InterstitialAd> TierBasedAdManager::LoadInterstitialAd() {
    const std::string id = GetCurrentAdID();
    // A refusal comes before any state is touched, so the manager keeps whatever ad it held.
    if (id.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        !AdConstants::showStaticAd)
        return nullptr;
    // The ad on screen is not destroyed: its close requests tier 1 again.
    if (isShowingAd) return interstitialAd;
    Log::Info(fmt::format("[TierBasedAdManager] ------ Start request interstitial: Tier{}- ID:{} ------", tierIndex, id));
    AdController* controller = AdController::instance.Get();
    // The old ad is destroyed before its replacement is made. The controller may hold a different
    // one, which is destroyed too; the inequality check keeps a shared ad from being destroyed
    // twice.
    if (interstitialAd) {
        interstitialAd->Destroy();
        if (controller && controller->interstitialAd && controller->interstitialAd != interstitialAd)
            controller->interstitialAd->Destroy();
        if (controller) controller->interstitialAd = nullptr;
        interstitialAd = nullptr;
    }
    interstitialAd = std::make_shared<ads::InterstitialAd>(id);
    // The callbacks capture the raw manager pointer, so the manager must outlive the ad. They are
    // attached before LoadAd so that no result arrives unheard.
    interstitialAd->OnAdLoaded = [this] { Callback_interstitialAdLoaded(); };
    interstitialAd->OnAdFailedToLoad = [this](const ads::AdError& e) { Callback_interstitialAdLoadFailed(e); };
    interstitialAd->OnAdOpening = [this] { Callback_interstitialAdShowing(); };
    interstitialAd->OnAdFailedToShow = [this](const ads::AdError& e) { Callback_interstitialAdShowingFailed(e); };
    interstitialAd->OnAdClosed = [this] { Callback_interstitialAdClosed(); };
    if (controller && controller->sendAdPaidEvents)
        interstitialAd->OnPaidEvent = [this](const ads::AdValue& v) { Callback_interstitialAdPaidEvent(v); };
    isAdBeingRequested = true;
    interstitialAd->LoadAd(CreateAdRequest());
    // Stored here although Reload also stores the result, because the close callback calls this
    // method directly.
    if (controller) controller->interstitialAd = interstitialAd;
    return interstitialAd;
}

// Reload at the end is reached when no ad is loaded or the loaded one has gone stale; the other
// cases return earlier, including a loaded ad while static ads are switched off.
void TierBasedAdManager::ShowAdIfAvailable() {
    const bool loaded = interstitialAd && interstitialAd->IsLoaded();
    if (loaded && AdConstants::showStaticAd) {
        if (!AdConstants::shouldDisplayAds()) {
            Log::Info("[TierBasedAdManager] ------ Should Display Ads Bool is False ------");
            return;
        }
        if (IsAdAvailable() && !isShowingAd) {
            isAdBeingRequested = false;
            AdConstants::IsAdWasShowing = true;
            AdController::Analytics(AdConstants::AdsAnalysisState::ad_static);
            interstitialAd->Show();
            isShowingAd = true;
            return;
        }
        if (IsAdAvailable()) {
            Log::Info("[TierBasedAdManager] ------ An Ad in Being Shown ------");
            return;
        }
        Log::Info("[TierBasedAdManager] ------ INTERSITIAL Ads Not Available Trying to Load ------");
    } else {
        Log::Info("[TierBasedAdManager] ------ INTERSITIAL AD IS NOT READY YET -------");
        if (loaded) return;
    }
    Reload();
}

void TierBasedAdManager::Callback_interstitialAdLoaded() {
    Log::Info(fmt::format("[TierBasedAdManager] ------ LOADED INTERSITIAL AD: Tier{}- ID:{} -------", tierIndex,
                          GetCurrentAdID()));
    isAdBeingRequested = false;
    loadTime = DateTime::UtcNow();
}

void TierBasedAdManager::Callback_interstitialAdLoadFailed(const ads::AdError& error) {
    Log::Info(fmt::format("[TierBasedAdManager] Failed to load Interstitial tier {} - id: {}. Reason: {}", tierIndex,
                          GetCurrentAdID(), error.GetMessage()));
    isAdBeingRequested = false;
    // Reload picks the id from tierIndex, so after a step from 1 to 2 it requests ID_TIER_2.
    if (AdTiers::Next(tierIndex)) Reload();
}

// What the shown ad does to the game (music, banner, the ad on screen) is the controller's, as
// for its other kinds; the tiers are the manager's.

void TierBasedAdManager::Callback_interstitialAdShowing() {
    Log::Info(fmt::format("[TierBasedAdManager] ------ SHOWING INTERSITIAL AD SUCCESSFULL: Tier{}- ID:{} ------",
                          tierIndex, GetCurrentAdID()));
    if (AdController* controller = AdController::instance.Get())
        controller->Callback_FullScreenAdShowing(AdController::AdType::INTERSTITIAL);
    else AdController::Analytics(AdConstants::AdsAnalysisState::ad_interstitial);
    isAdBeingRequested = false;
}

void TierBasedAdManager::Callback_interstitialAdShowingFailed(const ads::AdError& error) {
    Log::Info("[TierBasedAdManager] ------ SHOWING INTERSITIAL AD FAILED ------");
    if (AdController* controller = AdController::instance.Get())
        controller->Callback_FullScreenAdShowingFailed(AdController::AdType::INTERSTITIAL, error);
    else AppOpenAdManager::ControllerAdEnded();
    isAdBeingRequested = false;
    isShowingAd = false;
}

void TierBasedAdManager::Callback_interstitialAdClosed() {
    Log::Info("[TierBasedAdManager] ------ INTERSITIAL AD CLOSED ------");
    if (AdController* controller = AdController::instance.Get())
        controller->Callback_FullScreenAdClosed(AdController::AdType::INTERSTITIAL);
    else AppOpenAdManager::ControllerAdEnded();
    isAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    // These resets must come before the load: with isShowingAd still true, LoadInterstitialAd
    // would return early without a request, and with the old tier it would not begin at tier 1.
    interstitialAd = nullptr;
    isShowingAd = false;
    tierIndex = 1;
    LoadInterstitialAd();
}

void TierBasedAdManager::Callback_interstitialAdPaidEvent(const ads::AdValue& value) {
    Log::Info("[TierBasedAdManager] ------ PAID EVENT INTERSITIAL AD ------");
    // The pointer can be empty here, for instance after a close whose new load was refused; the
    // event is then reported without response info.
    AdController::PaidAnalytics("INTERSTITIAL", interstitialAd ? interstitialAd->GetResponseInfo() : std::nullopt, value);
}

}  // namespace kiko
