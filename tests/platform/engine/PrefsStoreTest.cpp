/*
 * Drives a SQLite-backed preference store through edge values, a killed process, corrupt files,
 * refused writes and a competing writer, then opens the file again to see what survived. A store
 * loads its file when constructed, shows changes to reads at once, holds them as pending until
 * Commit, and commits once more on destruction. That is why many tests put a store in an inner
 * scope: its end writes the file before the next store opens it. The log capture, cleared before a
 * test, lets tests count the error lines a failure leaves.
 */
#include "platform/engine/PrefsStore.h"

#include "platform/engine/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace kiko {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives an empty string when the size can't be read, so a missing file and an empty one look the
// same to the caller.
std::string ReadFile(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// Reads the log's bounded capture, so a count covers the errors since the last ClearCapture,
// whichever store logged them.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Error) lines.push_back(e.text);
    return lines;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        // mkdtemp overwrites the X characters in place, so it needs this writable string, which
        // afterwards holds the real folder name.
        std::string pattern = "/tmp/kiko-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        // PlayerPrefs may still point at a store that was local to the test body and is gone by
        // now.
        PlayerPrefs::Bind(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    [[nodiscard]] fs::path File() const { return dir_ / "prefs.db"; }

    fs::path dir_;
};

// Values at the edges of each type, under keys that would break SQL spliced into text.
using Stored = std::variant<int, float, std::string>;
struct Entry {
    std::string key;
    Stored value;
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"float.tenth", 0.1f},
        {"float.negativeZero", -0.0f},
        {"float.subnormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.negativeInfinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("Ünïcødé ✓ 日本")},
        {"string.embeddedNul", std::string("a\0b", 3)},
        {"string.long", std::string(100000, 'x')},
        {"it's \"quoted\"; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"", 7},
    };
    return entries;
}

void Write(PrefsStore& store, const Entry& e) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) store.SetInt(e.key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(e.key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(e.key, v);
        },
        e.value);
}

// Reads back each entry with its own type; floats compare bit for bit.
void ExpectStored(const PrefsStore& store, const Entry& e) {
    SCOPED_TRACE("key \"" + e.key + "\"");
    ASSERT_TRUE(store.HasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
        // The default differs from the stored value in its lowest bit, 1 against 0 for int.zero,
        // so a read that fell back to the default can't pass.
        EXPECT_EQ(store.GetInt(e.key, *i ^ 1), *i);
    } else if (const float* f = std::get_if<float>(&e.value)) {
        // Comparing bits lets NaN match itself and tells -0.0 from 0.0, neither of which == on
        // floats does.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(e.key, 1.0f)), std::bit_cast<std::uint32_t>(*f));
    } else {
        EXPECT_EQ(store.GetString(e.key, "default"), std::get<std::string>(e.value));
    }
}

// Values are checked twice: from the store that set them, while they are still pending, and from a
// second store that can know them only from the file.
TEST_F(PrefsStoreTest, EveryTypeIsReadableAtOnceAndRoundTripsExactlyAcrossReopen) {
    {
        PrefsStore store(File());
        for (const Entry& e : Entries()) Write(store, e);
        for (const Entry& e : Entries()) ExpectStored(store, e);
        EXPECT_TRUE(store.HasPendingWrites());
    }  // closing commits
    PrefsStore reopened(File());
    EXPECT_FALSE(reopened.HasPendingWrites());
    for (const Entry& e : Entries()) ExpectStored(reopened, e);
    EXPECT_THAT(ErrorLines(), SizeIs(0));
}

TEST_F(PrefsStoreTest, WrongTypeReadsReturnTheDefaultAndSetReplacesTheType) {
    {
        PrefsStore store(File());
        store.SetInt("k", 5);
        EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
        EXPECT_EQ(store.GetString("k", "d"), "d");
        store.SetString("k", "5");
        EXPECT_EQ(store.GetInt("k", 9), 9);
        EXPECT_EQ(store.GetString("k"), "5");
        EXPECT_EQ(store.GetInt("absent", 3), 3);
    }
    PrefsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("k", 9), 9);
    EXPECT_EQ(reopened.GetFloat("k", 2.0f), 2.0f);
    EXPECT_EQ(reopened.GetString("k"), "5");
}

TEST_F(PrefsStoreTest, OnlyRealChangesArePending) {
    PrefsStore store(File());
    store.SetInt("i", 1);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("zero", 0.0f);
    store.Commit();
    ASSERT_FALSE(store.HasPendingWrites());

    store.SetInt("i", 1);
    // The same bits again are no change. A comparison with == would find NaN different from itself
    // and leave it pending after every set.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.DeleteKey("absent");
    EXPECT_FALSE(store.HasPendingWrites());

    // 0.0 == -0.0 holds, but the bits differ, so this has to count as a change.
    store.SetFloat("zero", -0.0f);
    EXPECT_TRUE(store.HasPendingWrites());
}

