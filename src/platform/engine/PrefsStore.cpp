#include "platform/engine/PrefsStore.h"

#include "platform/engine/BrowserStorage.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace kiko {
namespace {

using Value = std::variant<int, float, std::string>;

// One row per key. `type` names the value's type; a float is stored as the integer of its
// IEEE bits, because SQLite turns NaN into NULL and may fold -0.0 into 0.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
    " WITHOUT ROWID";
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Another connection on the same file holds the write lock only for the length of its commit.
constexpr int kBusyTimeoutMs = 50;

enum class Outcome { Ok, Corrupt, Unavailable };

struct Status {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Floats compare by their bits, so writing the same NaN twice is no change and -0 differs from 0.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The value of one row, or nullopt when the row is not one this store writes.
std::optional<Value> ReadValue(sqlite3_stmt* statement) {
    const std::string type = ColumnText(statement, 1);
    const int storage = sqlite3_column_type(statement, 2);
    if (type == kIntType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(statement, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return Value{static_cast<int>(v)};
    }
    if (type == kFloatType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(statement, 2);
        if (v < 0 || v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return Value{std::bit_cast<float>(static_cast<std::uint32_t>(v))};
    }
    if (type == kStringType && storage == SQLITE_TEXT) return Value{ColumnText(statement, 2)};
    return std::nullopt;
}

// SQLite's integrity report lists one problem per line; the log takes one line, kept short.
std::string OneLine(std::string_view text) {
    constexpr std::size_t kMaxLength = 200;
    std::string line;
    for (char c : text.substr(0, kMaxLength)) {
        if (c == '\n')
            line += "; ";
        else
            line += c;
    }
    if (text.size() > kMaxLength) line += "...";
    return line;
}

// Binds text by pointer and length; the caller keeps `text` alive until the statement is reset.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty text gets a real one.
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text64(statement, index, data, text.size(), nullptr, SQLITE_UTF8);
}

// Another layer's table: the same file, the same commits, text by key.
struct Table {
    std::map<std::string, std::string, std::less<>> rows;  // the file's rows plus the pending changes
    std::map<std::string, std::optional<std::string>, std::less<>> pending;  // nullopt deletes
    bool loaded = false;  // the file's rows have been read into `rows`
};

bool IsTableName(std::string_view name) {
    return !name.empty() && name != "prefs" &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

}  // namespace

struct PrefsStore::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    // Every value as the game sees it: the file's contents plus the pending changes.
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last commit, by key; nullopt deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // Delete every row before applying `pending`.
    bool clearAll = false;
    // The file holds rows this store could not read, which only DeleteAll removes.
    bool strayRows = false;
    // A failure has been logged and nothing has been saved since; keeps a broken disk from
    // logging once per frame. `failure` says why, for the owner to tell the player.
    bool failing = false;
    std::string failure;
    // The file's values have been read (by a read-write open, or read-only when that failed).
    bool loaded = false;
    // Other layers' tables, by name.
    std::map<std::string, Table, std::less<>> tables;

    bool Open();
    void LoadReadOnly();
    Status LoadTable(const std::string& name, Table& table);
    int WriteTables();
    Status TryOpen();
    Status CheckIntegrity();
    Status Load();
    Status WritePending();
    bool MoveAside(const std::string& reason);
    void Close();
    void ReportFailure(const std::string& text, const std::string& reason);
    void Set(std::string_view key, Value value);
    void Commit();

    [[nodiscard]] bool HasPendingWrites() const {
        return clearAll || !pending.empty() ||
               std::any_of(tables.begin(), tables.end(), [](const auto& t) { return !t.second.pending.empty(); });
    }

    template <class T>
    [[nodiscard]] const T* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    [[nodiscard]] std::string ErrorText() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    // A failure after the file opened: damage, or a file that holds some other schema, is
    // corruption; anything else (locks, disk full, permissions) may pass.
    [[nodiscard]] Status OpenFailure(int code) const {
        const int primary = code & 0xff;
        const bool foreign = primary == SQLITE_ERROR;
        return {IsCorruption(code) || foreign ? Outcome::Corrupt : Outcome::Unavailable, ErrorText()};
    }
};

bool PrefsStore::Impl::Open() {
    Status status = TryOpen();
    if (status.outcome == Outcome::Ok && sqlite3_db_readonly(db, "main") == 1) {
        // A file SQLite reads but will not write (a format mark of a newer writer, a read-only
        // file) would lose every later write. What it holds is in memory now: it goes aside like
        // a damaged file, and a fresh file gets all of it at the next commit.
        Close();
        if (!MoveAside("it can be read but not written")) return false;
        status = TryOpen();
        for (const auto& [key, value] : values) pending.emplace(key, value);
        for (auto& [name, table] : tables)
            for (const auto& [key, row] : table.rows) table.pending.emplace(key, row);
    }
    if (status.outcome == Outcome::Corrupt) {
        Close();
        if (!MoveAside(status.reason)) return false;
        status = TryOpen();
    }
    if (status.outcome == Outcome::Ok) {
        loaded = true;
        return true;
    }
    Close();
    // A folder or disk that takes no write (read-only, full) still holds the player's progress.
    if (!loaded) LoadReadOnly();
    ReportFailure(fmt::format("Cannot open preferences file {} for writing ({}); changes are kept in memory until it "
                              "can be written",
                              file.string(), status.reason),
                  fmt::format("{} cannot be written ({})", file.string(), status.reason));
    return false;
}

void PrefsStore::Impl::LoadReadOnly() {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string path;
    for (char c : file.string()) {
        // The file name goes into a URI: its own '%', '?' and '#' are escaped.
        if (c == '%' || c == '?' || c == '#')
            path += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            path += c;
    }
    // Read-only, the file's log is read too when its index can be; where it cannot (a read-only
    // folder with no index beside the file), the file alone, as immutable.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = fmt::format("file:{}?{}", path, mode);
        Status status;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            status = {Outcome::Unavailable, ErrorText()};
        if (status.outcome == Outcome::Ok) status = CheckIntegrity();
        if (status.outcome == Outcome::Ok &&
            sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &selectAll, nullptr) != SQLITE_OK)
            status = OpenFailure(sqlite3_errcode(db));
        if (status.outcome == Outcome::Ok) status = Load();
        if (status.outcome == Outcome::Ok) {
            // The other layers' tables as well, so that what they keep is read at start too.
            sqlite3_stmt* names = nullptr;
            std::vector<std::string> found;
            if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &names, nullptr) ==
                SQLITE_OK)
                while (sqlite3_step(names) == SQLITE_ROW) found.push_back(ColumnText(names, 0));
            sqlite3_finalize(names);
            for (const std::string& name : found)
                if (IsTableName(name)) (void)LoadTable(name, tables[name]);
            loaded = true;
        }
        Close();
        if (loaded) {
            Log::Warning(fmt::format("Preferences file {} read without writing: what it holds is played, and changes "
                                     "are kept in memory",
                                     file.string()));
            return;
        }
    }
}

