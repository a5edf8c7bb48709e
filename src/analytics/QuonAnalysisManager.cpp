/*
 * Turns level progress and ad activity into events for two sinks, the engine's Analytics and the
 * AnalyticsService. Level results and milestones each have a fixed sink, while ad impressions and
 * ad revenue follow analyticsType. The preference store holds what has to last between launches: a
 * flag for each milestone key and a running sum for each ad kind. Ad calls arrive through the
 * AdHooks functions installed at app start, which look up Instance on each call and do nothing
 * while there is none.
 */
#include "analytics/QuonAnalysisManager.h"

#include "ads/AdController.h"
#include "ads/AdHooks.h"
#include "platform/device/Device.h"
#include "platform/engine/AppStatics.h"
#include "platform/engine/Decimal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefsStore.h"
#include "platform/sdk/analytics/Analytics.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

struct Milestone {
    const char* key;
    int levelIndex;
};
// The indices are zero-based stored levels, so "level_3_completed" goes with 2.
constexpr Milestone kMilestones[] = {
    {"level_3_completed", 2}, {"level_6_completed", 5}, {"level_9_completed", 8}, {"level_12_completed", 11}};

}  // namespace

void QuonAnalysisManager::Describe(TypeInfo<QuonAnalysisManager>& t) {
    t.Field("analyticsType", &QuonAnalysisManager::analyticsType);
    t.Method("SendPromotionalEvent", &QuonAnalysisManager::SendPromotionalEvent);
    t.Method("SendDevicModel", &QuonAnalysisManager::SendDevicModel);
}

void QuonAnalysisManager::SendLevelAnalytics(LevelState state) {
    Analytics::CustomEvent("Level", {{std::string(EnumName(state)), std::to_string(GameConstants::GetLevel() + 1)}});
}

void QuonAnalysisManager::SendPromotionalEvent() { StartRoutine(SendPromotionalEvents()); }

Routine QuonAnalysisManager::SendPromotionalEvents() {
    co_await WaitForSecondsRealtime(0.2);
    const int level = GameConstants::GetLevel();
    for (const Milestone& m : kMilestones) {
        // The level has to match exactly, so a stored level of 5 sends "level_6_completed" and
        // does not make up for a missed "level_3_completed". The flag set after the send stops a
        // second one.
        if (GetPrefForAnalytics(m.key) == 0 && level == m.levelIndex) {
            Log::Info(m.key);
            AnalyticsService::LogEvent(m.key);
            SetPrefForAnalytics(m.key);
        }
    }
}

void QuonAnalysisManager::AdAnalysis(AdConstants::AdsAnalysisState adType) {
    // Without a controller there is no switch to consult, and the event goes out.
    if (const AdController* controller = AdController::instance.Get(); controller && !controller->enableAdsAnalysis)
        return;
    const std::string name(EnumName(adType));
    switch (analyticsType) {
        case AnalyticsType::ENGINE: Analytics::CustomEvent("Ads_Analysis", {{Application::version(), name}}); break;
        case AnalyticsType::FIREBASE: AnalyticsService::LogEvent(name); break;
        case AnalyticsType::NONE: Log::Info("No analytics sent"); break;
        case AnalyticsType::FACEBOOK: break;
    }
}

void QuonAnalysisManager::PaidAdAnalytics(const std::string& adString, const ads::ResponseInfo* info,
                                          const ads::AdValue* args) {
    // The checks for missing data sit inside this branch, so without a controller a null `info` or
    // `args` gets further. That is why the lines below give each value a fallback.
    if (const AdController* controller = AdController::instance.Get()) {
        if (!args || !info) return;
        if (!controller->sendAdPaidEvents || !controller->enableAdsAnalysis || !CanSendAnalytics) return;
    }
    const std::string micros = args ? std::to_string(args->valueMicros) : "0";
    const std::string currency = args ? args->currencyCode : "";
    const std::string precision = args ? std::string(EnumName(args->precision)) : "";
    const std::string network = info ? info->GetMediationAdapterClassName() : "";
    switch (analyticsType) {
        case AnalyticsType::ENGINE:
            Analytics::CustomEvent("paid_ad_impressions",
                                   {{"valueMicros", micros}, {"currency", currency}, {"precision", precision}, {"network", network}});
            return;
        case AnalyticsType::NONE: Log::Info("No analytics sent"); return;
        case AnalyticsType::FACEBOOK: return;
        case AnalyticsType::FIREBASE: break;
    }
    // The amount is in millionths: 6000 micros are 0.006. A first such ad is stored, and a second
    // brings the sum to about 0.012, past 0.01, so it is sent and the sum starts again.
    const Decimal amount =
        Decimal::FromFloat(static_cast<float>(args ? args->valueMicros : 0) / 1000000.0f);
    const std::string storedText = getAdValue(adString);
    std::optional<Decimal> stored = Decimal::Parse(storedText);
    if (!stored) {
        // A sum that no longer reads as a number starts again rather than blocking every later one.
        Log::Warning("The stored revenue \"tROAS" + adString + "\" = \"" + storedText + "\" is not a number; starting from 0");
        stored = Decimal::Parse("0");
    }
    const Decimal total = *stored + amount;
    if (total >= *Decimal::Parse("0.01")) {
        try {
            AnalyticsService::LogEvent("paid_ad_impressions_new", {{"value", total.ToDouble()},
                                                                   {"currency", currency},
                                                                   {"precision", precision},
                                                                   {"network", network}});
            // The reset comes after the send, so when LogEvent throws, the stored sum stays as it
            // was.
            setAdValue(adString, "0");
        } catch (const std::exception& e) {
            Log::Error(std::string("Paid ad revenue not sent: ") + e.what());
        }
        return;
    }
    setAdValue(adString, total.ToString());
}

std::string QuonAnalysisManager::getAdValue(const std::string& str) const {
    return PlayerPrefs::GetString("tROAS" + str, "0");
}

void QuonAnalysisManager::setAdValue(const std::string& str, const std::string& val) {
    // The prefix has to match the one in getAdValue, or sums would be written under one key and
    // read under another.
    PlayerPrefs::SetString("tROAS" + str, val);
}

void QuonAnalysisManager::SetPrefForAnalytics(const std::string& PrefId) { PlayerPrefs::SetInt(PrefId, 1); }

int QuonAnalysisManager::GetPrefForAnalytics(const std::string& PrefId) const { return PlayerPrefs::GetInt(PrefId, 0); }

KIKO_COMPONENT(QuonAnalysisManager);

KIKO_APP_STATICS(QuonAnalysisManager::CanSendAnalytics);

// The ad plug-in's events reach the analytics front when it exists.
KIKO_AT_APP_START([] {
    // Instance is looked up on each call and not captured, so the hooks can be installed before a
    // manager exists and follow the latest one.
    AdHooks::adAnalysis = [](AdConstants::AdsAnalysisState kind) {
        if (QuonAnalysisManager* analytics = QuonAnalysisManager::Instance.Get()) analytics->AdAnalysis(kind);
    };
    AdHooks::paidAnalysis = [](const std::string& adString, const ads::ResponseInfo* info, const ads::AdValue* value) {
        if (QuonAnalysisManager* analytics = QuonAnalysisManager::Instance.Get())
            analytics->PaidAdAnalytics(adString, info, value);
    };
    AdHooks::sendDeviceModel = [] {
        if (QuonAnalysisManager* analytics = QuonAnalysisManager::Instance.Get()) analytics->SendDevicModel();
    };
});

}  // namespace kiko
