/*
 * Turns two JSON texts into ad switches. The settings text fills deviceSettings, and CheckDevice
 * then matches its Android rules against the system name and tests memory, graphics and battery;
 * the second text is matched against the device model. A match goes through SetAdsControl, which
 * raises global flags and copies the ad set belonging to them. The settings text has to be applied
 * before the model text, because a model match copies a set that the settings text supplies. Hooks
 * registered at app start let the ad controller reach this component.
 */
#include "analytics/DeviceSettingsManager.h"

#include "ads/AdConstants.h"
#include "ads/AdHooks.h"
#include "platform/device/Device.h"
#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cctype>

namespace kiko {
namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads the rules of `key` one by one: a rule that does not fit, or names an OS that is no
// member of E, is left out and noted in `ignored`; the others are kept.
template <class Device, class E>
std::vector<Device> ReadRules(const Json& text, const char* key, std::vector<std::string>& ignored) {
    std::vector<Device> rules;
    auto it = text.find(key);
    // A missing key gives an empty list and is not reported as ignored.
    if (it == text.end()) return rules;
    if (!it->is_array()) {
        ignored.push_back(std::string(key) + " (not an array)");
        return rules;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // Names the rule in error messages, for example "androidSettings[2]" for the third one.
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        DeviceJson rule;
        if (auto error = FromJsonValue((*it)[i], rule, where)) {
            ignored.push_back(*error);
            continue;
        }
        const std::optional<E> os = ParseEnum<E>(rule.os);
        if (!os) {
            ignored.push_back(where + " (os \"" + rule.os + "\" is not one of " + EnumMemberList<E>() + ")");
            continue;
        }
        Device device;
        device.os = *os;
        device.deviceHardware = rule.deviceHardware;
        // The threshold beside deviceHardware wins over the nested one. SaveJson writes the same
        // value to both places, so saved settings keep their battery threshold when read back.
        device.deviceHardware.threshold_BatteryLevel = rule.threshold_BatteryLevel;
        rules.push_back(device);
    }
    return rules;
}

}  // namespace

void DeviceSettingsManager::Describe(TypeInfo<DeviceSettingsManager>& t) {
    t.Field("deviceSettings", &DeviceSettingsManager::deviceSettings);
    t.Field("currentAndroidDevice", &DeviceSettingsManager::currentAndroidDevice);
    t.Field("currentIosDevice", &DeviceSettingsManager::currentIosDevice);
    t.Field("lowendDevices", &DeviceSettingsManager::lowendDevices);
    t.Method("ApplyLowMemorySettings", &DeviceSettingsManager::ApplyLowMemorySettings);
    t.Method("CheckDevice", &DeviceSettingsManager::CheckDevice);
}

void DeviceSettingsManager::ApplyDeviceSettings(const std::string& deviceSettingsJson) {
    std::string error;
    const std::optional<Json> text = ParseJson(deviceSettingsJson, &error);
    // Returning here also skips CheckDevice, so both the stored settings and the ad switches stay
    // as they were.
    if (!text || !text->is_object()) {
        Log::Error("Device settings ignored: " + (text ? std::string("not a JSON object") : error));
        return;
    }
    std::vector<std::string> ignored;
    if (auto it = text->find("platform"); it != text->end()) {
        const std::optional<DeviceType> platform = it->is_string() ? ParseEnum<DeviceType>(it->get<std::string>()) : std::nullopt;
        if (platform)
            deviceSettings.platform = *platform;
        else
            ignored.push_back("platform " + it->dump() + " (not one of " + EnumMemberList<DeviceType>() + ")");
    }
    // Both lists are replaced, not merged: a key absent from the new text empties its list.
    deviceSettings.androidSettings = ReadRules<AndroidDevice, AndroidOS>(*text, "androidSettings", ignored);
    deviceSettings.iosSettings = ReadRules<IOSDevice, IOSOS>(*text, "iosSettings", ignored);
    // A missing key and a malformed one differ. Without "limitadsettings" the set becomes the
    // default with all eight formats false, so a later limitAds match turns every format off; a
    // malformed value leaves the earlier set in place.
    for (auto [key, set] : {std::pair{"lowEndDeviceSettings", &deviceSettings.lowEndDeviceSettings},
                            std::pair{"limitadsettings", &deviceSettings.limitadsettings},
                            std::pair{"lowMemorySettings", &deviceSettings.lowMemorySettings}}) {
        AdsControl control;
        auto it = text->find(key);
        if (it != text->end()) {
            if (auto bad = FromJsonValue(*it, control, key)) {
                ignored.push_back(*bad);
                continue;  // keeps the set it had
            }
        }
        *set = control;
    }
    if (!ignored.empty()) {
        std::string line = "Device settings: ignored ";
        for (std::size_t i = 0; i < ignored.size(); ++i) line += (i ? "; " : "") + ignored[i];
        Log::Error(line);
    }
    // Runs even when parts were ignored, so the rules that could be read still take effect.
    CheckDevice();
}

