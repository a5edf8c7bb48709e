// The soak as a benchmark: the soak script (tests/soak/soak.kiko, 1,000 level starts and
// completions) played in this process, the internet probe answered on 127.0.0.1. Prints the
// resident memory before the plays and after 100 and 1,000 of them, and the time per play.
//
//   build/default/bench/soak_bench

#include "app/Driver.h"
#include "app/ProcessMemory.h"
#include "app/Session.h"

#include "app/LocalServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int kPlaysPerPass = 5;

// The resident KiB of each "memory: rss N KiB, ..." line of `out`.
std::vector<long> RssLines(const std::string& out) {
    std::vector<long> rss;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (long kib = 0; std::sscanf(line.c_str(), "memory: rss %ld KiB", &kib) == 1) rss.push_back(kib);
    return rss;
}

void BM_SoakPlays(benchmark::State& state) {
    const kiko::app::LocalServer server(204);  // the probe's website
    std::string overlay = (std::filesystem::temp_directory_path() / "kiko-soak-XXXXXX").string();
    if (!mkdtemp(overlay.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(overlay) / "Resources");
    std::ofstream(std::filesystem::path(overlay) / "Resources" / "WebsiteSettingsData.json")
        << R"({"websitesToPing": [")" << server.Url() << R"("]})";
    for (auto _ : state) {
        kiko::app::Options options;
        options.assets = KIKO_ASSETS_DIR;
        options.overlays = {overlay};
        options.fresh = true;
        options.quiet = true;
        options.seed = 1;
        kiko::app::Session session(options);
        std::ostringstream out;
        kiko::app::Driver driver(session.GetEngine(), session.FrameSeconds(), out);
        std::ifstream script(KIKO_SOAK_SCRIPT);
        const auto start = std::chrono::steady_clock::now();
        const kiko::app::DriverResult result = driver.Run(script);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        const std::vector<long> rss = RssLines(out.str());
        if (result.status != 0 || rss.size() < 201) {
            state.SkipWithError(result.status != 0 ? result.message.c_str() : "the soak script printed too few memory lines");
            break;
        }
        const int plays = static_cast<int>(rss.size() - 1) * kPlaysPerPass;
        state.counters["plays"] = plays;
        state.counters["rss_MiB_before"] = static_cast<double>(rss.front()) / 1024;
        state.counters["rss_MiB_at_100"] = static_cast<double>(rss[100 / kPlaysPerPass]) / 1024;
        state.counters["rss_MiB_at_1000"] = static_cast<double>(rss[1000 / kPlaysPerPass]) / 1024;
        state.counters["ms_per_play"] = elapsed.count() / plays;
    }
    std::filesystem::remove_all(overlay);
}
BENCHMARK(BM_SoakPlays)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
