#pragma once
// What the game asks of the device: network reachability, device information and the screen.
// Values come from the host, or from the device profile named by the engine's configuration
// (EngineConfig::deviceProfile), read once per engine. A profile gives any of the keys below;
// the rest stay the host's. A bad profile is reported as a data error and the host's values are
// used.
//
//   {
//     "operatingSystem": "Android OS 11 / API-30 (...)", "deviceModel": "...",
//     "systemMemorySize": 6144, "graphicsMemorySize": 1024, "batteryLevel": 0.8,
//     "internetReachability": "ReachableViaLocalAreaNetwork",
//     "screen": { "width": 2400, "height": 1080, "dpi": 420, "orientation": "LandscapeLeft",
//                 "safeArea": { "x": 96, "y": 0, "width": 2304, "height": 1080 } }
//   }
//
// A profile that sets the screen size without a safe area gets the whole screen as safe area.

#include "platform/engine/Enum.h"
#include "platform/engine/Event.h"
#include "platform/engine/Types.h"

#include <array>
#include <string>
#include <vector>

namespace kiko {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

constexpr auto EnumNames(NetworkReachability) {
    return std::to_array<EnumEntry<NetworkReachability>>(
        {{NetworkReachability::NotReachable, "NotReachable"},
         {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
         {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"}});
}

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

constexpr auto EnumNames(ScreenOrientation) {
    return std::to_array<EnumEntry<ScreenOrientation>>({{ScreenOrientation::Portrait, "Portrait"},
                                                        {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
                                                        {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
                                                        {ScreenOrientation::LandscapeRight, "LandscapeRight"}});
}

/// A rectangle on the screen in pixels, from the bottom-left corner.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;

    static void Describe(TypeInfo<ScreenRect>& t) {
        t.Field("x", &ScreenRect::x);
        t.Field("y", &ScreenRect::y);
        t.Field("width", &ScreenRect::width);
        t.Field("height", &ScreenRect::height);
    }
};

/// The product's name and version: the settings record assets/Settings/Product.json.
struct ProductSettings {
    std::string productName = "kiko";
    std::string version = "0.0.0";
    /// The product's page in the app store, opened when the player rates it outside the game.
    std::string storeLink;
    static void Describe(TypeInfo<ProductSettings>& t) {
        t.Field("productName", &ProductSettings::productName);
        t.Field("version", &ProductSettings::version);
        t.Field("storeLink", &ProductSettings::storeLink);
    }
};

struct Application {
    /// How the device reaches the network now. The host counts as reachable via a local area
    /// network while an interface other than loopback is up with an address (its interfaces are
    /// read at most once a second of real time).
    [[nodiscard]] static NetworkReachability internetReachability();
    /// The origin of the page the program was served from ("http://127.0.0.1:8080"); empty
    /// outside a browser.
    [[nodiscard]] static std::string pageOrigin();
    /// The product's version text ("1.0.0").
    [[nodiscard]] static std::string version();
    [[nodiscard]] static std::string productName();
    /// The platform's low-memory notification; raised by RaiseLowMemory (the driver, the window).
    [[nodiscard]] static Event<>& lowMemory();
    static void RaiseLowMemory();
    /// Opens `url` outside the game (a store page, a web page) in the desktop's browser, through
    /// `xdg-open` started with an argument vector (never a shell). Only http and https addresses
    /// are opened; anything else is refused with an error line. Headless (unless SetOpensURLs) it
    /// is only logged; OpenedURLs lists what was opened in this run.
    static void OpenURL(const std::string& url);
    [[nodiscard]] static const std::vector<std::string>& OpenedURLs();
    /// Whether OpenURL starts the browser; the window turns it on for a player at the desktop.
    static void SetOpensURLs(bool opens);
    /// The product's store page (the product settings' storeLink).
    [[nodiscard]] static std::string storeLink();
    /// The frame rate the app asks for (-1: the platform's default). Headless the driver's
    /// --frame-rate sets the pace; the window honours this.
    [[nodiscard]] static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

struct SystemInfo {
    /// The operating system with its version ("Debian GNU/Linux 12 (bookworm) / Linux 6.1.0").
    [[nodiscard]] static std::string operatingSystem();
    /// The device's model ("PC" when the host does not say).
    [[nodiscard]] static std::string deviceModel();
    /// Memory in MB.
    [[nodiscard]] static int systemMemorySize();
    /// Graphics memory in MB (0 on the host).
    [[nodiscard]] static int graphicsMemorySize();
    /// The battery's charge from 0 to 1; -1 when there is no battery to report.
    [[nodiscard]] static float batteryLevel();
};

/// Values for Screen::SetSleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    /// Size in pixels as currently oriented (the host: 1920 × 1080).
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    [[nodiscard]] static float dpi();
    [[nodiscard]] static ScreenOrientation orientation();
    /// The part of the screen not covered by notches and rounded corners, in pixels.
    [[nodiscard]] static ScreenRect safeArea();
    /// Gives the screen another size (the window's screen shape, `kiko play --screen`); the safe
    /// area becomes the whole screen. Sizes below one pixel are refused (false).
    static bool SetSize(int width, int height);
    /// Seconds without input before the screen dims, or a SleepTimeout value (SystemSetting at start).
    [[nodiscard]] static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace kiko