// The child commits coins 10 and name Ada, then makes three changes without a commit and dies by
// SIGKILL, which can't be caught, so no destructor saves them. The parent must find the committed
// state whole: neither coins 99, nor the key late, nor the deletion of name.
TEST_F(PrefsStoreTest, KillLosesOnlyTheUncommittedFrame) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PrefsStore store(File());
        store.SetInt("coins", 10);
        store.SetString("name", "Ada");
        store.Commit();
        store.SetInt("coins", 99);
        store.SetInt("late", 1);
        store.DeleteKey("name");
        raise(SIGKILL);
        _exit(1);  // not reached; never run the destructor, which would commit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    PrefsStore store(File());
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_FALSE(store.HasKey("late"));
}

TEST_F(PrefsStoreTest, DeletionsPersistAndDeleteAllPrecedesLaterWritesOfTheFrame) {
    {
        PrefsStore store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        store.Commit();
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        store.Commit();
    }
    {
        PrefsStore store(File());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // The clear and the new key land in one commit. The clear has to take effect first, or d
        // would be wiped along with b and c.
        store.DeleteAll();
        store.SetInt("d", 4);
        EXPECT_FALSE(store.HasKey("b"));
        store.Commit();
    }
    PrefsStore store(File());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("d"), 4);
}

// Each case leaves a damaged prefs.db (and whatever lies beside it) in the folder.
struct Corruption {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

class PrefsStoreCorruptionTest : public PrefsStoreTest, public ::testing::WithParamInterface<Corruption> {};

// Whatever the damage, the store must move the file and its log to a free name, log one error line
// and start empty. The planted .corrupt-1 forces the number 2 and shows that an earlier file isn't
// overwritten. The damaged bytes are saved before the store is constructed, since opening the file
// is what moves it.
TEST_P(PrefsStoreCorruptionTest, CorruptFileIsMovedAsideAndAFreshStoreStarted) {
    GetParam().damage(File());
    const std::string damaged = ReadFile(File());
    const fs::path log = File().string() + "-wal";
    const std::string damagedLog = fs::exists(log) ? ReadFile(log) : "";
    const fs::path earlier = File().string() + ".corrupt-1";
    WriteFile(earlier, "an earlier corrupt file");
    Log::ClearCapture();

    const fs::path aside = File().string() + ".corrupt-2";
    {
        PrefsStore store(File());
        EXPECT_FALSE(store.HasKey("old"));
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_THAT(errors, SizeIs(1));
        EXPECT_THAT(errors[0], HasSubstr(File().string()));
        EXPECT_THAT(errors[0], HasSubstr(aside.string()));
        EXPECT_THAT(errors[0], Not(HasSubstr("\n")));
        store.SetInt("new", 1);
    }
    // Untouched, and with its log beside it, so that whatever is left can still be recovered.
    EXPECT_TRUE(ReadFile(aside) == damaged) << "the damaged file was changed or lost";
    if (!damagedLog.empty()) {
        EXPECT_TRUE(ReadFile(aside.string() + "-wal") == damagedLog) << "its log was changed or left behind";
    }
    EXPECT_EQ(ReadFile(earlier), "an earlier corrupt file");

    PrefsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("new"), 1);
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_THAT(ErrorLines(), SizeIs(1));
}

// A store big enough to span several pages, closed so that everything is in the main file.
void WriteOldStore(const fs::path& file) {
    PrefsStore store(file);
    // 200 values of 100 bytes make 20,000 bytes, more than four pages of 4096 can hold.
    for (int i = 0; i < 200; ++i) store.SetString("old" + std::to_string(i), std::string(100, 'v'));
    store.SetInt("old", 1);
}

void DamageTablePage(const fs::path& file) {
    // Opening for both input and output keeps the contents, so one page changes and the rest, the
    // header included, stays as it was.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);  // the second page: the table's root
    f << std::string(4096, '\xA5');
}

