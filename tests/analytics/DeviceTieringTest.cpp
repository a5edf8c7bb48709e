// Device tiering: the default texts, model matching, thresholds, the pass over "Any" rules, the
// low-memory set, and bad texts that must change nothing else.

#include "TestEngine.h"

#include "ads/AdConstants.h"
#include "analytics/DeviceSettingsManager.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

// Applies settings texts to made-up phones and compares all eight ad-format switches at once with
// an expected set. Device writes a hardware profile, starts a fresh engine on it and returns the
// tiering component; the test then applies the settings text and, where wanted, the list of
// low-end models. Results land in the static AdConstants and in the log. Those statics outlive
// each engine, so the fixture sets them back before and after each test, and a loop of cases has
// to do so itself.
struct Flags {
    bool banner, adaptive, native, staticAd, interstitial, rewarded, rewardedInterstitial, appOpen;
    static Flags Now() {
        // Positional, in the order of the fields above; as all are bool, a swapped pair would
        // still compile.
        return {AdConstants::showBannerAd,       AdConstants::showAdaptiveBannerAd, AdConstants::showNativeBannerAd,
                AdConstants::showStaticAd,       AdConstants::showInterstitialAd,   AdConstants::showRewardedAd,
                AdConstants::showRewardedInterstitialAd, AdConstants::showAppOpenAd};
    }
    friend bool operator==(const Flags&, const Flags&) = default;
};
constexpr Flags kAllOn{true, true, true, true, true, true, true, true};
// Off here: native, interstitial, rewarded and app-open.
constexpr Flags kLowEnd{true, true, false, true, false, false, true, false};

class DeviceTiering : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        AdConstants::isLowEndDevice = false;
        AdConstants::limitAds = false;
        AdConstants::showBannerAd = AdConstants::showAdaptiveBannerAd = AdConstants::showNativeBannerAd = true;
        AdConstants::showStaticAd = AdConstants::showInterstitialAd = AdConstants::showRewardedAd = true;
        AdConstants::showRewardedInterstitialAd = AdConstants::showAppOpenAd = true;
    }
    void TearDown() override {
        // The engine goes first, so nothing it does while closing can alter the switches after
        // they are reset for later tests.
        engine.reset();
        SetUp();
    }
    // The component belongs to the engine made here and ends with it, so a second call makes the
    // first result unusable.
    DeviceSettingsManager& Device(const std::string& os, const std::string& model, int memory, int graphics,
                                  float battery) {
        const Json profile{{"operatingSystem", os},   {"deviceModel", model},       {"systemMemorySize", memory},
                           {"graphicsMemorySize", graphics}, {"batteryLevel", battery}};
        const auto file = folder.Write("device.json", profile.dump());
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>(EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, file});
        return *Instantiate(Resources::Load("RemoteDeviceSettings")).GetComponent<DeviceSettingsManager>();
    }
    // A device-settings text with one "Any" rule and the given thresholds and switches.
    static std::string AnyRule(int memory, int graphics, int battery, const std::string& onBattery) {
        return R"({"platform":"Android","androidSettings":[{"os":"Any","deviceHardware":{"threshold_SystemMemory":)" +
               std::to_string(memory) + R"(,"threshold_GraphicsMemory":)" + std::to_string(graphics) +
               R"(,"onLowBatterySettings":)" + onBattery + R"(},"threshold_BatteryLevel":)" + std::to_string(battery) +
               R"(}],"iosSettings":[],"lowEndDeviceSettings":{"banner":true},"limitadsettings":{},"lowMemorySettings":{"native":true}})";
    }
    [[nodiscard]] static int Errors() {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.level == LogLevel::Error;
        return n;
    }

    test::TempDir folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(DeviceTiering, TheDefaultsOnAnAndroid81PhoneLogButChangeNoFlag) {
    DeviceSettingsManager& tiering = Device("Android OS 8.1.0 / API-27", "Pixel 2", 2048, 1024, 0.5f);
    tiering.ApplyDeviceSettings(AdConstants::deviceSettingsdefaultJson);
    tiering.ApplyDeviceModelSettings(AdConstants::lowEnddevicesDefaulJson);
    EXPECT_TRUE(Log::Contains("========== Android OS 8.1 Detected ============="));
    EXPECT_TRUE(Log::Contains("========== Android OS 8.1 Has low Ram than threshold ============="));
    EXPECT_FALSE(Log::Contains("Has low Graphics"));
    EXPECT_FALSE(Log::Contains("========== Any "));  // a hit in the first pass skips the "Any" rules
    EXPECT_TRUE(Log::Contains("========== Current Device: Pixel 2{\"Devices\""));
    // The memory hit only shows in the log: the default texts leave all eight switches on for this
    // phone.
    EXPECT_EQ(Flags::Now(), kAllOn);
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_EQ(tiering.currentAndroidDevice.os, AndroidOS::Android_8_1);
}

