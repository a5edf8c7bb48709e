// The ad controller's remote configuration: fetched before the ads SDK starts, it may replace the
// device-tiering texts, the static-ad delay and some switches of the ad plug-in. A failed fetch
// applies the values active now instead, so the app-open ads start either way, once the device's
// tier is known (InitializeAdmob).

#include "ads/AdController.h"

#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAdManager.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace kiko {

using remoteconfig::ConfigValue;
using remoteconfig::RemoteConfig;

namespace {
// The time is floored to whole seconds because %S would otherwise print the clock's fraction too:
// 12:30:05.75 becomes "12:30:05".
std::string DateTimeText(std::chrono::system_clock::time_point time) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", std::chrono::floor<std::chrono::seconds>(time));
}
const char* Text(bool value) { return value ? "True" : "False"; }
}  // namespace

void AdController::FetchFireBase() {
    try {
        FetchDataAsync();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void AdController::FetchDataAsync() {
    RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0), Bind(&AdController::FetchComplete));
}

void AdController::FetchComplete(remoteconfig::TaskStatus status) {
    using remoteconfig::FailureReason;
    using remoteconfig::FetchStatus;
    using remoteconfig::TaskStatus;
    try {
        // The task's status only picks the log line; the path taken below depends on
        // LastFetchStatus.
        if (status == TaskStatus::Canceled) Log::Info("Fetch canceled.");
        else if (status == TaskStatus::Faulted) Log::Info("Fetch encountered an error.");
        else Log::Info("Fetch completed successfully!");
        RemoteConfig& config = RemoteConfig::DefaultInstance();
        const remoteconfig::ConfigInfo info = config.Info();
        switch (info.LastFetchStatus) {
            case FetchStatus::Success:
                // The fetch time is copied into the callback because info is a local and may be
                // gone when activation finishes.
                config.ActivateAsync([fetchTime = info.FetchTime](bool) {
                    Log::Info("Remote data loaded and ready (last fetch time " + DateTimeText(fetchTime) + ").");
                });
                FetchKeysFromFirebase();
                return;
            case FetchStatus::Failure:
                Log::Info(AdConstants::Colorize("Firebase Local Json Activated", "red", true));
                // The values go in before InitializeAdmob, so the tiering texts and
                // m_appOpenAtStart are set when it runs.
                ApplyActiveValues();
                InitializeAdmob();
                if (info.LastFetchFailureReason == FailureReason::Throttled)
                    Log::Info("Fetch throttled until " + DateTimeText(info.ThrottledEndTime));
                else if (info.LastFetchFailureReason == FailureReason::Error)
                    Log::Info("Fetch failed for unknown reason");
                return;
            case FetchStatus::Pending: Log::Info("Latest Fetch call still pending."); return;
        }
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

// A value that cannot be read ends the loop: keys already applied stay applied, later ones keep
// their current settings. InitializeAdmob stands outside the try, so such a value does not keep
// the ads from starting.
void AdController::FetchKeysFromFirebase() {
    try {
        fetchValue = RemoteConfig::DefaultInstance().AllValues();
        // Subscribers are told before the keys are applied, so during the event the controller's
        // own settings are still the old ones.
        FirebaseRemoteConfigSuccess(fetchValue);
        for (const auto& [key, value] : fetchValue) ApplyRemoteKey(key, value);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    Log::Info(AdConstants::Colorize("Firebase Online Json Activated", "green", true));
    InitializeAdmob();
}

void AdController::ApplyActiveValues() {
    bool appOpenApplied = false;
    try {
        // ApplyRemoteKey must stay left of the ||. The other way round, the keys after the
        // app-open switch would be skipped.
        for (const auto& [key, value] : RemoteConfig::DefaultInstance().AllValues())
            appOpenApplied = ApplyRemoteKey(key, value) || appOpenApplied;
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    // Without a fetch the app-open ads still start, by the switch in force.
    if (!appOpenApplied) m_appOpenAtStart = AdConstants::ShowAOAonGameStart;
}

// Both copies of the switch are set before AwakeOpen, so whatever the launcher reads there is new.
// Without a launcher only the switches change.
void AdController::ApplyAppOpenAtStart(bool show) {
    AdConstants::ShowAOAonGameStart = show;
    AppOpenAdManager::ConfigOpenApp = show;
    if (AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance()) launcher->AwakeOpen();
    Log::Info(std::string("ShowAOAonGameStart = ") + Text(show));
}

// The event carries the fetchValue field, not the parameter, so the caller has to fill that field
// first.
void AdController::FirebaseRemoteConfigSuccess(const remoteconfig::Values& /*values*/) {
    if (!onFirebaseRemoteConfigSuccess.Empty()) onFirebaseRemoteConfigSuccess.Raise(fetchValue);
}

bool AdController::ApplyRemoteKey(const std::string& key, const ConfigValue& value) {
    // The configured name must contain the key, not the reverse: for a name "BannerBg" the key
    // "Banner" matches and "BannerBgColor" does not. One key can therefore set several of the
    // settings below.
    const auto matches = [&key](const std::string& name) { return name.find(key) != std::string::npos; };
    try {
        // An empty text leaves the built-in default in place.
        if (matches(remoteConfigJsonVariablsName) && !value.StringValue().empty())
            jsonDefaultValue = value.StringValue();
        if (matches(remoteConnfigLowEndDevice) && !value.StringValue().empty())
            lowEndDevicesDefaultJson = value.StringValue();
        if (matches(remoteConfigDelayTimeVariableName)) {
            // Zero, negative and NaN delays fail the test below and keep the current showAdDelay;
            // fractions are cut off, so 2.9 becomes 2.
            const double delay = value.DoubleValue();
            // A delay past what an int holds (1e300, "inf") saturates instead of overflowing.
            if (delay > 0) showAdDelay = static_cast<int>(std::min(delay, double(std::numeric_limits<int>::max())));
        }
        if (matches(ShowBannerBg)) showBannerBackground = value.BooleanValue();
        if (matches(ShowRewardedInterstitial)) AdConstants::RC_ShowRewardedInterstitial = value.BooleanValue();
        if (matches(PreCasheRewarded)) AdConstants::RC_PreCasheRewarded = value.BooleanValue();
        if (matches(remoteConfigEnableAdsAnalysis)) enableAdsAnalysis = value.BooleanValue();
        // These two are exclusive: a key that matches both names sets only the level analytics and
        // returns false.
        if (matches(SendLevelAnalytics)) {
            AdConstants::SendLevelAnalytics = value.BooleanValue();
        } else if (matches(ShowAOAonGameStart)) {
            // Started once the device is classed, so that its tier's switches hold from the first ad.
            m_appOpenAtStart = value.BooleanValue();
            // True tells ApplyActiveValues that its fallback is not needed.
            return true;
        }
        return false;
    } catch (const remoteconfig::ValueError& e) {
        // The key is added here because the callers' catch blocks log only the message.
        throw std::runtime_error("Remote key " + key + ": " + e.what());
    }
}

}  // namespace kiko
