/*
 * Answers the ad plug-in's recurring yes-or-no questions and holds its fallback tiering texts. The
 * ads and rating choices are integers in the preference store, where 1 means still on; the two
 * setters write 0 and save, and the queries read the store afresh, so a change shows at the next
 * call. Connectivity combines the stored start-up result with the live network state. Handing
 * memory reclamation back is recorded in the shared process state, which the ad controller also
 * reads and writes.
 */
#include "ads/AdConstants.h"

#include "ads/AdController.h"

#include "platform/device/Device.h"
#include "platform/device/GarbageCollector.h"
#include "platform/engine/PrefsStore.h"

namespace kiko {

// Device-tiering defaults, used when neither the ad controller nor remote configuration gives a
// text: two Android rules whose switches are all off, and the ad sets for low-end devices, for
// limited ads and for low memory.
const std::string AdConstants::deviceSettingsdefaultJson =
    R"({"platform":"Android","androidSettings":[)"
    R"({"os":"Android_8_1","deviceHardware":{"threshold_SystemMemory":2048,)"
    R"("onLowMemorySettings":{"lowEndDevice":false,"limitAds":false},"threshold_GraphicsMemory":512,)"
    R"("onlowGraphicsMemorySettings":{"lowEndDevice":false,"limitAds":false},"threshold_BatteryLevel":20,)"
    R"("onLowBatterySettings":{"lowEndDevice":false,"limitAds":false}},"threshold_BatteryLevel":20},)"
    R"({"os":"Any","deviceHardware":{"threshold_SystemMemory":1600,)"
    R"("onLowMemorySettings":{"lowEndDevice":false,"limitAds":false},"threshold_GraphicsMemory":256,)"
    R"("onlowGraphicsMemorySettings":{"lowEndDevice":false,"limitAds":false},"threshold_BatteryLevel":10,)"
    R"("onLowBatterySettings":{"lowEndDevice":false,"limitAds":false}},"threshold_BatteryLevel":10}],)"
    R"("iosSettings":[],)"
    R"("lowEndDeviceSettings":{"banner":true,"adaptiveBanner":true,"native":false,"staticAd":true,)"
    R"("interstitialAd":false,"RewardedAd":false,"RewardedInterstitialAd":true,"appOpenAd":false},)"
    R"("limitadsettings":{"banner":false,"adaptiveBanner":false,"native":false,"staticAd":false,)"
    R"("interstitialAd":false,"RewardedAd":false,"RewardedInterstitialAd":false,"appOpenAd":false},)"
    R"("lowMemorySettings":{"banner":true,"adaptiveBanner":true,"native":true,"staticAd":true,)"
    R"("interstitialAd":false,"RewardedAd":false,"RewardedInterstitialAd":true,"appOpenAd":false}})";

// Fallback list of low-end models. InitializeAdmob uses it only when the controller's own list is
// empty, and passes it on beside the tiering text.
const std::string AdConstants::lowEnddevicesDefaulJson =
    R"({"Devices":["Vivo 1904","Vivo 2026","Vivo 2007","OPPO CPH1853"]})";

bool AdConstants::shouldDisplayAds() { return PlayerPrefs::GetInt("ADS_KEY", 1) == 1; }

// The choice is stored and saved before the controller is looked up, so it holds even when no
// controller exists and there is no banner to destroy.
void AdConstants::disableAds() {
    PlayerPrefs::SetInt("ADS_KEY", 0);
    PlayerPrefs::Save();
    // The standard banner goes for good; adaptive and native banners stay as they are.
    if (AdController* controller = AdController::instance.Get())
        controller->DestroyBannerAd(AdController::BannerAdTypes::BANNER);
}

bool AdConstants::shouldDisplayRateMenu() { return PlayerPrefs::GetInt("RATE_KEY", 1) == 1; }

void AdConstants::userHasRatedApp() {
    PlayerPrefs::SetInt("RATE_KEY", 0);
    PlayerPrefs::Save();
}

// The start-up flag begins as false, so this is false until a check has set it. The live state is
// asked only when the flag is true.
bool AdConstants::GetInternetStatus() { return isInternetAvaialble && isInternetReachable(); }

bool AdConstants::isInternetReachable() {
    const NetworkReachability reach = Application::internetReachability();
    return reach == NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Colorize("Hi", "red", true) gives "<color=red><b>Hi</b></color>"; without bold it gives
// "<color=red>Hi</color>". Text and colour are inserted unchanged, so markup inside them stays
// active.
std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
    return "<color=" + color + ">" + (bold ? "<b>" : "") + text + (bold ? "</b>" : "") + "</color>";
}

void AdConstants::EnableGC() {
    gcGivenBack = true;
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Enabled);
    GarbageCollector::Collect();
}

}  // namespace kiko
