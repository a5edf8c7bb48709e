#include "analytics/QuonAnalysisManager.h"

#include "game/GameConstants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefsStore.h"
#include "platform/sdk/analytics/Analytics.h"

namespace kiko {
namespace {

struct Milestone {
    const char* key;
    int levelIndex;
};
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
        if (GetPrefForAnalytics(m.key) == 0 && level == m.levelIndex) {
            Log::Info(m.key);
            AnalyticsService::LogEvent(m.key);
            SetPrefForAnalytics(m.key);
        }
    }
}

void QuonAnalysisManager::SetPrefForAnalytics(const std::string& PrefId) { PlayerPrefs::SetInt(PrefId, 1); }

int QuonAnalysisManager::GetPrefForAnalytics(const std::string& PrefId) const { return PlayerPrefs::GetInt(PrefId, 0); }

KIKO_COMPONENT(QuonAnalysisManager);

}  // namespace kiko
