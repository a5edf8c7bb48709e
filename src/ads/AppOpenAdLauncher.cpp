/*
 * Turns app pauses and resumes into app-open ad requests: AwakeOpen starts a load, and each resume
 * asks the manager to show an ad unless its shared static flags forbid it.
 */
#include "ads/AppOpenAdLauncher.h"

#include "ads/AppOpenAdManager.h"

namespace kiko {

namespace {
const char* Text(bool value) { return value ? "True" : "False"; }
}  // namespace

void AppOpenAdLauncher::AwakeOpen() {
    DontDestroyOnLoad(gameObject());
    AppOpenAdManager::Instance().LoadAOA();
}

void AppOpenAdLauncher::OnApplicationPause(bool pause) {
    Log::Info(std::string("On pause = ") + Text(pause));
    if (pause) return;
    Log::Info(std::string("Application is in Focus after Focus Out.\nConditions: ConfigResumeApp = ") +
              Text(AppOpenAdManager::ConfigResumeApp) + " and !ResumeFromAds = " + Text(!AppOpenAdManager::ResumeFromAds));
    if (AppOpenAdManager::ConfigResumeApp && !AppOpenAdManager::ResumeFromAds) {
        AppOpenAdManager::Instance().ShowAdIfAvailable();
        Log::Info("Showing App Open Ads if Available.");
    }
    // Cleared only after the test above has used it, and kept while a controller ad is still up,
    // so further resumes during that ad stay without an app-open ad.
    if (!AppOpenAdManager::ControllerAdOnScreen) AppOpenAdManager::ResumeFromAds = false;
}

KIKO_COMPONENT(AppOpenAdLauncher);

}  // namespace kiko