Status PrefsStore::Impl::TryOpen() {
    if (file.has_parent_path()) {
        std::error_code ignored;  // a folder that cannot be made shows up as the open's error
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return {Outcome::Unavailable, ErrorText()};
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Closing checkpoints the log into the file and deletes it; a damaged file must be moved
    // aside as it was, with its log, so that whatever is left can still be recovered.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    if (Status status = CheckIntegrity(); status.outcome != Outcome::Ok) return status;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));

    // WAL with synchronous=NORMAL: a commit is one append to the log with no fsync, and survives
    // the process being killed. Media that refuse WAL keep their journal; writes then fail at commit.
    if (int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr); IsCorruption(rc))
        return OpenFailure(rc);
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return OpenFailure(rc);
    if (int rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) return OpenFailure(rc);

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectAll, "SELECT key, type, value FROM prefs"},
        {&upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll, "DELETE FROM prefs"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements)
        if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK)
            return OpenFailure(rc);
    if (Status status = Load(); status.outcome != Outcome::Ok) return status;
    for (auto& [name, table] : tables)
        if (!table.loaded)
            if (Status status = LoadTable(name, table); status.outcome != Outcome::Ok) return status;
    return {};
}

Status PrefsStore::Impl::LoadTable(const std::string& name, Table& table) {
    const std::string create =
        fmt::format("CREATE TABLE IF NOT EXISTS {} (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", name);
    if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return OpenFailure(rc);
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, fmt::format("SELECT key, value FROM {}", name).c_str(), -1, &select, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(select) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        // What the owner changed before the file could be read wins over the file.
        if (table.pending.contains(key) || table.rows.contains(key)) continue;
        table.rows.emplace(std::move(key),
                           sqlite3_column_type(select, 1) == SQLITE_TEXT ? ColumnText(select, 1) : std::string{});
    }
    if (rc == SQLITE_OK) rc = sqlite3_errcode(db);
    sqlite3_finalize(select);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return OpenFailure(rc);
    table.loaded = true;
    return {};
}

