#pragma once
// The analytics front: level progress ("Level"), once-per-install level milestones, and (with
// the ad plug-in) ad impressions and paid-ad revenue.

#include "ads/AdConstants.h"
#include "platform/engine/Behaviour.h"
#include "platform/sdk/ads/AdTypes.h"

#include <array>
#include <string>

namespace kiko {

/// Which sink the ad events use.
enum class AnalyticsType { ENGINE = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3 };
constexpr auto EnumNames(AnalyticsType) {
    return std::to_array<EnumEntry<AnalyticsType>>({{AnalyticsType::ENGINE, "ENGINE"},
                                                    {AnalyticsType::FIREBASE, "FIREBASE"},
                                                    {AnalyticsType::FACEBOOK, "FACEBOOK"},
                                                    {AnalyticsType::NONE, "NONE"}});
}

/// The state a "Level" event reports; its member name is sent as text.
enum class LevelState { started = 0, win = 1, fail = 2, completed = 3 };
constexpr auto EnumNames(LevelState) {
    return std::to_array<EnumEntry<LevelState>>({{LevelState::started, "started"},
                                                 {LevelState::win, "win"},
                                                 {LevelState::fail, "fail"},
                                                 {LevelState::completed, "completed"}});
}

class QuonAnalysisManager : public Behaviour {
public:
    /// Read by the paid-ad report; nothing changes it.
    static inline bool CanSendAnalytics = true;
    /// The latest created instance.
    static inline Ref<QuonAnalysisManager> Instance;

    AnalyticsType analyticsType = AnalyticsType::ENGINE;

    static void Describe(TypeInfo<QuonAnalysisManager>& t);

    void Awake() override { Instance = this; }

    /// Sends the engine event "Level" with { state name: 1-based stored level number }.
    void SendLevelAnalytics(LevelState state);
    /// Starts the milestone routine on this component (so it outlives the menu that asks).
    void SendPromotionalEvent();
    /// After 0.2 s of real time, sends the milestone of the stored level once per install.
    Routine SendPromotionalEvents();
    /// Sends nothing: the device model is not reported.
    void SendDevicModel() {}
    /// One ad event: by `analyticsType`, the engine event "Ads_Analysis" or a service event named
    /// after `adType`; nothing when the ad controller has ad analytics off.
    void AdAnalysis(AdConstants::AdsAnalysisState adType);
    /// The revenue of one paid ad of kind `adString` (an ad-type name): sent as it comes on the
    /// engine sink; on the service sink summed under "tROAS" + `adString` and sent each time the
    /// sum reaches 0.01. `info` or `args` may be missing (the ad object is gone).
    void PaidAdAnalytics(const std::string& adString, const ads::ResponseInfo* info, const ads::AdValue* args);
    /// The stored revenue sum of an ad kind as text, "0" when none.
    [[nodiscard]] std::string getAdValue(const std::string& str) const;
    void setAdValue(const std::string& str, const std::string& val);
    void SetPrefForAnalytics(const std::string& PrefId);
    [[nodiscard]] int GetPrefForAnalytics(const std::string& PrefId) const;
    void firebaseAnalysis() {}
    void facebookAnalysis() {}
    void InitCallback() {}
};

}  // namespace kiko