INSTANTIATE_TEST_SUITE_P(
    PrefsDamage, PrefsStoreCorruptionTest,
    ::testing::Values(
        Corruption{"GarbageBytes",
                   [](const fs::path& file) {
                       std::string garbage;
                       // 300 repeats of 16 characters give 4800 bytes, well over the length of a
                       // SQLite header, so it is the content that fails and not a short file.
                       for (int i = 0; i < 300; ++i) garbage += "not a database; ";
                       WriteFile(file, garbage);
                   }},
        // Found by fuzzing: pages intact but keys out of order, so that a write to a key was
        // lost at the next open.
        Corruption{"KeysOutOfOrder",
                   [](const fs::path& file) {
                       {
                           PrefsStore store(file);
                           for (const char* key : {"key1", "key2", "old"}) store.SetInt(key, 1);
                       }
                       std::string bytes = ReadFile(file);
                       const std::size_t at = bytes.find("key1");
                       ASSERT_NE(at, std::string::npos);
                       // The new key has the same length, so offsets in the page stay valid, but
                       // the order becomes key9, key2, old, which isn't sorted.
                       bytes.replace(at, 4, "key9");
                       WriteFile(file, bytes);
                   }},
        // The damaged file comes with a log of its last commit, which belongs with it.
        Corruption{"DamagedTablePageWithItsLog",
                   [](const fs::path& file) {
                       WriteOldStore(file);
                       const fs::path log = file.string() + "-wal";
                       std::string savedLog;
                       {
                           PrefsStore store(file);
                           store.SetString("old7", std::string(100, 'w'));
                           store.Commit();
                           // The log is copied while the store is open, because SQLite folds it
                           // into the main file and removes it when the last connection closes.
                           savedLog = ReadFile(log);
                       }
                       DamageTablePage(file);
                       WriteFile(log, savedLog);
                   }}),
    [](const ::testing::TestParamInfo<Corruption>& test) { return std::string(test.param.name); });

TEST_F(PrefsStoreTest, UnopenableFolderKeepsValuesInMemoryUntilItCanBeWritten) {
    // A plain file stands where the folder should be, so no path below it can be opened, whatever
    // rights the test runs with.
    const fs::path blocker = dir_ / "profile";
    WriteFile(blocker, "a file where the profile folder should be");
    const fs::path file = blocker / "prefs.db";
    {
        PrefsStore store(file);
        store.SetInt("coins", 5);
        EXPECT_EQ(store.GetInt("coins"), 5);
        store.Commit();
        store.Commit();
        EXPECT_TRUE(store.HasPendingWrites());
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_THAT(errors, SizeIs(1));
        EXPECT_THAT(errors[0], HasSubstr(file.string()));

        fs::remove(blocker);
        // Nothing here creates the folder, so this commit has to make it as well as the file, then
        // write the coins still held in memory.
        store.Commit();
        EXPECT_FALSE(store.HasPendingWrites());
    }
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("coins"), 5);
    EXPECT_THAT(ErrorLines(), SizeIs(1));
}

