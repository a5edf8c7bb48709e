#pragma once
// An older analytics facade kept for the calls it offers: every operation returns at once and
// sends nothing.

#include "shared/GenericSingletonClass.h"

#include <string>

namespace kiko {

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
public:
    enum class rewardedstate {
        FREE_COINS = 0,
        EXTRA_LIFE = 1,
        POWER_INCREASE = 2,
        HEALTH_INCREASE = 3,
        UNLOCK_LEVEL = 4,
        NO_VIDEO = 5,
        UNLOCK_PLAYER = 6,
        DOUBLE_COINS = 7,
    };
    enum class levelState { LEVEL_STARTED = 0, LEVEL_ENDED = 1, HIGH_LEVEL_STARTED = 2, HIGH_LEVEL_ENDED = 3, OTHER_MODES = 4 };

    /// Nothing reads it.
    bool TimeSpentAnalytics = true;

    static void Describe(TypeInfo<AnalyticsManager>& t) {
        t.Field("TimeSpentAnalytics", &AnalyticsManager::TimeSpentAnalytics);
    }

    void MoreGamesQuit() {}
    void MoreGamesCancel() {}
    void MoreGamesMore() {}
    void PrivacyPolicyConsentYes() {}
    void PrivacyPolicyConsentNo() {}
    void PrivacyPolicyDocumentReading() {}
    void HouseAdsNameEvent(const std::string& /*name*/) {}
    void HouseAds_SpecificGameEvent_Click(const std::string& /*name*/, const std::string& /*input*/) {}
    void otherads(int /*adcompany*/) {}
    void adsServed(const std::string& /*type*/) {}
    void currentVersion() {}
    void GameStartStatus() {}
    void InternetConnection(bool /*check*/) {}
    void characterUnlock(int /*characterId*/) {}
    void characterDeath(int /*levelId*/, int /*characterId*/) {}
    void miniEvents(const std::string& /*events*/, const std::string& /*status*/) {}
    void userTimeSpent() {}
    void rewarded_watch(rewardedstate /*gamestate*/, int /*playerID*/, int /*levelno*/) {}
    void LevelStatus(levelState /*levelstate*/, int /*levelNumber*/) {}
    void rateus() {}
    void moregames() {}
    void AdsLoadStatus(const std::string& /*loc*/) {}
    void InHouseLoadStatus(const std::string& /*loc*/) {}
    void languageSelect(const std::string& /*lang*/) {}
    void inAppPurchaseAnalytics(const std::string& /*itemName*/, bool /*status*/) {}
    void AutoFire(const std::string& /*itemName*/, bool /*status*/) {}
    void MatchesWon() {}
    void MatchesLoss() {}
    void NeverAskAgainForRemoveAds() {}
    void crossPromotionAnalysis(const std::string& /*status*/) {}
};

}  // namespace kiko
