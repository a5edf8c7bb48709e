/*
 * Builds a rising list of minute thresholds when the component wakes, then compares the real time
 * since start-up with one entry at a time and logs an analytics event when it is reached. Either a
 * routine that restarts itself each second or the per-frame update does the checking, as
 * `sessionTimeMethod` selects. Both go through the same calculation, which moves
 * `currentThresholdIndex` along the list. The list must be filled before the session begins, since
 * an index at its end clears `startSession` and stops both ways of checking.
 */
#include "analytics/QuonSessionTimeManager.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/analytics/Analytics.h"

#include <cmath>

namespace kiko {

void QuonSessionTimeManager::Describe(TypeInfo<QuonSessionTimeManager>& t) {
    t.Field("sessionTimeMethod", &QuonSessionTimeManager::sessionTimeMethod);
    t.Field("startSession", &QuonSessionTimeManager::startSession);
    t.Field("sessionTime", &QuonSessionTimeManager::sessionTime);
    t.Field("sessionMinutes", &QuonSessionTimeManager::sessionMinutes);
    t.Field("sessionSeconds", &QuonSessionTimeManager::sessionSeconds);
    t.Field("maxSessionThreshold", &QuonSessionTimeManager::maxSessionThreshold);
    t.Field("sessionThresholds", &QuonSessionTimeManager::sessionThresholds);
    t.Field("currentThresholdIndex", &QuonSessionTimeManager::currentThresholdIndex);
}

void QuonSessionTimeManager::Awake() {
    setUpThresholds();
    BeginSession();
}

void QuonSessionTimeManager::setUpThresholds() {
    // 2 is no multiple of 5, so it is added by hand; with a maximum of 50 the loop adds 5 to 50,
    // eleven entries in all.
    sessionThresholds.push_back({2, SessionThreshold::Session_2_Minutes, false});
    int next = static_cast<int>(SessionThreshold::Session_5_Minutes);
    for (int minutes = 2; minutes <= maxSessionThreshold; ++minutes) {
        if (minutes % 5 != 0) continue;
        // Past the last named threshold the value goes on; its event name is the number itself.
        sessionThresholds.push_back({minutes, static_cast<SessionThreshold>(next++), false});
    }
}

void QuonSessionTimeManager::BeginSession() {
    startSession = true;
    if (sessionTimeMethod == SessionTimeMethods::Coroutine) StartRoutine(AnalyzeSession());
}

Routine QuonSessionTimeManager::AnalyzeSession() {
    co_await WaitForSecondsRealtime(1);
    if (startSession) {
        CalculateSession();
        // The check that clears `startSession` still starts one more routine, which waits its
        // second, finds the flag false and ends.
        StartRoutine(AnalyzeSession());
    }
}

void QuonSessionTimeManager::Update() {
    if (startSession && sessionTimeMethod == SessionTimeMethods::Update) CalculateSession();
}

void QuonSessionTimeManager::CalculateSession() {
    sessionTime = std::trunc(Time::realtimeSinceStartup());
    sessionMinutes = std::trunc(sessionTime / 60);
    sessionSeconds = std::trunc(std::fmod(sessionTime, 60.0f));
    if (currentThresholdIndex >= static_cast<int>(sessionThresholds.size())) {
        startSession = false;
        return;
    }
    SessionThresholdProperity& threshold = sessionThresholds[static_cast<std::size_t>(currentThresholdIndex)];
    // Minutes are whole: 299.7 s becomes 299 s and 4 minutes, so the 5-minute entry waits for 300
    // s.
    if (sessionMinutes < static_cast<float>(threshold.SessionThreshold)) return;
    threshold.isDone = true;
    const std::string_view name = EnumName(threshold.thresholdsState);
    SendAnalytics(name.empty() ? std::to_string(static_cast<int>(threshold.thresholdsState)) : std::string(name));
    ++currentThresholdIndex;
}

void QuonSessionTimeManager::SendAnalytics(const std::string& name) { AnalyticsService::LogEvent(name); }

KIKO_COMPONENT(QuonSessionTimeManager);

}  // namespace kiko