TEST_F(DeviceTiering, AListedModelInAnyCaseIsLowEnd) {
    DeviceSettingsManager& tiering = Device("Android OS 11", "VIVO 1904 (PD1901)", 4096, 1024, 0.9f);
    tiering.ApplyDeviceSettings(AdConstants::deviceSettingsdefaultJson);
    tiering.ApplyDeviceModelSettings(AdConstants::lowEnddevicesDefaulJson);
    // The capitals in the model name do not matter; a match in the list brings the whole low-end
    // set with it.
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_EQ(Flags::Now(), kLowEnd);
    EXPECT_TRUE(Log::Contains("========== VIVO 1904 (PD1901) Falls in low End Devices ============="));
    EXPECT_TRUE(Log::Contains("========== Applying Low End Settings ============="));
}

TEST_F(DeviceTiering, TheBatteryThresholdMatchesAtAndBelowItsFractionAndWhenNoneIsReported) {
    // The threshold 20 is a percentage, 0.20 of a full charge: 0.2 matches, 0.21 does not, and -1,
    // which stands for no reading, is below it. Mind the type when changing the comparison: 0.2f
    // widened to double is slightly above 0.2 and would no longer count as equal.
    const struct {
        float battery;
        bool limited;
    } cases[] = {{0.2f, true}, {0.21f, false}, {-1.0f, true}};
    for (const auto& c : cases) {
        // limitAds is static and still true from the case before, which would spoil the 0.21 case.
        SetUp();
        DeviceSettingsManager& tiering = Device("Android OS 12", "Phone", 8192, 4096, c.battery);
        tiering.ApplyDeviceSettings(AnyRule(0, 0, 20, R"({"limitAds":true})"));
        EXPECT_EQ(AdConstants::limitAds, c.limited) << c.battery;
    }
}

TEST_F(DeviceTiering, AnUnmatchedDetectedRuleLeavesTheAnyRulesToTest) {
    DeviceSettingsManager& tiering = Device("Android OS 8.1.0", "Phone", 8192, 4096, 0.9f);
    // The 8.1 rule fits the OS, but 8192 is over 2048, 4096 over 512 and 0.9 over 0.20, so nothing
    // is hit and the second pass runs. There 8192 is under 9000, and the "Any" rule becomes the
    // current one.
    tiering.ApplyDeviceSettings(
        R"({"platform":"Android","androidSettings":[)"
        R"({"os":"Android_8_1","deviceHardware":{"threshold_SystemMemory":2048,"threshold_GraphicsMemory":512},"threshold_BatteryLevel":20},)"
        R"({"os":"Any","deviceHardware":{"threshold_SystemMemory":9000,"threshold_GraphicsMemory":0},"threshold_BatteryLevel":0}]})");
    EXPECT_TRUE(Log::Contains("========== Android OS 8.1 Detected ============="));
    EXPECT_TRUE(Log::Contains("========== Any Has low Ram than threshold ============="));
    EXPECT_EQ(tiering.currentAndroidDevice.os, AndroidOS::Any);
}

TEST_F(DeviceTiering, TheLowMemorySetOverridesTheLimitSet) {
    DeviceSettingsManager& tiering = Device("Android OS 12", "Phone", 8192, 4096, 0.9f);
    tiering.ApplyDeviceSettings(AdConstants::deviceSettingsdefaultJson);
    tiering.SetAdsControl({false, true});
    EXPECT_EQ(Flags::Now(), (Flags{false, false, false, false, false, false, false, false}));
    tiering.ApplyLowMemorySettings();
    // limitAds stays true although five formats are on again, so it does not tell which formats
    // are enabled. The set below differs from kLowEnd only in the native banner.
    EXPECT_TRUE(AdConstants::limitAds);
    EXPECT_EQ(Flags::Now(), (Flags{true, true, true, true, false, false, true, false}));
}

TEST_F(DeviceTiering, BadTextsAreIgnoredWithOneErrorLineAndChangeNothingElse) {
    DeviceSettingsManager& tiering = Device("Android OS 12", "Phone", 1024, 4096, 0.9f);
    tiering.ApplyDeviceSettings("{ not json");
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(tiering.deviceSettings.androidSettings.empty());

    // One bad OS, one bad type and one bad platform: those are left out, the good rule is used.
    Log::ClearCapture();
    tiering.ApplyDeviceSettings(
        R"({"platform":"Windows","androidSettings":[)"
        R"({"os":"Android_99"},)"
        R"({"os":"Any","deviceHardware":{"threshold_SystemMemory":"big"}},)"
        R"({"os":"Any","deviceHardware":{"threshold_SystemMemory":2048,"onLowMemorySettings":{"limitAds":true}}}],)"
        R"("limitadsettings":{"banner":"yes"}})");
    // The bad entries of one text are reported in a single line, and Android_99 is named in it.
    EXPECT_EQ(Errors(), 1);
    EXPECT_THAT(Log::Captured().front().text, ::testing::HasSubstr("Android_99"));
    // Of three rules one is left. Its 2048 is above the phone's 1024, so its low-memory settings
    // set limitAds, which shows that the rule was used.
    ASSERT_EQ(tiering.deviceSettings.androidSettings.size(), 1u);
    EXPECT_TRUE(AdConstants::limitAds);
    EXPECT_EQ(tiering.deviceSettings.platform, DeviceType::Android);

    Log::ClearCapture();
    tiering.ApplyDeviceModelSettings("[1, 2");
    // The model list is read separately and fails in the same way: one error line and an empty
    // list.
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(tiering.lowendDevices.Devices.empty());
}

}  // namespace
}  // namespace kiko
