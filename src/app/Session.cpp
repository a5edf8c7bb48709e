#include "app/Session.h"

#include "ads/ConnectionManager.h"
#include "app/LocalServer.h"
#include "platform/device/Device.h"
#include "platform/engine/BrowserStorage.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/sdk/ads/MobileAds.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace kiko::app {
namespace {

// A variable set to an empty string counts as unset. XDG_DATA_HOME=/data gives /data/kiko;
// otherwise HOME=/home/u gives /home/u/.local/share/kiko.
std::filesystem::path DefaultProfile() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "kiko";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kiko";
    throw std::runtime_error("no profile folder: set --profile, XDG_DATA_HOME or HOME");
}

// A new folder named `prefix`-XXXXXX in the temporary folder.
std::filesystem::path MakeTemporaryFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error(fmt::format("cannot create a temporary {} folder", prefix));
    return pattern;
}

// A session of this process ended with changes it could not save.
bool g_progressLost = false;

// Makes the folder (and missing parents) readable by its owner only; true when it was there
// already and others may read it.
bool MakeProfileFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        const fs::perms others = fs::perms::group_all | fs::perms::others_all;
        return (fs::status(folder, ec).permissions() & others) != fs::perms::none;
    }
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot create profile folder {}: {}", folder.string(), ec.message()));
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return false;
}

// Takes the profile's lock (an advisory lock on a file in it, released by the system when the
// process ends however it ends) and returns its descriptor; throws when another process holds
// it. A folder where the lock file cannot be written gets no lock: nothing can be saved there.
int LockProfile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "kiko.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) == 0) return fd;
    const int error = errno;
    struct flock holder {};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    const bool known = fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
    ::close(fd);
    if (error != EACCES && error != EAGAIN) return -1;  // a file system without locks
    throw std::runtime_error(known ? fmt::format("the profile {} is in use by process {}", folder.string(), holder.l_pid)
                                   : fmt::format("the profile {} is in use by another process", folder.string()));
}

}  // namespace

int ExitStatus(int status) { return status == 0 && g_progressLost ? kProgressNotSaved : status; }

EngineConfig DataConfig(const Options& options) {
    EngineConfig config;
    config.assets = options.assets;
    if (!std::filesystem::is_directory(config.assets))
        throw std::runtime_error(fmt::format("no assets folder at {}", config.assets.string()));
    for (const std::string& overlay : options.overlays) {
        if (!std::filesystem::is_directory(overlay))
            throw std::runtime_error(fmt::format("--overlay {}: no such folder", overlay));
        config.overlays.emplace_back(overlay);
    }
    if (!options.device.empty()) {
        if (!std::filesystem::is_regular_file(options.device))
            throw std::runtime_error(fmt::format("--device {}: no such file", options.device));
        config.deviceProfile = options.device;
    }
    return config;
}

Session::Session(const Options& options) : m_frameSeconds(0) {
    if (!(options.frameRate >= 1 && options.frameRate <= 1000))
        throw std::runtime_error(fmt::format("--frame-rate must be between 1 and 1000 Hz, not {}", options.frameRate));
    m_frameSeconds = 1.0 / options.frameRate;
    EngineConfig config = DataConfig(options);

    // What kiko creates in the profile (and screenshots) is its owner's alone, whatever the umask.
    umask(077);
    // A write past the file size limit fails as a full disk does, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    bool exposed = false;
    if (options.fresh) {
        m_profile = MakeTemporaryFolder("kiko-profile");
        m_removeProfile = true;
    } else {
        m_profile = options.profile.empty() ? DefaultProfile() : std::filesystem::path(options.profile);
#if defined(__EMSCRIPTEN__)
        // A page keeps the profile in the browser's storage, loaded before anything reads it.
        browser::KeepProfile(m_profile);
#endif
        exposed = MakeProfileFolder(m_profile);
        m_lock = LockProfile(m_profile);
    }
    config.prefsFile = m_profile / "prefs.db";
    config.profile = m_profile;

    Log::SetEcho(!options.quiet);
    Log::SetFile(m_profile / "kiko.log");
    if (exposed)
        Log::Warning(fmt::format("The profile folder {} can be read by other users (chmod 700 keeps it private)",
                                 m_profile.string()));
    Random::InitState(options.seed.value_or(0));
    try {
        PrepareNetwork(options.network, config);
        m_engine = std::make_unique<Engine>(config);
        // The ad servers are reachable when the probe finds the internet (none offline).
        if (ads::AdNetworkControls* network = ads::MobileAds::TestControls())
            network->SetConnected(options.network != NetworkMode::Offline);
        m_probeToken = QuonInternetAvailability::ConnectionManager::answered.Subscribe(
            [](QuonInternetAvailability::ConnectionResult result) {
                if (ads::AdNetworkControls* network = ads::MobileAds::TestControls())
                    network->SetConnected(result == QuonInternetAvailability::ConnectionResult::Working);
            });
        if (const std::optional<std::string> problem = m_engine->Prefs()->SaveProblem())
            std::cerr << "kiko: progress will not be saved: " << *problem << '\n';
        m_engine->OnPrefsClosing([](const PrefsStore& prefs) {
            if (!prefs.HasPendingWrites()) return;
            g_progressLost = true;
            std::cerr << "kiko: progress not saved: " << prefs.SaveProblem().value_or("the preference file cannot be written")
                      << '\n';
        });
        // Every scene, template and settings file once, so that bad data stops the start.
        (void)CheckGameData(*m_engine);
        m_engine->LoadSceneNow(0);
    } catch (...) {
        Close();
        throw;
    }
}

