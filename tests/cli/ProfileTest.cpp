// The player's profile from outside: one process at a time, progress read from a profile that
// cannot be written and the loss said at exit (status 4), the files kept private.

#include "KikoProcess.h"
#include "TestEngine.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kiko {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using test::Outcome;

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class Profile : public ::testing::Test {
protected:
    Profile() { fs::create_directories(profile); }

    // kiko sim on the profile with a script of `text`, through `wrapper` (a command and its
    // arguments that exec kiko's command line after them) when given.
    Outcome Sim(const std::string& text, const std::vector<std::string>& wrapper = {},
                const std::function<void(pid_t)>& whileRunning = {}) const {
        const fs::path script = dir.Write("s.kiko", text);
        std::vector<std::string> args(wrapper.begin() + (wrapper.empty() ? 0 : 1), wrapper.end());
        if (!wrapper.empty()) args.emplace_back(KIKO_BIN);
        args.insert(args.end(), {"sim", "--quiet", "--profile", profile.string(), script.string()});
        return test::RunKiko(wrapper.empty() ? KIKO_BIN : wrapper.front(), args, dir.Path(), {}, whileRunning);
    }
    // The coins and level of the player, stored by a run.
    void StoreProgress() const {
        const Outcome setup = Sim("prefs set Coins int 123\nprefs set Levels int 5\n");
        ASSERT_EQ(setup.status, 0) << setup.err;
    }

    test::TempDir dir;
    const fs::path profile = dir.Path() / "profile";
};

TEST_F(Profile, IsUsedByOneProcessAtATimeAndALockDiesWithItsProcess) {
    const test::TempDir runs;
    const fs::path log = profile / "kiko.log";
    Outcome second;
    const Outcome first = Sim("run 100000\n", {}, [&](pid_t pid) {
        for (int i = 0; i < 2000 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const char* command : {"sim", "story"}) {
            const fs::path script = runs.Write("t.kiko", "prefs set Coins int 1\n");
            std::vector<std::string> args{command, "--profile", profile.string()};
            if (std::string(command) == "sim") args.insert(args.end(), {"--quiet", script.string()});
            else args.insert(args.end(), {"--seconds", "0"});
            second = test::RunKiko(KIKO_BIN, args, runs.Path());
            EXPECT_EQ(second.status, 1) << command << ": " << second.err;
            EXPECT_EQ(second.err, "kiko: the profile " + profile.string() + " is in use by process " +
                                      std::to_string(pid) + "\n");
        }
        kill(pid, SIGKILL);  // as a crash: the lock goes with the process
    });
    EXPECT_EQ(first.status, 128 + SIGKILL);
    const Outcome after = Sim("prefs set Coins int 2\nexpect prefs Coins 2\n");
    EXPECT_EQ(after.status, 0) << after.err;
}

// Runs kiko's command line in a mount namespace where the profile is mounted read-only: as the
// superuser (who writes through any permission) that is the only way to make it so.
std::vector<std::string> ReadOnlyMount(const fs::path& folder) {
    return {"/usr/bin/unshare", "-rm", "sh", "-c",
            "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"", folder.string()};
}

TEST_F(Profile, ThatCannotBeWrittenIsPlayedFromWhatItHoldsAndTheLossSaidWithStatus4) {
    StoreProgress();
    const std::string script = "expect prefs Coins 123\nexpect prefs Levels 5\nprefs set Coins int 124\nframes 2\n";
    struct Case {
        const char* name;
        std::vector<std::string> wrapper;
    };
    // A read-only folder; a disk as good as full: a file size limit of 1 KiB, below what the
    // profile's files hold and above the few lines of standard error, where the program must not
    // die of SIGXFSZ.
    std::vector<Case> cases{{"file size limit", {"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\""}}};
    if (geteuid() == 0) {
        const Outcome probe = test::RunKiko("/usr/bin/unshare", {"-rm", "true"}, dir.Path());
        if (probe.status == 0) cases.push_back({"read-only mount", ReadOnlyMount(profile)});
    } else {
        cases.push_back({"read-only folder", {}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wrapper.empty()) fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_exec);
        const Outcome outcome = Sim(script, c.wrapper);
        if (c.wrapper.empty()) fs::permissions(profile, fs::perms::owner_all);
        EXPECT_EQ(outcome.status, 4) << outcome.err;
        EXPECT_EQ(Occurrences(outcome.err, "kiko: progress will not be saved: "), 1u) << outcome.err;
        EXPECT_EQ(Occurrences(outcome.err, "kiko: progress not saved: "), 1u) << outcome.err;
        EXPECT_THAT(outcome.err, Not(HasSubstr("Failed flush")));
        EXPECT_LE(Occurrences(outcome.err, "\n"), 2u) << outcome.err;
    }
    // Nothing of those runs reached the file, and the next run saves again.
    const Outcome after = Sim("expect prefs Coins 123\nprefs set Coins int 125\n");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.err, "");
}

TEST_F(Profile, FilesAreTheOwnersAloneWhateverTheUmaskAndAnExposedFolderIsWarnedOf) {
    fs::permissions(profile, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const Outcome outcome = Sim("prefs set Coins int 3\nexpect log can be read by other users\n",
                                {"/bin/sh", "-c", "umask 000 && exec \"$0\" \"$@\""});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const char* name : {"prefs.db", "kiko.log", "kiko.lock"}) EXPECT_TRUE(fs::exists(profile / name)) << name;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(profile)) {
        struct stat info {};
        ASSERT_EQ(lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, entry.is_directory() ? 0700u : 0600u) << entry.path();
    }
    fs::permissions(profile, fs::perms::owner_all);
    const Outcome again = Sim("expect nolog can be read by other users\n");
    EXPECT_EQ(again.status, 0) << again.err;
}

}  // namespace
}  // namespace kiko