int PrefsStore::Impl::WriteTables() {
    for (const auto& [name, table] : tables) {
        if (table.pending.empty()) continue;
        // The table may be missing from a file that was replaced since it was read.
        const std::string create =
            fmt::format("CREATE TABLE IF NOT EXISTS {} (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", name);
        if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
        sqlite3_stmt* upsertRow = nullptr;
        sqlite3_stmt* eraseRow = nullptr;
        int rc = sqlite3_prepare_v2(db, fmt::format("INSERT OR REPLACE INTO {} (key, value) VALUES (?1, ?2)", name).c_str(),
                                    -1, &upsertRow, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, fmt::format("DELETE FROM {} WHERE key = ?1", name).c_str(), -1, &eraseRow, nullptr);
        for (auto it = table.pending.begin(); rc == SQLITE_OK && it != table.pending.end(); ++it) {
            sqlite3_stmt* statement = it->second ? upsertRow : eraseRow;
            rc = BindText(statement, 1, it->first);
            if (rc == SQLITE_OK && it->second) rc = BindText(statement, 2, *it->second);
            if (rc == SQLITE_OK) rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(upsertRow);
        sqlite3_finalize(eraseRow);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

Status PrefsStore::Impl::CheckIntegrity() {
    // Reading the header and checking every page finds both a file that is not a database and
    // one whose pages are damaged; a preference file is small enough to check on every open.
    // The full check also finds keys out of order, where a write would look for its key in the
    // wrong place and be lost at the next open.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    Status status;
    if (rc != SQLITE_OK) {
        status = OpenFailure(rc);
    } else if (rc = sqlite3_step(check); rc == SQLITE_ROW) {
        if (std::string verdict = ColumnText(check, 0); verdict != "ok") status = {Outcome::Corrupt, OneLine(verdict)};
    } else if (rc != SQLITE_DONE) {
        status = OpenFailure(rc);
    }
    sqlite3_finalize(check);
    return status;
}

Status PrefsStore::Impl::Load() {
    int skipped = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(selectAll)) == SQLITE_ROW) {
        std::optional<Value> value;
        if (sqlite3_column_type(selectAll, 0) == SQLITE_TEXT) value = ReadValue(selectAll);
        if (!value) {
            ++skipped;
            continue;
        }
        // On a reopen after a failure, what the game changed since wins over the file.
        std::string key = ColumnText(selectAll, 0);
        if (clearAll || pending.contains(key) || values.contains(key)) continue;
        values.emplace(std::move(key), std::move(*value));
    }
    sqlite3_reset(selectAll);
    if (rc != SQLITE_DONE) return OpenFailure(rc);
    if (skipped > 0) {
        strayRows = true;
        Log::Warning(fmt::format("Preferences file {}: skipped {} unreadable entries", file.string(), skipped));
    }
    return {};
}

Status PrefsStore::Impl::WritePending() {
    auto run = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    };
    auto write = [&]() {
        if (int rc = run(begin); rc != SQLITE_OK) return rc;
        if (clearAll)
            if (int rc = run(eraseAll); rc != SQLITE_OK) return rc;
        for (const auto& [key, value] : pending) {
            sqlite3_stmt* statement = value ? upsert : erase;
            int rc = BindText(statement, 1, key);
            if (rc == SQLITE_OK && value) {
                if (const int* i = std::get_if<int>(&*value)) {
                    rc = BindText(statement, 2, kIntType);
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, *i);
                } else if (const float* f = std::get_if<float>(&*value)) {
                    rc = BindText(statement, 2, kFloatType);
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*f));
                } else {
                    rc = BindText(statement, 2, kStringType);
                    if (rc == SQLITE_OK) rc = BindText(statement, 3, std::get<std::string>(*value));
                }
            }
            if (rc == SQLITE_OK) rc = run(statement);
            if (rc != SQLITE_OK) {
                sqlite3_clear_bindings(statement);
                return rc;
            }
        }
        if (int rc = WriteTables(); rc != SQLITE_OK) return rc;
        return run(commit);
    };
    if (int rc = write(); rc != SQLITE_OK) {
        Status status{IsCorruption(rc) ? Outcome::Corrupt : Outcome::Unavailable, ErrorText()};
        if (!sqlite3_get_autocommit(db)) run(rollback);
        return status;
    }
    pending.clear();
    for (auto& [name, table] : tables) table.pending.clear();
    if (clearAll) strayRows = false;
    clearAll = false;
    return {};
}