void Session::PrepareNetwork(NetworkMode mode, EngineConfig& config) {
    // A page reaches its own server alone, and that server answers as ours does (--network local):
    // the probe and the remote configuration go there unless the page plays offline.
    const std::string origin = Application::pageOrigin();
    if (mode == NetworkMode::Host && origin.empty()) return;
    std::string url;
    std::string remoteConfig;
    if (mode == NetworkMode::Offline) {
        url = ClosedPortUrl();
    } else if (!origin.empty()) {
        url = origin + KIKO_PROBE_PATH;
        remoteConfig = origin + KIKO_REMOTE_CONFIG_PATH;
    } else {
        m_probeServer = std::make_unique<LocalServer>(KIKO_PROBE_STATUS);
        url = m_probeServer->Url();
    }
    m_networkOverlay = MakeTemporaryFolder("kiko-network");
    const auto write = [this](const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((m_networkOverlay / relative).parent_path());
        std::ofstream file(m_networkOverlay / relative);
        file << text << '\n';
        if (!file.flush())
            throw std::runtime_error("cannot write the network's settings in " + m_networkOverlay.string());
    };
    write("Resources/WebsiteSettingsData.json", R"({"websitesToPing": [")" + url + R"("]})");
    if (!remoteConfig.empty()) {
        // The shipped (or overlaid) record with the document's address set.
        const std::filesystem::path record = std::filesystem::path("RemoteConfig") / "Settings.json";
        std::vector<std::filesystem::path> folders = config.overlays;
        folders.push_back(config.assets);
        const auto folder = std::find_if(folders.begin(), folders.end(),
                                         [&](const auto& f) { return std::filesystem::is_regular_file(f / record); });
        Json settings = Json::object();
        if (folder != folders.end()) settings = Json::parse(std::ifstream(*folder / record), nullptr, false);
        // A record that does not read is left to the data check, which says what is wrong with it.
        if (settings.is_object()) {
            settings["url"] = remoteConfig;
            write(record, settings.dump());
        }
    }
    // Ahead of the other overlays: --network says where the probe goes.
    config.overlays.insert(config.overlays.begin(), m_networkOverlay);
}

Session::~Session() { Close(); }

void Session::Close() {
    if (m_probeToken != 0) QuonInternetAvailability::ConnectionManager::answered.Unsubscribe(m_probeToken);
    m_probeToken = 0;
    m_engine.reset();
    m_probeServer.reset();
    Log::SetFile({});
#if defined(__EMSCRIPTEN__)
    // The last commit and the log's end are in the browser's storage before the page says it ended.
    if (const std::optional<std::string> why = browser::FlushProfile()) {
        g_progressLost = true;
        std::cerr << "kiko: progress not saved in the browser's storage: " << *why << '\n';
    }
#endif
    if (m_lock >= 0) ::close(m_lock);
    m_lock = -1;
    std::error_code ec;
    if (m_removeProfile) std::filesystem::remove_all(m_profile, ec);
    if (!m_networkOverlay.empty()) std::filesystem::remove_all(m_networkOverlay, ec);
    m_networkOverlay.clear();
}

}  // namespace kiko::app
