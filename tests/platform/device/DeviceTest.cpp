// Device information, screen and reachability: the host's values and a profile's.

#include "platform/device/Device.h"

#include "TestEngine.h"

#include <gmock/gmock.h>
#include <sys/utsname.h>

#include <algorithm>
#include <string>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Checks the device values that game code reads through static calls, first as the host gives them
// and then as a profile file overrides them. StartWithProfile replaces the running engine with one
// that reads the given profile, and the same static calls then answer for the new engine. Tests
// that compare against the host therefore read its values before they restart. The remaining tests
// cover the sleep timeout, which lasts as long as its engine, and the opening of web addresses.
class DeviceTest : public test::EngineTest {
protected:
    void StartWithProfile(const std::filesystem::path& profile) {
        // Assigning the new engine alone would build it while the old one still existed, because
        // the old one is released only after make_unique returns.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{assets.Path(), {}, {}, {}, profile});
    }
};

TEST_F(DeviceTest, HostValuesAreTheHostsOwn) {
    // Asks the kernel directly, so the expected release is that of whatever machine runs the test.
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_THAT(SystemInfo::operatingSystem(), HasSubstr(std::string("Linux ") + names.release));
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 0);
    // Machines with and without a battery both run this test, so -1 and any fraction from 0 to 1
    // are accepted.
    const float battery = SystemInfo::batteryLevel();
    EXPECT_TRUE(battery == -1 || (battery >= 0 && battery <= 1)) << battery;
    // The screen does not depend on a real display: without a profile it is 1920 by 1080 at 96
    // dpi, and the safe area covers all of it.
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::dpi(), 96);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1920, 1080}));
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(DeviceTest, ProfileOverridesEveryValue) {
    StartWithProfile(assets.Write("Phone.json", R"({
        "operatingSystem": "Android OS 12 / API-31", "deviceModel": "Test Phone",
        "systemMemorySize": 3072, "graphicsMemorySize": 768, "batteryLevel": 0.5,
        "internetReachability": "NotReachable",
        "screen": { "width": 1080, "height": 2340, "dpi": 400, "orientation": "Portrait",
                    "safeArea": { "x": 0, "y": 60, "width": 1080, "height": 2200 } } })"));
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 12 / API-31");
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Phone");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 768);
    // 0.5 has an exact float value, so plain equality holds after parsing.
    EXPECT_EQ(SystemInfo::batteryLevel(), 0.5f);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2340);
    EXPECT_EQ(Screen::dpi(), 400);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // 60 + 2200 is 2260 of the 2340 pixels of height, so the area must come from the profile and
    // not from the screen size.
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 60, 1080, 2200}));
    EXPECT_TRUE(engine->DataErrors().empty());
}

TEST_F(DeviceTest, PartialProfileKeepsTheRestOfTheHost) {
    // Copied while the host's engine is still running, since the restart below replaces it.
    const std::string hostSystem = SystemInfo::operatingSystem();
    const int hostMemory = SystemInfo::systemMemorySize();
    StartWithProfile(
        assets.Write("Tablet.json", R"({"deviceModel": "Tablet", "screen": {"width": 1280, "height": 800}})"));
    EXPECT_EQ(SystemInfo::deviceModel(), "Tablet");
    EXPECT_EQ(SystemInfo::operatingSystem(), hostSystem);
    EXPECT_EQ(SystemInfo::systemMemorySize(), hostMemory);
    // The profile has a screen object but no dpi in it, so missing values are filled in field by
    // field, inside nested objects too.
    EXPECT_EQ(Screen::dpi(), 96);
    // The safe area follows the profile's screen, not the host's.
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1280, 800}));
}