bool PrefsStore::Impl::MoveAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = file.string();
    // The first free name, so an earlier corrupt file is never overwritten.
    std::string aside;
    for (int n = 1;; ++n) {
        aside = fmt::format("{}.corrupt-{}", base, n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        ReportFailure(fmt::format("Preferences file {} is corrupt ({}) and cannot be moved aside ({}); changes are kept "
                                  "in memory until it can be replaced",
                                  base, reason, ec.message()),
                      fmt::format("{} {} and cannot be moved aside ({})", base,
                                  reason == "it can be read but not written" ? "can be read but not written"
                                                                               : "is corrupt (" + reason + ")",
                                  ec.message()));
        return false;
    }
    // The log and its index belong to the damaged file and go with it, so that the pair can still
    // be read; one that cannot be moved is dropped rather than left beside the fresh file.
    for (const char* suffix : kCompanions) {
        const fs::path companion = base + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) fs::remove(companion, ec);
    }
    Log::Error(
        fmt::format("Preferences file {} is corrupt ({}); moved it to {} and started a fresh store", base, reason, aside));
    // The fresh file starts empty: everything the game holds must be written again.
    for (const auto& [key, value] : values) pending.insert_or_assign(key, value);
    for (auto& [name, table] : tables) {
        for (const auto& [key, text] : table.rows) table.pending.insert_or_assign(key, text);
        table.loaded = true;
    }
    clearAll = false;
    strayRows = false;
    return true;
}

void PrefsStore::Impl::Close() {
    for (sqlite3_stmt** statement : {&selectAll, &upsert, &erase, &eraseAll, &begin, &commit, &rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
}

void PrefsStore::Impl::ReportFailure(const std::string& text, const std::string& reason) {
    if (!failing) Log::Error(text);
    if (!failing) failure = reason;
    failing = true;
}

void PrefsStore::Impl::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it != values.end() && SameValue(it->second, value)) return;
    pending.insert_or_assign(std::string(key), value);
    if (it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
}

void PrefsStore::Impl::Commit() {
    if (!HasPendingWrites()) return;
    // A second pass only after the file turned out corrupt and was replaced by a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (db == nullptr && !Open()) return;
        const Status status = WritePending();
        if (status.outcome == Outcome::Ok) {
            if (failing) Log::Info(fmt::format("Preferences saved to {} again", file.string()));
            failing = false;
            failure.clear();
#if defined(__EMSCRIPTEN__)
            // In a page the file lives in memory until the browser's storage has it.
            browser::StoreProfile();
#endif
            return;
        }
        // Closed so that the next commit reopens the file and sees it as it is by then.
        Close();
        if (status.outcome == Outcome::Corrupt) {
            if (!MoveAside(status.reason)) return;
            continue;
        }
        ReportFailure(fmt::format("Cannot save preferences to {} ({}); changes are kept for the next save",
                                  file.string(), status.reason),
                      fmt::format("{} cannot be written ({})", file.string(), status.reason));
        return;
    }
}

