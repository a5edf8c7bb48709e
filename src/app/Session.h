#pragma once
// What `kiko story`, `kiko sim` and `kiko play` share: the player's profile folder (held by one
// process at a time), the log sinks, the engine and the start of the game in the first scene of
// the build list; and what the program's exit status says about the profile: 4 when progress
// could not be saved.

#include "platform/engine/Engine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiko::app {

class LocalServer;

/// Where the internet probe's requests go (--network).
enum class NetworkMode {
    Host,     // the website list, over the host's network
    Local,    // a server of the program's own on 127.0.0.1 answers, so the ads load without internet
    Offline,  // nothing answers, and the ad network has no connection
};

struct Options {
    std::string profile;                // empty: $XDG_DATA_HOME/kiko
    bool fresh = false;                 // a new temporary profile, removed at exit
    bool quiet = false;                 // no log on standard error
    std::vector<std::string> overlays;  // folders that shadow the shipped assets
    std::string assets;                 // the shipped assets folder
    std::string device;                 // a device profile overriding the host's values
    std::optional<std::uint64_t> seed;
    double frameRate = 60;
    NetworkMode network = NetworkMode::Host;
};

/// The data folders and device profile of `options`; throws std::runtime_error for a folder or
/// file that is not there.
[[nodiscard]] EngineConfig DataConfig(const Options& options);

/// Exit status of a run whose progress could not be saved.
constexpr int kProgressNotSaved = 4;

/// The status the program exits with, given the command's own: kProgressNotSaved in place of 0
/// when a session of this process ended with changes it could not save (it said why on standard
/// error as it closed).
[[nodiscard]] int ExitStatus(int status);

class Session {
public:
    /// Prepares the profile (locked against other processes unless fresh), the log and the
    /// network (the probe's answer, and the ad network's connection, which follows each answer
    /// of the probe), starts the engine, checks the game's data and loads scene 0; says on standard error, even when the log
    /// is quiet, when progress will not be saved. Throws std::runtime_error (bad options, no
    /// profile, the profile in use) or DataError (bad game data).
    explicit Session(const Options& options);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    [[nodiscard]] Engine& GetEngine() { return *m_engine; }
    [[nodiscard]] double FrameSeconds() const { return m_frameSeconds; }
    [[nodiscard]] const std::filesystem::path& Profile() const { return m_profile; }

private:
    void Close();
    /// An overlay folder whose probe settings point the probe where `mode` says; empty for Host.
    void PrepareNetwork(NetworkMode mode, EngineConfig& config);

    std::filesystem::path m_profile;
    bool m_removeProfile = false;
    std::unique_ptr<LocalServer> m_probeServer;
    std::filesystem::path m_networkOverlay;  // removed at close
    std::uint64_t m_probeToken = 0;  // the subscription to the probe's answers
    int m_lock = -1;  // the descriptor holding the profile's lock, or -1
    double m_frameSeconds;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace kiko::app
