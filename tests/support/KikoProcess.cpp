/*
 * Starts a program as a child process, waits for it and returns its exit status with all it wrote.
 * Output goes to files and not through pipes, so the child cannot block on a full pipe while the
 * parent waits, and the files are read only after it has ended.
 */
#include "KikoProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

extern char** environ;

namespace kiko::test {

Outcome RunKiko(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& dir,
                const std::vector<std::string>& env, const std::function<void(pid_t)>& whileRunning) {
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // These pointers reach into the strings of argv, so argv must not change from here until the
    // spawn.
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    // The name keeps its equals sign, so setting A=1 replaces an inherited A=2 but leaves AB=2
    // alone.
    const auto name = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::ranges::none_of(env, [&](const std::string& set) { return name(set) == name(*e); }))
            environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> cenv;
    for (std::string& e : environment) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    // If the program could not be started, the status stays -1 and no output is read.
    if (spawned != 0) return outcome;
    // The child has not been waited for yet, so its id stays valid here even if it has already
    // exited.
    if (whileRunning) whileRunning(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by signal 9, for example, gives 128 + 9 = 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto read = [](const std::string& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    };
    outcome.out = read(out);
    outcome.err = read(err);
    return outcome;
}

}  // namespace kiko::test
