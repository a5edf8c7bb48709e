#pragma once
// Device tiering: classes the device from the device-settings and low-end-models JSON texts
// (remote or built in) and sets the ad switches of AdConstants accordingly.

#include "platform/engine/Behaviour.h"

#include <array>
#include <string>
#include <vector>

namespace kiko {

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0,
    Android_5_0 = 1,
    Android_5_1 = 2,
    Android_6_0 = 3,
    Android_7_0 = 4,
    Android_7_1 = 5,
    Android_8_0 = 6,
    Android_8_1 = 7,
    Android_9_0 = 8,
    Android_10 = 9,
    Android_11 = 10,
    Android_12 = 11,
};
enum class IOSOS { Any = 0, IOS_11 = 1, IOS_12 = 2, IOS_13 = 3, IOS_14 = 4, IOS_15 = 5 };

constexpr auto EnumNames(DeviceType) {
    return std::to_array<EnumEntry<DeviceType>>({{DeviceType::Android, "Android"}, {DeviceType::Ios, "Ios"}});
}
constexpr auto EnumNames(AndroidOS) {
    using A = AndroidOS;
    return std::to_array<EnumEntry<A>>({{A::Any, "Any"},
                                        {A::Android_5_0, "Android_5_0"},
                                        {A::Android_5_1, "Android_5_1"},
                                        {A::Android_6_0, "Android_6_0"},
                                        {A::Android_7_0, "Android_7_0"},
                                        {A::Android_7_1, "Android_7_1"},
                                        {A::Android_8_0, "Android_8_0"},
                                        {A::Android_8_1, "Android_8_1"},
                                        {A::Android_9_0, "Android_9_0"},
                                        {A::Android_10, "Android_10"},
                                        {A::Android_11, "Android_11"},
                                        {A::Android_12, "Android_12"}});
}
constexpr auto EnumNames(IOSOS) {
    return std::to_array<EnumEntry<IOSOS>>({{IOSOS::Any, "Any"},
                                            {IOSOS::IOS_11, "IOS_11"},
                                            {IOSOS::IOS_12, "IOS_12"},
                                            {IOSOS::IOS_13, "IOS_13"},
                                            {IOSOS::IOS_14, "IOS_14"},
                                            {IOSOS::IOS_15, "IOS_15"}});
}

struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
    static void Describe(TypeInfo<DeviceLowMemorySettings>& t) {
        t.Field("lowEndDevice", &DeviceLowMemorySettings::lowEndDevice);
        t.Field("limitAds", &DeviceLowMemorySettings::limitAds);
    }
};

/// Permission per ad format, in the order of AdConstants' eight show flags.
struct AdsControl {
    bool banner = false;
    bool adaptiveBanner = false;
    bool native = false;
    bool staticAd = false;
    bool interstitialAd = false;
    bool RewardedAd = false;
    bool RewardedInterstitialAd = false;
    bool appOpenAd = false;
    static void Describe(TypeInfo<AdsControl>& t) {
        t.Field("banner", &AdsControl::banner);
        t.Field("adaptiveBanner", &AdsControl::adaptiveBanner);
        t.Field("native", &AdsControl::native);
        t.Field("staticAd", &AdsControl::staticAd);
        t.Field("interstitialAd", &AdsControl::interstitialAd);
        t.Field("RewardedAd", &AdsControl::RewardedAd);
        t.Field("RewardedInterstitialAd", &AdsControl::RewardedInterstitialAd);
        t.Field("appOpenAd", &AdsControl::appOpenAd);
    }
};

struct DeviceHardwareSettings {
    int threshold_SystemMemory = 2048;  // MB
    DeviceLowMemorySettings onLowMemorySettings;
    int threshold_GraphicsMemory = 512;  // MB
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 0;  // percent
    DeviceLowMemorySettings onLowBatterySettings;
    static void Describe(TypeInfo<DeviceHardwareSettings>& t) {
        t.Field("threshold_SystemMemory", &DeviceHardwareSettings::threshold_SystemMemory);
        t.Field("onLowMemorySettings", &DeviceHardwareSettings::onLowMemorySettings);
        t.Field("threshold_GraphicsMemory", &DeviceHardwareSettings::threshold_GraphicsMemory);
        t.Field("onlowGraphicsMemorySettings", &DeviceHardwareSettings::onlowGraphicsMemorySettings);
        t.Field("threshold_BatteryLevel", &DeviceHardwareSettings::threshold_BatteryLevel);
        t.Field("onLowBatterySettings", &DeviceHardwareSettings::onLowBatterySettings);
    }
};

