/*
 * Answers what the game asks about its device, screen and product. One DeviceState per engine
 * holds a profile that starts with the host's values and is then overlaid by the configured
 * profile file, if there is one. The static facades fetch that state through Engine::Current() on
 * each call, so they keep nothing themselves. Product name, version and store link take another
 * path, through the settings asset. The registrations at the end check both data files against the
 * types that are loaded here.
 */
#include "platform/device/Device.h"

#include "platform/device/HostDevice.h"

#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/CachedReading.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneReader.h"


#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kiko {
namespace detail {

// ---- The profile record ---------------------------------------------------------------------

struct ScreenProfile {
    // HostFacts carries no screen, so these defaults are what a device without a profile reports.
    // safeArea repeats the width and height and has to change with them.
    int width = 1920;
    int height = 1080;
    float dpi = 96;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    ScreenRect safeArea{0, 0, 1920, 1080};

    static void Describe(TypeInfo<ScreenProfile>& t) {
        t.Field("width", &ScreenProfile::width);
        t.Field("height", &ScreenProfile::height);
        t.Field("dpi", &ScreenProfile::dpi);
        t.Field("orientation", &ScreenProfile::orientation);
        t.Field("safeArea", &ScreenProfile::safeArea);
    }
};

/// Everything a device profile may set; made with the host's values, then read over.
struct DeviceProfile {
    std::string operatingSystem;
    std::string deviceModel;
    int systemMemorySize = 0;
    // HostProfile() does not fill this, so it stays 0 unless a profile sets it.
    int graphicsMemorySize = 0;
    float batteryLevel = -1;
    // Consulted only when the profile file names it; otherwise DeviceState::Reachability() asks
    // the host.
    NetworkReachability internetReachability = NetworkReachability::NotReachable;
    ScreenProfile screen;

    static void Describe(TypeInfo<DeviceProfile>& t) {
        t.Field("operatingSystem", &DeviceProfile::operatingSystem);
        t.Field("deviceModel", &DeviceProfile::deviceModel);
        t.Field("systemMemorySize", &DeviceProfile::systemMemorySize);
        t.Field("graphicsMemorySize", &DeviceProfile::graphicsMemorySize);
        t.Field("batteryLevel", &DeviceProfile::batteryLevel);
        t.Field("internetReachability", &DeviceProfile::internetReachability);
        t.Field("screen", &DeviceProfile::screen);
    }
};

}  // namespace detail

namespace {

using detail::DeviceProfile;

DeviceProfile HostProfile() {
    const detail::HostFacts facts = detail::ReadHost();
    DeviceProfile host;
    host.operatingSystem = facts.operatingSystem;
    host.deviceModel = facts.deviceModel;
    host.systemMemorySize = facts.systemMemorySize;
    host.batteryLevel = facts.batteryLevel;
    return host;
}

// ---- The per-engine service ------------------------------------------------------------------

class DeviceState : public EngineService {
public:
    // The host's values go in first, so an empty path or a DataError still leaves a usable
    // profile. All members are initialised before the body runs, which lets Read() set
    // m_fixedReachability.
    explicit DeviceState(Engine& engine) : profile(HostProfile()) {
        const std::filesystem::path& file = engine.Config().deviceProfile;
        if (file.empty()) return;
        try {
            Read(file);
        } catch (const DataError& e) {
            engine.ReportDataError(e.what());
        }
    }

    [[nodiscard]] NetworkReachability Reachability() const {
        return m_fixedReachability ? profile.internetReachability : m_hostReachability.Get(detail::HostReachability);
    }

    // Not just the file's record: Screen::SetSize() writes to it while the game runs.
    DeviceProfile profile;
    int sleepTimeout = SleepTimeout::SystemSetting;
    int targetFrameRate = -1;
    Event<> lowMemory;
    std::vector<std::string> openedUrls;
    bool opensUrls = false;

private:
    // All or nothing: a profile with an error leaves the host's values in place.
    void Read(const std::filesystem::path& file) {
        const Json j = ReadJsonFile(file);
        ReadContext context(file.string(), true);
        // Reading over a copy lets keys missing from the file keep the host's values, and a throw
        // from the codec leaves the member untouched.
        DeviceProfile read = profile;
        Codec<DeviceProfile>::Read(j, read, context);
        // Must follow the codec, which settles the final size. A screen of 2400 by 1080 with no
        // safeArea key gets {0, 0, 2400, 1080}; without this step it would keep the default area,
        // 1920 wide. The first contains() guards at(), since a profile may leave out the screen
        // altogether.
        const bool ownSafeArea = j.contains("screen") && j.at("screen").contains("safeArea");
        if (!ownSafeArea)
            read.screen.safeArea = {0, 0, static_cast<float>(read.screen.width),
                                    static_cast<float>(read.screen.height)};
        // Reachability follows the host as it changes, unless the profile fixes it.
        m_fixedReachability = j.contains("internetReachability");
        // Comes last, once nothing in the file can raise an error any more.
        profile = std::move(read);
    }

