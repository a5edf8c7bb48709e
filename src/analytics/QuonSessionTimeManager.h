#pragma once
// Play-time milestones: each time this launch's running time (real time) passes one of the
// minute thresholds 2, 5, 10, 15, ... `maxSessionThreshold`, one analytics service event named
// after it is sent, at most once per launch and in ascending order. It sits on the ad controller's
// object, which is made once at start-up and kept across scene loads, so one component counts
// the whole launch.

#include "platform/engine/Behaviour.h"

#include <array>
#include <vector>

namespace kiko {

enum class SessionTimeMethods { Coroutine = 0, Update = 1 };
constexpr auto EnumNames(SessionTimeMethods) {
    return std::to_array<EnumEntry<SessionTimeMethods>>(
        {{SessionTimeMethods::Coroutine, "Coroutine"}, {SessionTimeMethods::Update, "Update"}});
}

/// The thresholds' event names.
enum class SessionThreshold {
    Session_2_Minutes = 0,
    Session_5_Minutes = 1,
    Session_10_Minutes = 2,
    Session_15_Minutes = 3,
    Session_20_Minutes = 4,
    Session_25_Minutes = 5,
    Session_30_Minutes = 6,
    Session_35_Minutes = 7,
    Session_40_Minutes = 8,
    Session_45_Minutes = 9,
    Session_50_Plus = 10,
};
constexpr auto EnumNames(SessionThreshold) {
    using S = SessionThreshold;
    return std::to_array<EnumEntry<S>>({{S::Session_2_Minutes, "Session_2_Minutes"},
                                        {S::Session_5_Minutes, "Session_5_Minutes"},
                                        {S::Session_10_Minutes, "Session_10_Minutes"},
                                        {S::Session_15_Minutes, "Session_15_Minutes"},
                                        {S::Session_20_Minutes, "Session_20_Minutes"},
                                        {S::Session_25_Minutes, "Session_25_Minutes"},
                                        {S::Session_30_Minutes, "Session_30_Minutes"},
                                        {S::Session_35_Minutes, "Session_35_Minutes"},
                                        {S::Session_40_Minutes, "Session_40_Minutes"},
                                        {S::Session_45_Minutes, "Session_45_Minutes"},
                                        {S::Session_50_Plus, "Session_50_Plus"}});
}

struct SessionThresholdProperity {
    /// Minutes of running time.
    int SessionThreshold = 0;
    /// The event to send.
    kiko::SessionThreshold thresholdsState = kiko::SessionThreshold::Session_2_Minutes;
    bool isDone = false;

    static void Describe(TypeInfo<SessionThresholdProperity>& t) {
        t.Field("SessionThreshold", &SessionThresholdProperity::SessionThreshold);
        t.Field("thresholdsState", &SessionThresholdProperity::thresholdsState);
        t.Field("isDone", &SessionThresholdProperity::isDone);
    }
};

class QuonSessionTimeManager : public Behaviour {
public:
    SessionTimeMethods sessionTimeMethod = SessionTimeMethods::Coroutine;
    bool startSession = false;
    float sessionTime = 0;
    float sessionMinutes = 0;
    float sessionSeconds = 0;
    int maxSessionThreshold = 50;
    std::vector<SessionThresholdProperity> sessionThresholds;
    int currentThresholdIndex = 0;

    static void Describe(TypeInfo<QuonSessionTimeManager>& t);

    void Awake() override;
    void Update() override;

    void setUpThresholds();
    void BeginSession();
    /// Checks once a second of real time while `startSession` holds.
    Routine AnalyzeSession();
    /// Reports the next threshold if the running time has reached it (at most one per check).
    void CalculateSession();
    void SendAnalytics(const std::string& name);
};

}  // namespace kiko
