#include "app/Session.h"

#include "platform/engine/DataCheck.h"
#include "platform/engine/Random.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace kiko::app {
namespace {

std::filesystem::path DefaultProfile() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "kiko";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kiko";
    throw std::runtime_error("no profile folder: set --profile, XDG_DATA_HOME or HOME");
}

// Makes the folder (and missing parents) readable by its owner only.
void MakeProfileFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot create profile folder {}: {}", folder.string(), ec.message()));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
}

}  // namespace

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

    if (options.fresh) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kiko-profile-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary profile");
        m_profile = pattern;
        m_removeProfile = true;
    } else {
        m_profile = options.profile.empty() ? DefaultProfile() : std::filesystem::path(options.profile);
        MakeProfileFolder(m_profile);
    }
    config.prefsFile = m_profile / "prefs.db";
    config.profile = m_profile;

    Log::SetEcho(!options.quiet);
    Log::SetFile(m_profile / "kiko.log");
    Random::InitState(options.seed.value_or(0));
    try {
        m_engine = std::make_unique<Engine>(config);
        // Every scene, template and settings file once, so that bad data stops the start.
        (void)CheckGameData(*m_engine);
        m_engine->LoadSceneNow(0);
    } catch (...) {
        Close();
        throw;
    }
}

Session::~Session() { Close(); }

void Session::Close() {
    m_engine.reset();
    Log::SetFile({});
    if (m_removeProfile) {
        std::error_code ec;
        std::filesystem::remove_all(m_profile, ec);
    }
}

}  // namespace kiko::app