    bool m_fixedReachability = false;
    // Mutable because the const Reachability() refreshes it; a reading is kept for 1 second.
    mutable CachedReading<NetworkReachability> m_hostReachability{1};  // listing interfaces is a system call
};

DeviceState& State() { return Engine::Current().Service<DeviceState>(); }

}  // namespace

// ---- Facades ----------------------------------------------------------------------------------

NetworkReachability Application::internetReachability() { return State().Reachability(); }
std::string Application::pageOrigin() { return detail::PageOrigin(); }

namespace {
// Returns a copy, and falls back to the defaults "kiko" and "0.0.0" with no store link when the
// record does not load.
ProductSettings Product() {
    const Asset<ProductSettings> settings = Asset<ProductSettings>::Load("Settings/Product");
    return settings ? *settings : ProductSettings{};
}
}  // namespace

std::string Application::version() { return Product().version; }

Event<>& Application::lowMemory() { return State().lowMemory; }
void Application::RaiseLowMemory() { State().lowMemory.Raise(); }

namespace {

// An http or https address with a host, and no spaces or control characters that a browser's
// command line could read as more than one address.
bool IsWebAddress(const std::string& url) {
    std::string scheme;
    for (const char c : url.substr(0, url.find(':'))) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t prefix = scheme == "http" ? 7 : scheme == "https" ? 8 : 0;
    if (prefix == 0 || url.size() <= prefix || url.compare(scheme.size(), 3, "://") != 0) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be taken for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

}  // namespace

void Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    Log::Info("Opening URL " + url);
    // Recorded before and regardless of the browser start, so the list also fills headless and
    // keeps an address whose browser failed to start.
    State().openedUrls.push_back(url);
    if (State().opensUrls) detail::StartBrowser(url);
}

void Application::SetOpensURLs(bool opens) { State().opensUrls = opens; }

std::string Application::storeLink() { return Product().storeLink; }
// The vector is the live one: a later OpenURL() may reallocate it, so do not hold iterators or
// element references across that call.
const std::vector<std::string>& Application::OpenedURLs() { return State().openedUrls; }

std::string Application::productName() { return Product().productName; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

// These values were read when the state was made and are not refreshed, unlike reachability.
std::string SystemInfo::operatingSystem() { return State().profile.operatingSystem; }
std::string SystemInfo::deviceModel() { return State().profile.deviceModel; }
int SystemInfo::systemMemorySize() { return State().profile.systemMemorySize; }
int SystemInfo::graphicsMemorySize() { return State().profile.graphicsMemorySize; }
float SystemInfo::batteryLevel() { return State().profile.batteryLevel; }

int Screen::width() { return State().profile.screen.width; }
int Screen::height() { return State().profile.screen.height; }
float Screen::dpi() { return State().profile.screen.dpi; }
ScreenOrientation Screen::orientation() { return State().profile.screen.orientation; }
ScreenRect Screen::safeArea() { return State().profile.screen.safeArea; }
// Replaces the profile's safe area as well, so a notch it described is gone afterwards; dpi and
// orientation stay. A refused size changes nothing.
bool Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return false;
    detail::ScreenProfile& screen = State().profile.screen;
    screen.width = width;
    screen.height = height;
    screen.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    return true;
}
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

KIKO_DATA_FILE("Settings/Product", CheckRecordFile<ProductSettings>);
// The device profile named on the command line is read as DeviceState reads it.
KIKO_DATA_CHECK([](Engine& engine) {
    if (const std::filesystem::path& file = engine.Config().deviceProfile; !file.empty())
        CheckRecordFile<detail::DeviceProfile>(engine, file);
});

}  // namespace kiko
