// The kill sweep: kiko playing two level completions and two store ads (kill_sweep.kiko) is
// killed with SIGKILL after a chosen frame, 200 times at frames spread over its run, and from
// outside at random instants (inside a frame, a commit or the start-up too), and started again on
// the same profile each time (four chains on four profiles, side by side). After every kill the
// stored progress must read as a crash may leave it and never worse: coins never down (the script
// buys nothing), no level reward paid for a level the run did not play, the furthest level never
// back, the counted offer's ads one step at a time with its coins paid exactly on the wrap, and
// the store opening on the next start with the progress stored.

#include "GameProcess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <future>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

namespace kiko {
namespace {

constexpr int kKills = 200;
// Kills from outside at random instants of a run, per chain.
constexpr int kOutsideKills = 12;
// Chains of restarts run side by side, each on its own profile, the kills dealt out among them.
constexpr int kChains = 4;
// Frames a second: fewer than a phone's keep the 201 runs short; the game's clocks are the same.
constexpr int kFrameRate = 20;
constexpr int kLevelCount = 20;

// What the sweep watches in the preference file; absent keys read their defaults.
struct Progress {
    int coins = 0;
    int furthest = 0;   // "NumberOfLevelsPlayed"
    int level = 0;      // "Levels"
    int for150 = 3;     // "ADsFor500Coins": ads still to watch for the 150-coin offer
    int for500 = 5;     // "ADsFor1000Coins"
    int forRemove = 10; // "ADsForRemoveADs"
};

// Reads the progress from the profile's prefs.db as it was left, without writing to it.
std::optional<Progress> ReadProgress(const std::filesystem::path& file, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = fmt::format("cannot open {}: {}", file.string(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return std::nullopt;
    }
    std::string integrity;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &integrity, nullptr);
    Progress p;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", -1, &select, nullptr);
    const auto read = [&](const char* key, int& value) {
        sqlite3_reset(select);
        sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
    };
    read("Coins", p.coins);
    read("NumberOfLevelsPlayed", p.furthest);
    read("Levels", p.level);
    read("ADsFor500Coins", p.for150);
    read("ADsFor1000Coins", p.for500);
    read("ADsForRemoveADs", p.forRemove);
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (integrity != "ok") {
        why = "the preference file fails its integrity check: " + integrity;
        return std::nullopt;
    }
    return p;
}

// What may happen to the progress in one run of the script, however it ends: up to two levels
// won (10 coins each), at most one for each level the run began (`levelsBegun`), one ad for the
// 150-coin offer (its counter one step down; on the last step 150 coins and the counter full
// again), one 25-coin ad. Returns the faults, with `wrapped` set when the offer paid.
std::vector<std::string> Faults(const Progress& before, const Progress& after, int levelsBegun, bool& wrapped) {
    std::vector<std::string> faults;
    if (after.furthest < before.furthest || after.furthest >= kLevelCount)
        faults.push_back(fmt::format("the furthest level went from {} to {}", before.furthest, after.furthest));
    if (after.level < 0 || after.level >= kLevelCount) faults.push_back(fmt::format("the level is {}", after.level));
    if (after.for500 != before.for500 || after.forRemove != before.forRemove)
        faults.push_back("a counter of an offer that was not watched moved");
    wrapped = before.for150 == 1 && after.for150 == 3;
    if (after.for150 != before.for150 && after.for150 != before.for150 - 1 && !wrapped)
        faults.push_back(fmt::format("the 150-coin offer's counter went from {} to {}", before.for150, after.for150));
    const int paid = after.coins - before.coins - (wrapped ? 150 : 0);
    static constexpr int kLevelAndAdCoins[] = {0, 10, 20, 25, 35, 45};
    // The 25-coin ad and up to two level rewards make every allowed sum in one way only.
    const int levels = (paid % 25) / 10;
    if (std::ranges::find(kLevelAndAdCoins, paid) == std::end(kLevelAndAdCoins) || levels > levelsBegun)
        faults.push_back(fmt::format("the coins went from {} to {} (the 150-coin offer {}; {} levels begun)",
                                     before.coins, after.coins, wrapped ? "paid" : "did not pay", levelsBegun));
    return faults;
}

// The progress labels the store showed at the start of the run, or nothing when the run ended first.
std::optional<std::string> StoreLabels(const std::string& out) {
    std::string labels;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("text Store(Clone)/Offers/")) labels += line + '\n';
    if (labels.empty()) return std::nullopt;
    return labels;
}

std::string ExpectedLabels(const Progress& p) {
    return fmt::format("text Store(Clone)/Offers/Coin500/Progress = \"{}/3\"\n"
                       "text Store(Clone)/Offers/Coin1000/Progress = \"{}/5\"\n"
                       "text Store(Clone)/Offers/RemoveAds/Progress = \"{}/10\"\n",
                       3 - p.for150, 5 - p.for500, 10 - p.forRemove);
}

// The levels a run began: the script prints the coins before each level's goal.
int LevelsBegun(const std::string& out) {
    int n = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) n += line.starts_with("prefs Coins = ");
    return n;
}

// The frames a whole run took: its real time over the frame duration, from the first line of
// `print state` ("scene 1 MainMenu, frame N, time T, real R, ...").
int FramesRun(const std::string& out) {
    const std::size_t at = out.find(", real ");
    return at == std::string::npos ? 0 : static_cast<int>(std::lround(std::stod(out.substr(at + 7)) * kFrameRate));
}

// One chain of the sweep on a profile of its own: a whole run, the kills at every kChains-th of
// the sweep's frames from `chain` on, a whole run; every run checked against the one before.
struct Chain {
    std::vector<std::string> faults;
    int frames = 0;  // of a whole run
    int kills = 0;
    int lastKillFrame = 0;
    int storeOpened = 0;
    int wraps = 0;
    int outsideKills = 0;  // runs killed from outside before their end
    Progress end;
};

