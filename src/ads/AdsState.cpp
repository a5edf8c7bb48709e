/*
 * Returns the ad code's process-wide state to its starting point, so that an engine started later
 * in the same process does not inherit flags, managers or subscribers from the one before. The
 * state lives in static records, two singleton managers and static events, and one function resets
 * them all. That function is registered to run at app start instead of being called by the ad
 * classes.
 */
#include "ads/AdsState.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/ConnectionManager.h"
#include "ads/CrossPromoManager.h"
#include "ads/LoadAdsController.h"
#include "ads/TierBasedAdManager.h"
#include "platform/engine/AppStatics.h"

namespace kiko {

// The records live here, so a program that uses any of them links the reset registered below.
AdConstants::ProcessState AdConstants::processState;
AppOpenAdManager::ProcessState AppOpenAdManager::processState;
CrossPromoManager::ProcessState CrossPromoManager::processState;
LoadAdsController::ProcessState LoadAdsController::processState;

// A new static that is kept outside the ProcessState records has to be added here by hand, or its
// value carries over into the next start; a field inside a record is covered by the assignments
// below.
void AdsState::Reset() {
    AdConstants::processState = {};
    AppOpenAdManager::processState = {};
    CrossPromoManager::processState = {};
    LoadAdsController::processState = {};
    AppOpenAdManager::instance.reset();
    TierBasedAdManager::instance.reset();

    using C = AdController;
    // Handlers left subscribed could refer to objects of an engine that has ended. The list holds
    // pointers, so Clear works on the events themselves and not on copies.
    for (Event<>* e : {&C::bannerLoadingFailedMethod,
                       &C::bannerLoadingSuccessfulMethod,
                       &C::adaptiveBannerLoadingFailedMethod,
                       &C::adaptiveBannerLoadingSuccessfulMethod,
                       &C::nativeBannerLoadingFailedMethod,
                       &C::nativeBannerShowMethod,
                       &C::staticAdLoadMethod,
                       &C::staticAdLoadFailedMethod,
                       &C::staticAdShowingMethod,
                       &C::staticAdShowingFailedMethod,
                       &C::staticAdClosedMethod,
                       &C::videoAdLoadMethod,
                       &C::videoAdLoadFailedMethod,
                       &C::videoAdShowingMethod,
                       &C::videoAdShowingFailedMethod,
                       &C::videoAdClosedMethod,
                       &C::gaveRewardMethod,
                       &C::rewardedAdLoadMethod,
                       &C::rewardedAdLoadFailedMethod,
                       &C::rewardedAdShowingMethod,
                       &C::rewardedAdShowingFailedMethod,
                       &C::noRewardedVideoMethod,
                       &C::cancelRewardedAdMethod,
                       &C::rewardedInterstitialAdLoadMethod,
                       &C::rewardedInterstitialAdLoadFailedMethod,
                       &C::rewardedInterstitialAdShowingMethod,
                       &C::rewardedInterstitialAdShowingFailedMethod,
                       &C::reviewDialogMethod,
                       &C::crossPromotiongMethod})
        e->Clear();
    // Cleared apart from the list because its handlers take the fetched values, which makes it a
    // different type from Event<>.
    C::onFirebaseRemoteConfigSuccess.Clear();
    C::androidID.clear();
    C::iosId.clear();
    QuonInternetAvailability::ConnectionManager::answered.Clear();
}

KIKO_AT_APP_START(&AdsState::Reset);

}  // namespace kiko