PrefsStore::PrefsStore(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->Open();
}

PrefsStore::~PrefsStore() {
    impl_->Commit();
    impl_->Close();
}

std::optional<Value> PrefsStore::Get(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return it->second;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = impl_->Find<int>(key);
    return v != nullptr ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = impl_->Find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->Find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) { impl_->Set(key, Value{value}); }
void PrefsStore::SetFloat(std::string_view key, float value) { impl_->Set(key, Value{value}); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { impl_->Set(key, Value{std::string(value)}); }

bool PrefsStore::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::DeleteAll() {
    // Without an open file the store cannot know what the file holds, so the clear is kept.
    if (impl_->values.empty() && !impl_->strayRows && impl_->db != nullptr) return;
    impl_->values.clear();
    impl_->pending.clear();
    impl_->clearAll = true;
}

std::map<std::string, std::string, std::less<>> PrefsStore::Rows(std::string_view table) {
    assert(IsTableName(table) && "a table name is lower-case letters and underscores, and not prefs");
    auto [it, added] = impl_->tables.try_emplace(std::string(table));
    if (!it->second.loaded && impl_->db != nullptr)
        if (Status status = impl_->LoadTable(it->first, it->second); status.outcome != Outcome::Ok)
            Log::Error(fmt::format("Preferences file {}: cannot read table {} ({})", impl_->file.string(), table,
                                   status.reason));
    return it->second.rows;
}

void PrefsStore::SetRow(std::string_view table, std::string_view key, std::string_view text) {
    assert(IsTableName(table) && "a table name is lower-case letters and underscores, and not prefs");
    Table& rows = impl_->tables.try_emplace(std::string(table)).first->second;
    rows.rows.insert_or_assign(std::string(key), std::string(text));
    rows.pending.insert_or_assign(std::string(key), std::string(text));
}

void PrefsStore::DeleteRow(std::string_view table, std::string_view key) {
    assert(IsTableName(table) && "a table name is lower-case letters and underscores, and not prefs");
    Table& rows = impl_->tables.try_emplace(std::string(table)).first->second;
    rows.rows.erase(std::string(key));
    rows.pending.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::Commit() { impl_->Commit(); }

bool PrefsStore::HasPendingWrites() const { return impl_->HasPendingWrites(); }

const std::filesystem::path& PrefsStore::File() const { return impl_->file; }

std::optional<std::string> PrefsStore::SaveProblem() const {
    if (!impl_->failing) return std::nullopt;
    return impl_->failure;
}

namespace {

PrefsStore* boundStore = nullptr;

// The bound store for a write, or nullptr after logging that the write is dropped.
PrefsStore* StoreForWrite(std::string_view call) {
    if (boundStore == nullptr) Log::Error(fmt::format("PlayerPrefs.{}() dropped: no preference store is bound", call));
    return boundStore;
}

PrefsStore* StoreForWrite(std::string_view call, std::string_view key) {
    if (boundStore == nullptr)
        Log::Error(fmt::format("PlayerPrefs.{}(\"{}\") dropped: no preference store is bound", call, key));
    return boundStore;
}

}  // namespace

void PlayerPrefs::Bind(PrefsStore* store) { boundStore = store; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return boundStore != nullptr ? boundStore->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return boundStore != nullptr ? boundStore->GetFloat(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return boundStore != nullptr ? boundStore->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (PrefsStore* store = StoreForWrite("SetInt", key)) store->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (PrefsStore* store = StoreForWrite("SetFloat", key)) store->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (PrefsStore* store = StoreForWrite("SetString", key)) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return boundStore != nullptr && boundStore->HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (PrefsStore* store = StoreForWrite("DeleteKey", key)) store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (PrefsStore* store = StoreForWrite("DeleteAll")) store->DeleteAll();
}

void PlayerPrefs::Save() {
    if (PrefsStore* store = StoreForWrite("Save")) store->Commit();
}

}  // namespace kiko
