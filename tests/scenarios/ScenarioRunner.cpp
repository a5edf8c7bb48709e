// Runs one scenario script through `kiko sim` with the internet probe pointed at a server of our
// own on 127.0.0.1, so that no scenario reaches outside the machine. Header comments of the
// script choose the setting:
//   # probe: working          the probe's address answers 204
//   # probe: closed           nothing listens at the probe's address (also without the line)
//   # device: Devices/X.json  the device profile, relative to the assets folder
//   # restart: FILE           after the script passes, the program starts again on the same
//                             profile and runs FILE (relative to the script's folder)
// A script with a "# probe:" line depends on the local server: `kiko sim` refuses it when the
// probe's addresses are not local.
//
//   kiko_scenario KIKO ASSETS SCRIPT [OVERLAY]

#include "app/LocalServer.h"
#include "TestEngine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::cerr << "usage: kiko_scenario KIKO ASSETS SCRIPT [OVERLAY]\n";
        return 2;
    }
    const std::string kiko = argv[1], assets = argv[2], script = argv[3];
    bool working = false;
    std::string device, restart;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line) && line.starts_with("#");) {
        if (line.starts_with("# probe: ")) {
            const std::string setting = line.substr(9);
            if (setting != "working" && setting != "closed") {
                std::cerr << "kiko_scenario: " << script << ": expected \"# probe: working\" or \"# probe: closed\"\n";
                return 2;
            }
            working = setting == "working";
        }
        if (line.starts_with("# device: ")) device = assets + "/" + line.substr(10);
        if (line.starts_with("# restart: "))
            restart = (std::filesystem::path(script).parent_path() / line.substr(11)).string();
    }

    std::optional<kiko::app::LocalServer> server;
    if (working) server.emplace(204);
    const std::string url = server ? server->Url() : kiko::app::ClosedPortUrl();
    const kiko::test::TempDir probe;
    probe.Write("Resources/WebsiteSettingsData.json", R"({"websitesToPing": [")" + url + R"("]})");

    // A script with a restart runs on a profile of its own that both runs share.
    const kiko::test::TempDir profile;
    const auto run = [&](const std::string& file) {
        std::vector<std::string> args{kiko, "sim", "--seed", "1", "--overlay", probe.Path().string()};
        if (restart.empty()) args.emplace_back("--fresh");
        else args.insert(args.end(), {"--profile", profile.Path().string()});
        if (argc == 5) args.insert(args.end(), {"--overlay", argv[4]});
        if (!device.empty()) args.insert(args.end(), {"--device", device});
        args.push_back(file);
        std::vector<char*> cargs;
        for (std::string& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);

        pid_t pid = 0;
        if (posix_spawn(&pid, kiko.c_str(), nullptr, nullptr, cargs.data(), environ) != 0) {
            std::cerr << "kiko_scenario: cannot run " << kiko << '\n';
            return 2;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    };
    const int status = run(script);
    if (status != 0 || restart.empty()) return status;
    return run(restart);
}