// Tries the rules for a named system version first and the Any rules only as a fallback. From here
// on the platform is Android whatever the text said, and only androidSettings are tested.
void DeviceSettingsManager::CheckDevice() {
    deviceSettings.platform = DeviceType::Android;
    bool hit = false;
    const std::string system = SystemInfo::operatingSystem();
    for (const AndroidDevice& rule : deviceSettings.androidSettings) {
        const std::string name = GetAndroidOSName(rule);
        // The empty name of an Any rule must be skipped explicitly, since find with an empty
        // string succeeds on every text.
        if (name.empty() || system.find(name) == std::string::npos) continue;
        Log::Info("========== " + name + " Detected =============");
        currentAndroidDevice = rule;
        // TestThresholds stands left of the || so that it runs for every matching rule; the other
        // way round, an earlier hit would short-circuit it and its settings would not be applied.
        hit = TestThresholds(rule.deviceHardware, name) || hit;
    }
    // A hit means that a threshold was met, not merely that the version matched. A device whose
    // named rule passes all three tests still goes on to the Any rules.
    if (hit) return;
    for (const AndroidDevice& rule : deviceSettings.androidSettings) {
        if (rule.os != AndroidOS::Any) continue;
        currentAndroidDevice = rule;
        TestThresholds(rule.deviceHardware, "Any");
    }
}

// The three tests are independent, so one rule can apply up to three settings in this order. The
// comparisons include equality: 2048 MB against a threshold of 2048 counts as low.
bool DeviceSettingsManager::TestThresholds(const DeviceHardwareSettings& rule, const std::string& name) {
    bool hit = false;
    if (SystemInfo::systemMemorySize() <= rule.threshold_SystemMemory) {
        Log::Info("========== " + name + " Has low Ram than threshold =============");
        SetAdsControl(rule.onLowMemorySettings);
        hit = true;
    }
    if (SystemInfo::graphicsMemorySize() <= rule.threshold_GraphicsMemory) {
        Log::Info("========== " + name + " Has low Graphics than threshold =============");
        SetAdsControl(rule.onlowGraphicsMemorySettings);
        hit = true;
    }
    // The threshold is a percentage and the level a fraction: 20 becomes 0.2, so a level of 0.15
    // matches.
    if (SystemInfo::batteryLevel() <= static_cast<float>(rule.threshold_BatteryLevel) / 100.0f) {
        Log::Info("========== " + name + " Has low Battery than threshold =============");
        SetAdsControl(rule.onLowBatterySettings);
        hit = true;
    }
    return hit;
}

// Flags are only raised here, never lowered, and the copies depend on the global flags rather than
// on the argument. Once limitAds is set, each later call copies its set again, even for a setting
// with both fields false.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& lowmemorySettings) {
    if (lowmemorySettings.lowEndDevice) AdConstants::isLowEndDevice = true;
    if (lowmemorySettings.limitAds) AdConstants::limitAds = true;
    if (AdConstants::isLowEndDevice) {
        Log::Info("========== Applying Low End Settings =============");
        CopyAdsControl(deviceSettings.lowEndDeviceSettings);
    }
    // Comes second on purpose of order: when both flags are set, the limit set overwrites the
    // low-end set completely.
    if (AdConstants::limitAds) {
        Log::Info("========== Applying limit Ads Settings =============");
        CopyAdsControl(deviceSettings.limitadsettings);
    }
}

// Overwrites all eight switches, so it can turn a format on as well as off, and the last set
// copied wins.
void DeviceSettingsManager::CopyAdsControl(const AdsControl& control) {
    AdConstants::showBannerAd = control.banner;
    AdConstants::showAdaptiveBannerAd = control.adaptiveBanner;
    AdConstants::showNativeBannerAd = control.native;
    AdConstants::showStaticAd = control.staticAd;
    AdConstants::showInterstitialAd = control.interstitialAd;
    AdConstants::showRewardedAd = control.RewardedAd;
    AdConstants::showRewardedInterstitialAd = control.RewardedInterstitialAd;
    AdConstants::showAppOpenAd = control.appOpenAd;
}

void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    const std::string model = SystemInfo::deviceModel();
    Log::Info("========== Current Device: " + model + json + " =============");
    LowEndDevices read;
    // LowEndDevices starts with built-in names; clearing them means that only names from the text
    // count. After a read error the list is emptied again, dropping anything read before the
    // error.
    read.Devices.clear();
    if (auto error = FromJson(json, read, "low-end devices")) {
        Log::Error("Low-end device list ignored: " + *error);
        read.Devices.clear();
    }
    lowendDevices = read;
    const std::string lowerModel = Lower(model);
    for (const std::string& name : lowendDevices.Devices) {
        // Both sides are lowered and compared by substring, so the entry "OPPO CPH1853" also
        // matches a model reported as "oppo cph1853".
        if (lowerModel.find(Lower(name)) == std::string::npos) continue;
        Log::Info("========== " + model + " Falls in low End Devices =============");
        SetAdsControl(DeviceLowMemorySettings{true, false});
        // One match is enough, as a further one would apply the same settings.
        return;
    }
}

