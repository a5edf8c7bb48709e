#include "platform/device/Device.h"

#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/CachedReading.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneReader.h"

#include <ifaddrs.h>
#include <spawn.h>
#include <sys/wait.h>
#include <net/if.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace kiko {
namespace detail {

// ---- The profile record ---------------------------------------------------------------------

struct ScreenProfile {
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
    int graphicsMemorySize = 0;
    float batteryLevel = -1;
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

// ---- Reading the host -----------------------------------------------------------------------

std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// PRETTY_NAME of os-release: a shell-style assignment, its value maybe quoted.
std::string PrettyName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("PRETTY_NAME=")) continue;
            std::string value = line.substr(std::string_view("PRETTY_NAME=").size());
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            std::string unescaped;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                unescaped += value[i];
            }
            return unescaped;
        }
    }
    return {};
}

std::string HostOperatingSystem() {
    std::string kernel;
    utsname names{};
    if (uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release;
    const std::string pretty = PrettyName();
    if (pretty.empty()) return kernel;
    return kernel.empty() ? pretty : pretty + " / " + kernel;
}

std::string HostModel() {
    const std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
    return product.empty() ? "PC" : product;
}

int HostMemoryMegabytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024 * 1024));
}

// The first battery the kernel lists (BAT0, BAT1, ...), its capacity in percent.
float HostBatteryLevel() {
    std::error_code ec;
    std::vector<std::filesystem::path> batteries;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/power_supply", ec))
        if (entry.path().filename().string().starts_with("BAT")) batteries.push_back(entry.path());
    std::sort(batteries.begin(), batteries.end());
    for (const auto& battery : batteries) {
        const std::string capacity = ReadFirstLine(battery / "capacity");
        const bool number = !capacity.empty() && std::all_of(capacity.begin(), capacity.end(), [](unsigned char c) {
            return std::isdigit(c) != 0;
        });
        if (!number) continue;
        return std::clamp(std::stof(capacity) / 100.0f, 0.0f, 1.0f);
    }
    return -1;
}

NetworkReachability HostReachability() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        const bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_LOOPBACK) == 0;
        const bool addressed = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        reachable = up && addressed;
    }
    freeifaddrs(interfaces);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

DeviceProfile HostProfile() {
    DeviceProfile host;
    host.operatingSystem = HostOperatingSystem();
    host.deviceModel = HostModel();
    host.systemMemorySize = HostMemoryMegabytes();
    host.batteryLevel = HostBatteryLevel();
    return host;
}

// ---- The per-engine service ------------------------------------------------------------------

class DeviceState : public EngineService {
public:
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
        return m_fixedReachability ? profile.internetReachability : m_hostReachability.Get(HostReachability);
    }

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
        DeviceProfile read = profile;
        Codec<DeviceProfile>::Read(j, read, context);
        const bool ownSafeArea = j.contains("screen") && j.at("screen").contains("safeArea");
        if (!ownSafeArea)
            read.screen.safeArea = {0, 0, static_cast<float>(read.screen.width),
                                    static_cast<float>(read.screen.height)};
        // Reachability follows the host as it changes, unless the profile fixes it.
        m_fixedReachability = j.contains("internetReachability");
        profile = std::move(read);
    }

    bool m_fixedReachability = false;
    mutable CachedReading<NetworkReachability> m_hostReachability{1};  // listing interfaces is a system call
};

DeviceState& State() { return Engine::Current().Service<DeviceState>(); }

}  // namespace

// ---- Facades ----------------------------------------------------------------------------------

NetworkReachability Application::internetReachability() { return State().Reachability(); }

namespace {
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
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Starts xdg-open on `url` with an argument vector and reaps it on a thread of its own, so that
// no zombie is left and the frame does not wait for the browser.
void StartBrowser(const std::string& url) {
    std::string program = "xdg-open", argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
        Log::Error("Could not open " + url + ": xdg-open: " + std::strerror(error));
        return;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

void Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    Log::Info("Opening URL " + url);
    State().openedUrls.push_back(url);
    if (State().opensUrls) StartBrowser(url);
}

void Application::SetOpensURLs(bool opens) { State().opensUrls = opens; }

std::string Application::storeLink() { return Product().storeLink; }
const std::vector<std::string>& Application::OpenedURLs() { return State().openedUrls; }

std::string Application::productName() { return Product().productName; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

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
