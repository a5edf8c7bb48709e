// The soak: the soak script's passes in one process, fewer than the 1,000 plays of the soak
// itself, with the invariants that must hold however long it runs: memory flat after the first
// passes, the log capture bounded, the preference file of one size, the log and analytics files
// growing by the same amount a pass (and never past their rotation), every pass paying the same
// coins and the progress kept, no error line.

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
    long logBytes = 0;
    long analyticsBytes = 0;
};

// The lines of `print memory` in `out`.
std::vector<Sample> MemoryLines(const std::string& out) {
    std::vector<Sample> samples;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        Sample s;
        if (std::sscanf(line.c_str(),
                        "memory: rss %ld KiB, log capture %ld lines, analytics capture %ld events, prefs.db %ld bytes "
                        "and its log %ld bytes, kiko.log %ld bytes, analytics.jsonl %ld bytes",
                        &s.rssKiB, &s.logLines, &s.events, &s.prefsBytes, &s.walBytes, &s.logBytes,
                        &s.analyticsBytes) == 7)
            samples.push_back(s);
    }
    return samples;
}

// The values of `print prefs KEY` in `out`, in order.
std::vector<long> PrefValues(const std::string& out, const std::string& key) {
    std::vector<long> values;
    std::istringstream in(out);
    const std::string prefix = "prefs " + key + " = ";
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) values.push_back(std::stol(line.substr(prefix.size())));
    return values;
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
    // Each pass writes about as much as the warm pass: a line or event repeated more often each
    // pass would show as growth (a rotation shows as a drop, and is skipped).
    constexpr long kRotatedPair = 2L * (8L << 20);
    for (std::size_t i = kWarmUp + 1; i < samples.size(); ++i) {
        const long logGrowth = samples[i].logBytes - samples[i - 1].logBytes;
        const long eventGrowth = samples[i].analyticsBytes - samples[i - 1].analyticsBytes;
        const long warmLog = samples[kWarmUp].logBytes - samples[kWarmUp - 1].logBytes;
        const long warmEvents = samples[kWarmUp].analyticsBytes - samples[kWarmUp - 1].analyticsBytes;
        if (logGrowth > 0) {
            EXPECT_LE(logGrowth, warmLog + warmLog / 10 + 4096) << "kiko.log, pass " << i;
        }
        if (eventGrowth > 0) {
            EXPECT_LE(eventGrowth, warmEvents + warmEvents / 10 + 4096) << "analytics, pass " << i;
        }
    }
    // Every pass pays the same coins and keeps the furthest level where the first pass left it.
    const std::vector<long> coins = PrefValues(outcome.out, "Coins");
    const std::vector<long> furthest = PrefValues(outcome.out, "NumberOfLevelsPlayed");
    ASSERT_EQ(coins.size(), static_cast<std::size_t>(kPasses));
    ASSERT_EQ(furthest.size(), static_cast<std::size_t>(kPasses));
    EXPECT_GT(coins[1] - coins[0], 0);
    for (std::size_t i = 1; i < coins.size(); ++i) {
        EXPECT_EQ(coins[i] - coins[i - 1], coins[1] - coins[0]) << "pass " << i;
        EXPECT_EQ(furthest[i], furthest[0]) << "pass " << i;
    }
    EXPECT_GE(furthest[0], 18);
    for (const Sample& s : samples) {
        EXPECT_LE(s.logBytes, kRotatedPair);
        EXPECT_LE(s.analyticsBytes, kRotatedPair);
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
                             "prefs.db {} bytes throughout; kiko.log {} and analytics.jsonl {} bytes at the end; {} "
                             "coins a pass; {} error lines\n",
                             kPasses * 5, warm.rssKiB, kWarmUp, samples.back().rssKiB, samples.back().logLines,
                             warm.prefsBytes, samples.back().logBytes, samples.back().analyticsBytes,
                             coins.size() > 1 ? coins[1] - coins[0] : 0, errors);
}

}  // namespace
}  // namespace kiko