// Leaves the low-end and limit flags alone, so a later SetAdsControl call can replace this set
// while either flag is raised.
void DeviceSettingsManager::ApplyLowMemorySettings() {
    Log::Info("========== Applying Low Memory Ads Settings =============");
    CopyAdsControl(deviceSettings.lowMemorySettings);
}

// The result is searched for inside the system name. A version without a member here, such as
// Android 13, matches no named rule and is reached only through Any.
std::string DeviceSettingsManager::GetAndroidOSName(const AndroidDevice& androidDevice) const {
    switch (androidDevice.os) {
        case AndroidOS::Any: return "";
        case AndroidOS::Android_5_0: return "Android OS 5.0";
        case AndroidOS::Android_5_1: return "Android OS 5.1";
        case AndroidOS::Android_6_0: return "Android OS 6.0";
        case AndroidOS::Android_7_0: return "Android OS 7.0";
        case AndroidOS::Android_7_1: return "Android OS 7.1";
        case AndroidOS::Android_8_0: return "Android OS 8.0";
        case AndroidOS::Android_8_1: return "Android OS 8.1";
        case AndroidOS::Android_9_0: return "Android OS 9.0";
        case AndroidOS::Android_10: return "Android OS 10";
        case AndroidOS::Android_11: return "Android OS 11";
        case AndroidOS::Android_12: return "Android OS 12";
    }
    return "";
}

// As with the Android names, an empty result stands for no particular version.
std::string DeviceSettingsManager::GetIOSOSName(const IOSDevice& iosDevice) const {
    switch (iosDevice.os) {
        case IOSOS::Any: return "";
        case IOSOS::IOS_11: return "iPhone OS 11";
        case IOSOS::IOS_12: return "iPhone OS 12";
        case IOSOS::IOS_13: return "iPhone OS 13";
        case IOSOS::IOS_14: return "iPhone OS 14";
        case IOSOS::IOS_15: return "iPhone OS 15";
    }
    return "";
}

// Enums are written by member name because ApplyDeviceSettings parses them back by name.
std::string DeviceSettingsManager::SaveJson(const DeviceSettings& settings) {
    DeviceSettingsJson json;
    json.platform = std::string(EnumName(settings.platform));
    for (const AndroidDevice& d : settings.androidSettings)
        json.androidSettings.push_back({std::string(EnumName(d.os)), d.deviceHardware, d.deviceHardware.threshold_BatteryLevel});
    for (const IOSDevice& d : settings.iosSettings)
        json.iosSettings.push_back({std::string(EnumName(d.os)), d.deviceHardware, d.deviceHardware.threshold_BatteryLevel});
    json.lowEndDeviceSettings = settings.lowEndDeviceSettings;
    json.limitadsettings = settings.limitadsettings;
    json.lowMemorySettings = settings.lowMemorySettings;
    const std::string text = ToJson(json);
    Log::Info("Json String: " + text + "\n ============= Json Ends here ==============");
    return text;
}

// Stricter than ApplyDeviceSettings: an error from FromJson rejects the whole text. Nothing is
// stored or applied.
void DeviceSettingsManager::GetJsonText(const std::string& deviceSettingsJson) {
    DeviceSettingsJson json;
    if (auto error = FromJson(deviceSettingsJson, json, "device settings")) {
        Log::Error("Device settings ignored: " + *error);
        return;
    }
    Log::Info("Device settings are: " + json.platform);
}

KIKO_COMPONENT(DeviceSettingsManager);

// The ad controller applies the device tiering of its "RemoteDeviceSettings" object.
KIKO_AT_APP_START([] {
    AdHooks::applyDeviceSettings = [](GameObject& settings, const std::string& deviceJson,
                                      const std::string& lowEndJson) {
        DeviceSettingsManager* manager = settings.GetComponent<DeviceSettingsManager>();
        if (!manager) throw MissingReference("RemoteDeviceSettings has no DeviceSettingsManager");
        // In this order a model match copies the low-end set just read, and its result is not
        // overwritten by the threshold tests.
        manager->ApplyDeviceSettings(deviceJson);
        manager->ApplyDeviceModelSettings(lowEndJson);
    };
    AdHooks::applyLowMemorySettings = [](GameObject& settings) {
        // A missing manager is passed over silently here, whereas the hook above throws.
        if (DeviceSettingsManager* manager = settings.GetComponent<DeviceSettingsManager>())
            manager->ApplyLowMemorySettings();
    };
});

}  // namespace kiko
