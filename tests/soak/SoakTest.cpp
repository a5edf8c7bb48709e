// The soak: the soak script's passes in one process, fewer than the 1,000 plays of the soak
// itself, with the invariants that must hold however long it runs: memory flat after the first
// passes, the log capture bounded, the preference file of one size, no error line.

#include "GameProcess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace kiko {
namespace {

struct Sample {
    long rssKiB = 0;
    long logLines = 0;
    long events = 0;
    long prefsBytes = 0;
    long walBytes = 0;
};

// The lines of `print memory` in `out`.
std::vector<Sample> MemoryLines(const std::string& out) {
    std::vector<Sample> samples;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        Sample s;
        if (std::sscanf(line.c_str(),
                        "memory: rss %ld KiB, log capture %ld lines, analytics capture %ld events, prefs.db %ld bytes "
                        "and its log %ld bytes",
                        &s.rssKiB, &s.logLines, &s.events, &s.prefsBytes, &s.walBytes) == 5)
            samples.push_back(s);
    }
    return samples;
}

TEST(Soak, MemoryLogCaptureAndPreferenceFileStayFlat) {
    constexpr int kPasses = 60;  // five plays each
    // Passes before the figures settle: first loads, pools and caches, and SQLite's first fold of
    // its log into prefs.db (a few hundred commits in), after which the file keeps its size.
    constexpr int kWarmUp = 30;
    // Growth past the warm-up that allocator noise cannot explain: a leaked level or menu a
    // play is more than this over the passes.
    constexpr long kRssSlackKiB = 4096;

    const test::GameProcess game;
    std::string text = test::ReadFile(KIKO_SOAK_DIR "/soak.kiko");
    const std::size_t at = text.find("\nrepeat 200\n");
    ASSERT_NE(at, std::string::npos) << "soak.kiko has no \"repeat 200\" line";
    text.replace(at, 12, fmt::format("\nrepeat {}\n", kPasses));
    // Under AddressSanitizer, freed memory waits in a quarantine (256 MiB by default) that would
    // read as growth; a small one keeps the checks and the figure meaningful.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const test::Outcome outcome = game.Sim(game.Script("soak.kiko", text), {},
                                           {fmt::format("ASAN_OPTIONS={}:quarantine_size_mb=16", asan ? asan : "")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    const std::vector<Sample> samples = MemoryLines(outcome.out);
    ASSERT_EQ(samples.size(), kPasses + 1U) << outcome.out;
    const Sample& warm = samples[kWarmUp];
    for (std::size_t i = kWarmUp + 1; i < samples.size(); ++i) {
        EXPECT_LE(samples[i].rssKiB, warm.rssKiB + kRssSlackKiB) << "after pass " << i;
        EXPECT_EQ(samples[i].prefsBytes, warm.prefsBytes) << "after pass " << i;
    }
    for (const Sample& s : samples) {
        EXPECT_LE(s.logLines, 4096);
        EXPECT_LE(s.events, 4096);
        // SQLite folds its log back into the file at 1,000 pages (4 MiB) and reuses it.
        EXPECT_LE(s.walBytes, 5L << 20);
    }

    std::istringstream log(test::ReadFile(game.Profile() / "kiko.log"));
    int errors = 0;
    for (std::string line; std::getline(log, line);)
        if (line.starts_with('[') && line.find("] error ") != std::string::npos && ++errors <= 3)
            ADD_FAILURE() << "error line: " << line;
    EXPECT_EQ(errors, 0);
    std::cout << fmt::format("soak: {} plays; rss {} KiB after {} passes, {} KiB at the end; log capture {} lines; "
                             "prefs.db {} bytes throughout; {} error lines\n",
                             kPasses * 5, warm.rssKiB, kWarmUp, samples.back().rssKiB, samples.back().logLines,
                             warm.prefsBytes, errors);
}

}  // namespace
}  // namespace kiko
