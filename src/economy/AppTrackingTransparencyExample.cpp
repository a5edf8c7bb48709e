/*
 * Passes each answer of the tracking prompt on to analytics as an event. Awake registers a
 * listener and keeps its id in m_listening, which OnDestroy hands back to end the listening.
 */
#include "economy/AppTrackingTransparencyExample.h"

#include "platform/device/Device.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/tracking/TrackingPrompt.h"

namespace kiko {

void AppTrackingTransparencyExample::Describe(TypeInfo<AppTrackingTransparencyExample>& t) {
    t.Method("appTracking", &AppTrackingTransparencyExample::appTracking);
}

void AppTrackingTransparencyExample::Awake() {
    // The callback holds a Ref and resolves it on each answer, so one that finds the component
    // gone is skipped.
    m_listening = TrackingPrompt::Current().Listen([self = Ref<AppTrackingTransparencyExample>(this)](const std::string& result) {
        if (AppTrackingTransparencyExample* hook = self.Get()) hook->appTracking(result);
    });
}

void AppTrackingTransparencyExample::OnDestroy() { TrackingPrompt::Current().Unlisten(m_listening); }

void AppTrackingTransparencyExample::appTracking(std::string condition) {
    Analytics::CustomEvent("AppTracking", {{Application::version(), AnalyticsValue{std::move(condition)}}});
}

KIKO_COMPONENT(AppTrackingTransparencyExample);

}  // namespace kiko
