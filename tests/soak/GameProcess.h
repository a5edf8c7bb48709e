#pragma once
// The kiko program on a profile of its own, its internet probe answered by a server on
// 127.0.0.1, run again and again as the soak and the kill sweep run it.

#include "KikoProcess.h"
#include "app/LocalServer.h"
#include "TestEngine.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kiko::test {

class GameProcess {
public:
    GameProcess() : m_server(204) {
        m_overlay.Write("Resources/WebsiteSettingsData.json", R"({"websitesToPing": [")" + m_server.Url() + R"("]})");
    }

    /// Runs `kiko sim` on the profile with `script` and the `extra` options, the log off standard
    /// error and the seed fixed; `env` and `whileRunning` as RunKiko takes them.
    [[nodiscard]] Outcome Sim(const std::filesystem::path& script, const std::vector<std::string>& extra = {},
                              const std::vector<std::string>& env = {},
                              const std::function<void(pid_t)>& whileRunning = {}) const {
        std::vector<std::string> args{"sim",     "--quiet", "--seed", "1", "--profile", m_profile.Path().string(),
                                      "--overlay", m_overlay.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(script.string());
        return RunKiko(KIKO_BIN, args, m_runs.Path(), env, whileRunning);
    }
    /// Writes a script of `text` beside the runs' output and returns its path.
    [[nodiscard]] std::filesystem::path Script(const std::string& name, const std::string& text) const {
        return m_runs.Write(name, text);
    }
    [[nodiscard]] const std::filesystem::path& Profile() const { return m_profile.Path(); }

private:
    app::LocalServer m_server;
    TempDir m_overlay;
    TempDir m_profile;
    TempDir m_runs;
};

/// The whole text of `file`.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

}  // namespace kiko::test