// A disk that fills: in a child process (the file size limit is the process's), first at the
// start, where the file is still read, then during a run, where the changes wait in memory until
// the disk takes them again. The store says why it cannot save until then.
TEST_F(PrefsStoreTest, ADiskThatTakesNoWriteKeepsWhatTheFileHeldAndSaysWhy) {
    {
        PrefsStore writer(File());
        writer.SetInt("Coins", 123);
        writer.SetInt("Levels", 5);
        writer.SetRow("notifications", "1", "{}");
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A write past the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        const auto limit = [](rlim_t bytes) {
            // Only the soft limit moves. The hard one stays unlimited, because an unprivileged
            // process couldn't raise it again.
            const rlimit value{bytes, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &value);
        };
        int fault = 0;
        // Checks are numbered from 1 as they run, and the first to fail becomes the exit status,
        // so status 4 means the fourth check. _exit leaves at once, without running destructors or
        // the test framework's own exit code in the child.
        const auto check = [&](bool ok) {
            ++fault;
            if (!ok) _exit(fault);
        };
        limit(0);
        {
            PrefsStore store(File());
            check(store.GetInt("Coins") == 123 && store.GetInt("Levels") == 5);
            check(store.Rows("notifications").size() == 1);
            check(store.SaveProblem().has_value());
            // Neither the commit nor the destructor can save 124, which is why the next store
            // reads 123 again.
            store.SetInt("Coins", 124);
            store.Commit();
            check(store.HasPendingWrites());
        }
        limit(RLIM_INFINITY);
        {
            PrefsStore store(File());
            check(store.GetInt("Coins") == 123 && !store.SaveProblem());
            // The store stays open while the limit comes and goes: 125 waits as pending, then the
            // first commit after the limit is lifted saves it and clears the problem.
            limit(0);
            store.SetInt("Coins", 125);
            store.Commit();
            check(store.HasPendingWrites() && store.SaveProblem().has_value());
            limit(RLIM_INFINITY);
            store.Commit();
            check(!store.HasPendingWrites() && !store.SaveProblem());
        }
        PrefsStore reopened(File());
        check(reopened.GetInt("Coins") == 125);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check number " << WEXITSTATUS(status) << " failed";
}

// Another connection holding the file's write lock, as a second process would.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for its first
    // write. If either call fails, locked_ stays false, so a test checks Locked before relying on
    // it.
    explicit WriteLock(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) == SQLITE_OK)
            locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { Release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    [[nodiscard]] bool Locked() const { return locked_; }
    // Can run twice, from a test and then from the destructor: db_ is null by then, and
    // sqlite3_close does nothing with null. The close doesn't depend on locked_, because a failed
    // open can leave a handle to free too.
    void Release() {
        if (locked_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST_F(PrefsStoreTest, CommitBlockedByAnotherWriterKeepsChangesForTheNextCommit) {
    PrefsStore store(File());
    store.SetInt("coins", 1);
    store.Commit();

    WriteLock lock(File());
    ASSERT_TRUE(lock.Locked());
    store.SetInt("coins", 2);
    store.Commit();
    store.Commit();
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("coins"), 2);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr(File().string()));

    lock.Release();
    store.Commit();
    EXPECT_FALSE(store.HasPendingWrites());
    // Opened while the first store still exists, so the 2 it reads shows that the commit reached
    // the file.
    PrefsStore reader(File());
    EXPECT_EQ(reader.GetInt("coins"), 2);
    EXPECT_THAT(ErrorLines(), SizeIs(1));
}

// Found by fuzzing: a file whose header says a newer format wrote it reads fine but takes no
// write, so every change of the game was lost at the next start.
TEST_F(PrefsStoreTest, AFileThatReadsButCannotBeWrittenIsReplacedWithWhatItHeld) {
    {
        PrefsStore writer(File());
        writer.SetInt("Coins", 120);
    }
    std::string bytes = ReadFile(File());
    ASSERT_GT(bytes.size(), 19u);
    // The read version in the next byte is left alone, which is why the file can still be read.
    bytes[18] = '\x09';  // the file format's write version
    WriteFile(File(), bytes);
    fs::remove(File().string() + "-wal");
    fs::remove(File().string() + "-shm");
    Log::ClearCapture();
    {
        // Coins must reach the replacement file and not just memory, and Name shows that the
        // replacement takes writes; both are read back below.
        PrefsStore store(File());
        EXPECT_EQ(store.GetInt("Coins"), 120);
        EXPECT_THAT(ErrorLines(), SizeIs(1));
        store.SetString("Name", "kiko");
    }
    EXPECT_TRUE(fs::exists(File().string() + ".corrupt-1"));
    PrefsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("Coins"), 120);
    EXPECT_EQ(reopened.GetString("Name"), "kiko");
}

TEST_F(PrefsStoreTest, FileFoundCorruptAtALaterCommitIsReplacedWithEverythingInMemory) {
    {
        PrefsStore writer(File());
        writer.SetInt("loaded", 1);
    }
    PrefsStore store(File());
    // The key loaded came from the file and has no pending change, while pending has never reached
    // the file. Finding both at the end shows that the replacement got all of memory and not just
    // the changes.
    store.SetInt("pending", 2);
    {
        WriteLock lock(File());
        ASSERT_TRUE(lock.Locked());
        store.Commit();  // fails; the store lets go of the file until the next commit
    }
    WriteFile(File(), std::string(8192, '\xA5'));
    fs::remove(File().string() + "-wal");
    fs::remove(File().string() + "-shm");
    Log::ClearCapture();

    store.Commit();
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_TRUE(fs::exists(File().string() + ".corrupt-1"));
    EXPECT_THAT(ErrorLines(), SizeIs(1));
    PrefsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("loaded"), 1);
    EXPECT_EQ(reopened.GetInt("pending"), 2);
}

// With no store bound, a set is dropped with an error naming its key, while reads give their
// defaults without one, so four calls leave one line. Once a store is bound, calls go to it and
// Save commits.
TEST_F(PrefsStoreTest, PlayerPrefsWithoutStoreReadsDefaultsAndDropsWritesWithOneErrorEach) {
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetString("name", "d"), "d");
    std::vector<std::string> errors = ErrorLines();
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr("coins"));

    PrefsStore store(File());
    PlayerPrefs::Bind(&store);
    PlayerPrefs::SetFloat("volume", 0.25f);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    PlayerPrefs::Save();
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_THAT(ErrorLines(), SizeIs(1));
}

}  // namespace
}  // namespace kiko
