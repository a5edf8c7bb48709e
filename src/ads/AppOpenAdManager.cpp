/*
 * Requests app-open ads, keeps the loaded one and shows it on demand. Each load ends in OnLoaded,
 * which either tries the next tier or stores the ad with its load time and, at start-up, shows it.
 * The ad's own callbacks drop it after a dismissal or a failed presentation and request a
 * replacement, so one is usually on its way before the next show is asked for.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdTiers.h"

#include <fmt/format.h>

namespace kiko {

AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!instance) instance = std::make_unique<AppOpenAdManager>();
    return *instance;
}

bool AppOpenAdManager::IsAdAvailable() const { return ad && AdTiers::IsFresh(loadTime); }

void AppOpenAdManager::LoadAOA() {
    // The device's tier may switch app-open ads off (a low-end phone).
    if (!AdConstants::showAppOpenAd) return;
    const std::string id = AdTiers::IdOf(tierIndex, ID_TIER_1, ID_TIER_2, ID_TIER_3);
    Log::Info(fmt::format("Start request Open App Ads: Tier{}- ID:{}", tierIndex, id));
    // The manager lives for the whole process, so the completion may refer to it.
    ads::AppOpenAd::Load(id, ScreenOrientation::LandscapeLeft, {},
                         [this, id](std::shared_ptr<ads::AppOpenAd> loaded, std::optional<ads::AdError> error) {
                             // The id is captured by value, so the log names the unit that was
                             // requested even if tierIndex has moved on.
                             OnLoaded(id, std::move(loaded), error);
                         });
}

void AppOpenAdManager::OnLoaded(const std::string& id, std::shared_ptr<ads::AppOpenAd> loaded,
                                const std::optional<ads::AdError>& error) {
    if (error) {
        Log::Info(fmt::format("Failed to load AOA tier {} - id: {}. Reason: {}", tierIndex, id, error->GetMessage()));
        // When tier 1 fails, tier 2 is requested at once. When Next returns false the chain stops,
        // and a later ShowAdIfAvailable has to start a new load.
        if (AdTiers::Next(tierIndex)) LoadAOA();
        return;
    }
    Log::Info("LoadAppOpenAd App open ad is loaded");
    ad = std::move(loaded);
    // Success goes back to the best tier: after an ad from tier 3, the next request starts at tier
    // 1 again.
    tierIndex = 1;
    loadTime = DateTime::UtcNow();
    // Only the start-up ad shows itself. Later loads, such as the one that follows a dismissal,
    // just store the ad; otherwise closing one ad would open the next.
    if (!showFirstOpen && ConfigOpenApp) {
        Log::Info("LoadAppOpenAd show");
        ShowAdIfAvailable();
        showFirstOpen = true;
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!AdConstants::shouldDisplayAds() || !AdConstants::showAppOpenAd) return;
    if (IsAdAvailable() && !isShowingAd) {
        ad->OnAdDidDismissFullScreenContent = [this] { HandleAdDidDismissFullScreenContent(); };
        ad->OnAdFailedToPresentFullScreenContent = [this](const ads::AdError& e) { HandleAdFailedToPresentFullScreenContent(e); };
        ad->OnAdDidPresentFullScreenContent = [this] { HandleAdDidPresentFullScreenContent(); };
        ad->OnAdDidRecordImpression = [this] { HandleAdDidRecordImpression(); };
        ad->OnPaidEvent = [](const ads::AdValue& v) { HandlePaidEvent(v); };
        AdController::Analytics(AdConstants::AdsAnalysisState::ad_app_open);
        ad->Show();
        return;
    }
    // Still fresh here means the ad is on screen already, so nothing is loaded. A missing or stale
    // ad falls through to a load.
    if (IsAdAvailable()) return;
    LoadAOA();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    ad = nullptr;
    isShowingAd = false;
    LoadAOA();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const ads::AdError& error) {
    Log::Info(fmt::format("Failed to present the ad (reason: {})", error.GetMessage()));
    ad = nullptr;
    LoadAOA();
}

void AppOpenAdManager::HandlePaidEvent(const ads::AdValue& value) {
    Log::Info(fmt::format("Received paid event. (currency: {}, value: {}", value.currencyCode, value.valueMicros));
}

}  // namespace kiko
