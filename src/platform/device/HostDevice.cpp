/*
 * Reads facts about the Linux machine from system calls and from text files under /etc, /usr/lib
 * and /sys, and starts the desktop's browser. A source that cannot be read gives a fallback value
 * instead of an error. ReadHost() gathers the facts taken once, while HostReachability() stands
 * apart so that it can be asked again as the network changes.
 */
#include "platform/device/HostDevice.h"

#include "platform/engine/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; StartBrowser() hands it on so that xdg-open
// inherits the environment.
extern char** environ;

namespace kiko::detail {
namespace {

// ---- Reading the host -----------------------------------------------------------------------

std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // A file that did not open leaves the line empty, which callers take as unknown.
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// PRETTY_NAME of os-release: a shell-style assignment, its value maybe quoted.
std::string PrettyName() {
    // The second file is tried when the first is missing or has no PRETTY_NAME line.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("PRETTY_NAME=")) continue;
            std::string value = line.substr(std::string_view("PRETTY_NAME=").size());
            // The size test keeps a lone quote, which is both front and back, from making size() -
            // 2 wrap around.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            std::string unescaped;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Drops the backslash and keeps what it escapes, so \" becomes a plain quote; a
                // backslash at the very end stays.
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
    // totalram counts units of mem_unit bytes. Widening comes first so the product cannot overflow
    // a 32-bit long: 4194304 units of 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024 * 1024));
}

// The first battery the kernel lists (BAT0, BAT1, ...), its capacity in percent.
float HostBatteryLevel() {
    std::error_code ec;
    std::vector<std::filesystem::path> batteries;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/power_supply", ec))
        if (entry.path().filename().string().starts_with("BAT")) batteries.push_back(entry.path());
    // Directory order is unspecified; sorting puts BAT0 before BAT1.
    std::sort(batteries.begin(), batteries.end());
    for (const auto& battery : batteries) {
        const std::string capacity = ReadFirstLine(battery / "capacity");
        // all_of is true for empty text, hence the separate test; std::stof would throw on either
        // empty or non-numeric text.
        const bool number = !capacity.empty() && std::all_of(capacity.begin(), capacity.end(), [](unsigned char c) {
            return std::isdigit(c) != 0;
        });
        if (!number) continue;
        // "87" gives 0.87, and a reading above 100 is held at 1.
        return std::clamp(std::stof(capacity) / 100.0f, 0.0f, 1.0f);
    }
    return -1;
}


}  // namespace

NetworkReachability HostReachability() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        const bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_LOOPBACK) == 0;
        // ifa_addr may be null, and entries of other families, such as link-layer ones, do not
        // count as an address.
        const bool addressed = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        reachable = up && addressed;
    }
    freeifaddrs(interfaces);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// A desktop program is served from no page.
std::string PageOrigin() { return {}; }

// Filled by position, so the order must match the fields of HostFacts.
HostFacts ReadHost() { return {HostOperatingSystem(), HostModel(), HostMemoryMegabytes(), HostBatteryLevel()}; }

// Starts xdg-open on `url` with an argument vector and reaps it on a thread of its own, so that
// no zombie is left and the frame does not wait for the browser.
void StartBrowser(const std::string& url) {
    // argv needs writable characters, hence the local copies.
    std::string program = "xdg-open", argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno.
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
        Log::Error("Could not open " + url + ": xdg-open: " + std::strerror(error));
        return;
    }
    // The pid is captured by value because this function may return before the thread runs.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace kiko::detail
