#pragma once
// What `kiko story` and `kiko sim` share: the player's profile folder, the log sinks, the engine
// and the start of the game in the first scene of the build list.

#include "platform/engine/Engine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiko::app {

struct Options {
    std::string profile;                // empty: $XDG_DATA_HOME/kiko
    bool fresh = false;                 // a new temporary profile, removed at exit
    bool quiet = false;                 // no log on standard error
    std::vector<std::string> overlays;  // folders that shadow the shipped assets
    std::string assets;                 // the shipped assets folder
    std::string device;                 // a device profile overriding the host's values
    std::optional<std::uint64_t> seed;
    double frameRate = 60;
};

/// The data folders and device profile of `options`; throws std::runtime_error for a folder or
/// file that is not there.
[[nodiscard]] EngineConfig DataConfig(const Options& options);

class Session {
public:
    /// Prepares the profile and the log, starts the engine, checks the game's data and loads scene 0.
    /// Throws std::runtime_error (bad options, no profile) or DataError (bad game data).
    explicit Session(const Options& options);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    [[nodiscard]] Engine& GetEngine() { return *m_engine; }
    [[nodiscard]] double FrameSeconds() const { return m_frameSeconds; }
    [[nodiscard]] const std::filesystem::path& Profile() const { return m_profile; }

private:
    void Close();

    std::filesystem::path m_profile;
    bool m_removeProfile = false;
    double m_frameSeconds;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace kiko::app
