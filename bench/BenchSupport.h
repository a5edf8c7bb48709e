#pragma once
// What the benchmark files share: a temporary data folder for an engine, and the timed loop of a
// scene's steady frames with their allocations counted.

#include "CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace kiko::bench {

/// A fresh folder under the system's temp dir, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kiko-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    /// Writes `text` to `relative` (folders made as needed).
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        const auto file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_path;
};

/// Times `scene.Frame()` once an iteration, counting its heap allocations into the counter
/// "allocs_per_frame"; skips the benchmark with `scene.Problem()` when the scene is not as
/// intended. Returns the allocations counted.
template <class Scene>
std::uint64_t CountedFrames(benchmark::State& state, Scene& scene) {
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return 0;
    }
    AllocationTally tally;
    for (auto _ : state) {
        const CountAllocations counting(tally);
        scene.Frame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(tally.count) / static_cast<double>(state.iterations());
    return tally.count;
}

}  // namespace kiko::bench