Chain PlayChain(int chain) {
    Chain result;
    const test::GameProcess game;
    const std::filesystem::path script = KIKO_SOAK_DIR "/kill_sweep.kiko";
    const std::filesystem::path prefs = game.Profile() / "prefs.db";
    // The phone levels unlocked; the rate prompt (second start) already behind.
    const test::Outcome setup = game.Sim(
        game.Script("setup.kiko", "prefs set NumberOfLevelsPlayed int 10\nprefs set DoShowRateUS int 3\n"));
    std::string why;
    std::optional<Progress> before = ReadProgress(prefs, why);
    if (setup.status != 0 || !before) {
        result.faults.push_back("the profile could not be set up: " + setup.err + why);
        return result;
    }
    // Runs the script (killed after `killFrame` unless 0, or from outside `killAfter` into the run
    // unless 0) and checks what it left against what it found; false when the run did not end as
    // it should.
    const auto play = [&](int killFrame, std::chrono::microseconds killAfter = {}) {
        std::vector<std::string> options{"--frame-rate", std::to_string(kFrameRate)};
        if (killFrame) options.insert(options.end(), {"--kill-after-frame", std::to_string(killFrame)});
        const test::Outcome outcome = game.Sim(script, options, {}, [&](pid_t pid) {
            if (killAfter.count() == 0) return;
            std::this_thread::sleep_for(killAfter);
            kill(pid, SIGKILL);  // the run may have ended already: then this reaches nothing
        });
        const std::string when = killFrame ? fmt::format("after the kill at frame {}", killFrame)
                                 : killAfter.count() ? fmt::format("after the kill {} µs in", killAfter.count())
                                                     : "after a whole run";
        const bool killedOutside = killAfter.count() != 0 && outcome.status == 128 + SIGKILL;
        result.outsideKills += killedOutside;
        if (outcome.status != (killFrame || killedOutside ? 128 + SIGKILL : 0)) {
            result.faults.push_back(fmt::format("{}: the run ended with status {}:\n{}", when, outcome.status, outcome.err));
            return false;
        }
        if (!killFrame) result.frames = FramesRun(outcome.out);
        if (const std::optional<std::string> labels = StoreLabels(outcome.out)) {
            ++result.storeOpened;
            if (*labels != ExpectedLabels(*before))
                result.faults.push_back(fmt::format("{}: the store showed\n{}instead of\n{}", when, *labels,
                                                    ExpectedLabels(*before)));
        }
        const std::optional<Progress> after = ReadProgress(prefs, why);
        if (!after) {
            result.faults.push_back(when + ": " + why);
            return false;
        }
        bool wrapped = false;
        for (const std::string& fault : Faults(*before, *after, LevelsBegun(outcome.out), wrapped))
            result.faults.push_back(when + ": " + fault);
        result.wraps += wrapped;
        before = after;
        return result.faults.empty();
    };
    // A whole run first: its length spreads the kills over it.
    const auto started = std::chrono::steady_clock::now();
    if (!play(0)) return result;
    const auto wholeRun =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    if (result.frames <= kKills + 1) {
        result.faults.push_back(fmt::format("a whole run took only {} frames", result.frames));
        return result;
    }
    const int frames = result.frames;
    for (int k = chain + 1; k <= kKills; k += kChains) {
        result.lastKillFrame = k * frames / (kKills + 1);
        ++result.kills;
        if (!play(result.lastKillFrame)) return result;
    }
    // From outside, at instants drawn over a whole run's wall time (seeded per chain).
    std::mt19937 random(static_cast<unsigned>(chain) + 1);
    std::uniform_int_distribution<long> instant(1, std::max<long>(2, wholeRun.count()));
    for (int k = 0; k < kOutsideKills; ++k)
        if (!play(0, std::chrono::microseconds(instant(random)))) return result;
    play(0);
    result.end = *before;
    return result;
}

TEST(KillSweep, ProgressSurvivesSigkillAtAnyFrame) {
    // The chains run side by side; each is a sequence of restarts on its own profile.
    std::vector<std::future<Chain>> running;
    for (int c = 0; c < kChains; ++c) running.push_back(std::async(std::launch::async, PlayChain, c));
    int kills = 0, storeOpened = 0, wraps = 0, frames = 0, lastKill = 0, outside = 0;
    for (int c = 0; c < kChains; ++c) {
        const Chain chain = running[c].get();
        for (const std::string& fault : chain.faults) ADD_FAILURE() << "chain " << c << ": " << fault;
        if (!chain.faults.empty()) continue;
        EXPECT_EQ(chain.end.furthest, 12) << "chain " << c;
        EXPECT_GT(chain.wraps, 0) << "chain " << c << ": the 150-coin offer never paid";
        kills += chain.kills;
        outside += chain.outsideKills;
        storeOpened += chain.storeOpened;
        wraps += chain.wraps;
        frames = std::max(frames, chain.frames);
        lastKill = std::max(lastKill, chain.lastKillFrame);
    }
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(outside, 0) << "no kill from outside came before a run's end";
    std::cout << fmt::format(
        "kill sweep: {} kills (SIGKILL) after frames 1..{} of a {}-frame run and {} from outside at random instants "
        "(of {} tried), in {} chains of restarts on a profile each; checked after every run: the preference file "
        "intact, coins never down without a purchase and no level paid that the run did not begin, the furthest "
        "level never back, the counted offers one ad at a time with 150 coins exactly at each of {} wraps; the "
        "store opened showing the stored progress on {} starts\n",
        kills, lastKill, frames, outside, kChains * kOutsideKills, kChains, wraps, storeOpened);
}

}  // namespace
}  // namespace kiko
