#pragma once
// The player's preference store: ints, floats and strings by key, read from an in-memory
// map and written to an SQLite file in batches. The engine commits once at the end of every
// frame that wrote, at pause and at exit, so a crash loses at most the last frame.
// Not thread-safe: use it from the main thread.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kiko {

class PrefsStore {
public:
    /// Opens (or creates) the store at `file` (e.g. <profile>/prefs.db) and loads every value.
    /// A corrupt file is moved aside and a fresh store started; a file that cannot be opened for
    /// writing (a read-only folder or disk, a full disk) is read read-only where it can be, and the
    /// store works in memory, the write retried at each commit. Both are logged, never thrown.
    explicit PrefsStore(std::filesystem::path file);
    /// Commits pending writes and closes the file.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The int stored under `key`, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float stored under `key`, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string stored under `key`, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Stores `value` under `key`, replacing a value of any type; visible to reads at once,
    /// written to the file by the next Commit.
    void SetInt(std::string_view key, int value);
    /// As SetInt; the float's exact bits are kept (NaN, -0 and subnormals included).
    void SetFloat(std::string_view key, float value);
    /// As SetInt; the string is kept byte for byte.
    void SetString(std::string_view key, std::string_view value);

    /// The value stored under `key` with its type, or nothing.
    [[nodiscard]] std::optional<std::variant<int, float, std::string>> Get(std::string_view key) const;
    /// True when a value of any type is stored under `key`.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// Removes `key`; the removal is written by the next Commit.
    void DeleteKey(std::string_view key);
    /// Removes every key; the removal is written by the next Commit.
    void DeleteAll();

    /// The rows of table `table` (lower-case letters and underscores), a table that another
    /// platform layer keeps in this file beside the preferences: text by key, created when
    /// missing and written by the same commits as the preferences. A row whose value is not text
    /// reads as an empty text, for its owner to judge.
    [[nodiscard]] std::map<std::string, std::string, std::less<>> Rows(std::string_view table);
    /// Stores `text` under `key` in `table`; written by the next Commit.
    void SetRow(std::string_view table, std::string_view key, std::string_view text);
    /// Removes `key` from `table`; written by the next Commit.
    void DeleteRow(std::string_view table, std::string_view key);

    /// Writes every change since the last commit in one transaction; does nothing when nothing
    /// changed. On failure logs one error line and keeps the changes for the next commit.
    void Commit();
    /// True when there are changes that Commit has not yet written.
    [[nodiscard]] bool HasPendingWrites() const;
    /// Why changes cannot be saved now (the file cannot be opened for writing, or the last commit
    /// failed), or nothing while saving works.
    [[nodiscard]] std::optional<std::string> SaveProblem() const;
    /// The database file this store reads and writes.
    [[nodiscard]] const std::filesystem::path& File() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Static facade that game code uses. The engine binds the store of the running game; with no
/// store bound, reads return the default and writes are dropped with one error line each.
class PlayerPrefs {
public:
    /// Routes every following call to `store` (not owned; nullptr unbinds). The caller keeps the
    /// store alive until it binds another one or nullptr.
    static void Bind(PrefsStore* store);

    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits the bound store's pending writes now.
    static void Save();
};

}  // namespace kiko