TEST_F(DeviceTest, ShippedProfilesDescribeTheirPhones) {
    // Reads the file that ships with the game instead of one written by the test, so a change to
    // that profile has to be matched here.
    StartWithProfile(std::filesystem::path(KIKO_ASSETS_DIR) / "Devices/LowEndPhone.json");
    EXPECT_EQ(SystemInfo::deviceModel(), "vivo 1904");
    EXPECT_THAT(SystemInfo::operatingSystem(), HasSubstr("Android OS 8.1"));
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 512);
    EXPECT_EQ(SystemInfo::batteryLevel(), 0.15f);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1520, 720}));
    EXPECT_TRUE(engine->DataErrors().empty());

    StartWithProfile(std::filesystem::path(KIKO_ASSETS_DIR) / "Devices/MidRangePhone.json");
    EXPECT_THAT(SystemInfo::operatingSystem(), HasSubstr("Android OS 11"));
    EXPECT_EQ(SystemInfo::systemMemorySize(), 6144);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 1024);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::dpi(), 420);
    // The exact area is left open: it must begin right of the notch and stay within the 2400 pixel
    // width.
    const ScreenRect safe = Screen::safeArea();
    EXPECT_GT(safe.x, 0) << "the notch is left out";
    EXPECT_LE(safe.x + safe.width, 2400);
    EXPECT_TRUE(engine->DataErrors().empty());
}

TEST_F(DeviceTest, BadProfileReportsOneErrorAndKeepsTheHostsValues) {
    const std::string hostModel = SystemInfo::deviceModel();
    const int hostMemory = SystemInfo::systemMemorySize();
    // `where` is text the error must contain: the JSON path of the bad value, or part of the
    // message when the file as a whole is at fault.
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such file
        const char* where;
    };
    const Case cases[] = {
        {"not JSON", "{", "not valid JSON"},
        {"no such file", nullptr, "cannot be read"},
        {"wrong type", R"({"deviceModel": "Phone", "systemMemorySize": "lots"})", "/systemMemorySize"},
        {"unknown orientation", R"({"screen": {"orientation": "Sideways"}})", "/screen/orientation"},
        {"unknown key", R"({"deviceModle": "Phone"})", "/deviceModle"},
        {"not an object", R"(["Phone"])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Missing.json is never written, which makes it the unreadable file.
        const std::filesystem::path file = c.text ? assets.Write("Bad.json", c.text) : assets.Path() / "Missing.json";
        // Has to come before the restart, because the profile is read, and its error logged, while
        // the engine starts.
        Log::ClearCapture();
        StartWithProfile(file);
        // In the "wrong type" case deviceModel itself is valid, yet the host's model is still
        // expected: one bad value discards the whole profile.
        EXPECT_EQ(SystemInfo::deviceModel(), hostModel);
        EXPECT_EQ(SystemInfo::systemMemorySize(), hostMemory);
        EXPECT_EQ(Screen::width(), 1920);
        // Stops the test here when the list is empty, since the next lines read its first entry.
        ASSERT_EQ(engine->DataErrors().size(), 1U);
        EXPECT_THAT(engine->DataErrors()[0], HasSubstr(file.string()));
        EXPECT_THAT(engine->DataErrors()[0], HasSubstr(c.where));
        const auto& lines = Log::Captured();
        const auto isError = [](const LogEntry& e) { return e.level == LogLevel::Error; };
        // Only lines of error level are counted, so the engine may log other things as it starts.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isError), 1);
    }
}

TEST_F(DeviceTest, SleepTimeoutIsKeptPerEngine) {
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    // A new engine goes back to the system's setting, so one test's choice does not carry over to
    // the next.
    StartEngine();
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(DeviceTest, OnlyWebAddressesAreOpenedAndHeadlessTheyAreOnlyLogged) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.kiko.game", true},
        {"HTTP://example.org/page", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"--help", false},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        // The list of opened addresses grows over the whole loop, so each case is measured against
        // its size just before the call.
        const std::size_t before = Application::OpenedURLs().size();
        Application::OpenURL(c.url);
        EXPECT_EQ(Application::OpenedURLs().size(), before + (c.opened ? 1 : 0)) << c.url;
        // Exactly one of the two messages is expected per address: the opening line or the
        // refusal.
        EXPECT_EQ(Log::Contains("Opening URL "), c.opened) << c.url;
        EXPECT_EQ(Log::Contains("only http and https addresses are opened"), !c.opened) << c.url;
    }
}

}  // namespace
}  // namespace kiko
