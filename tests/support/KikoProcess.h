#pragma once
// Runs the kiko program as its users do, for the tests that watch it from outside.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kiko::test {

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended the process
    std::string out;
    std::string err;
};

/// Runs `binary` with `args`, standard input empty and its output in the files "stdout" and
/// "stderr" of `dir`, and waits for it. `env` entries ("NAME=VALUE") replace or add to the
/// environment. With a `whileRunning`, the call gets the process id once the program has started.
Outcome RunKiko(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& dir,
                const std::vector<std::string>& env = {}, const std::function<void(pid_t)>& whileRunning = {});

}  // namespace kiko::test