/// One rule of the JSON text.
struct DeviceJson {
    std::string os;
    DeviceHardwareSettings deviceHardware;
    /// Replaces the battery threshold inside `deviceHardware`.
    int threshold_BatteryLevel = 20;
    static void Describe(TypeInfo<DeviceJson>& t) {
        t.Field("os", &DeviceJson::os);
        t.Field("deviceHardware", &DeviceJson::deviceHardware);
        t.Field("threshold_BatteryLevel", &DeviceJson::threshold_BatteryLevel);
    }
};

/// The JSON form of the device settings.
struct DeviceSettingsJson {
    std::string platform;
    std::vector<DeviceJson> androidSettings;
    std::vector<DeviceJson> iosSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
    static void Describe(TypeInfo<DeviceSettingsJson>& t) {
        t.Field("platform", &DeviceSettingsJson::platform);
        t.Field("androidSettings", &DeviceSettingsJson::androidSettings);
        t.Field("iosSettings", &DeviceSettingsJson::iosSettings);
        t.Field("lowEndDeviceSettings", &DeviceSettingsJson::lowEndDeviceSettings);
        t.Field("limitadsettings", &DeviceSettingsJson::limitadsettings);
        t.Field("lowMemorySettings", &DeviceSettingsJson::lowMemorySettings);
    }
};

/// One rule in memory: the operating-system version it is for and its thresholds.
template <class OS>
struct OSDevice {
    OS os = OS::Any;
    DeviceHardwareSettings deviceHardware;
    static void Describe(TypeInfo<OSDevice>& t) {
        t.Field("os", &OSDevice::os);
        t.Field("deviceHardware", &OSDevice::deviceHardware);
    }
};
using AndroidDevice = OSDevice<AndroidOS>;
using IOSDevice = OSDevice<IOSOS>;

/// The in-memory form of the device settings.
struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
    static void Describe(TypeInfo<DeviceSettings>& t) {
        t.Field("platform", &DeviceSettings::platform);
        t.Field("androidSettings", &DeviceSettings::androidSettings);
        t.Field("iosSettings", &DeviceSettings::iosSettings);
        t.Field("lowEndDeviceSettings", &DeviceSettings::lowEndDeviceSettings);
        t.Field("limitadsettings", &DeviceSettings::limitadsettings);
        t.Field("lowMemorySettings", &DeviceSettings::lowMemorySettings);
    }
};

struct LowEndDevices {
    std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
    static void Describe(TypeInfo<LowEndDevices>& t) { t.Field("Devices", &LowEndDevices::Devices); }
};

class DeviceSettingsManager : public Behaviour {
public:
    DeviceSettings deviceSettings;
    AndroidDevice currentAndroidDevice;
    IOSDevice currentIosDevice;
    LowEndDevices lowendDevices;

    static void Describe(TypeInfo<DeviceSettingsManager>& t);

    /// Reads the device-settings text and classes the device. A text that is not JSON is ignored
    /// whole; a bad platform or rule is ignored alone; one error line says what was ignored.
    void ApplyDeviceSettings(const std::string& deviceSettingsJson);
    /// Classes the device as low-end when its model contains a name of the list (any case).
    void ApplyDeviceModelSettings(const std::string& json);
    /// The low-memory ad set, whatever the other switches say.
    void ApplyLowMemorySettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& lowmemorySettings);
    [[nodiscard]] std::string GetAndroidOSName(const AndroidDevice& androidDevice) const;
    [[nodiscard]] std::string GetIOSOSName(const IOSDevice& iosDevice) const;
    /// Authoring aid: the settings as JSON, also written to the log.
    std::string SaveJson(const DeviceSettings& settings);
    /// Authoring aid: reads a text and logs its platform.
    void GetJsonText(const std::string& deviceSettingsJson);

private:
    /// Runs the three threshold tests of `rule`, logging with `name`; true when one matched.
    bool TestThresholds(const DeviceHardwareSettings& rule, const std::string& name);
    static void CopyAdsControl(const AdsControl& control);
};

}  // namespace kiko
