#pragma once
// An append-only file of text records (one or more lines each) in the player's profile, rotated
// at a size so that it never grows without end: when a record would take the file past its limit,
// the file becomes FILE.1 (replacing the older one) and a new FILE starts. It remembers where this
// run's records are across the two files kept, so that a reader walks the run's records from the
// oldest one still on disk. The log (kiko.log) and the analytics recorder (analytics.jsonl) keep
// their files this way. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kiko {

class RotatingFile {
public:
    /// Bytes a file reaches before the next record starts a new one.
    static constexpr std::uintmax_t kDefaultLimit = std::uintmax_t{8} << 20;

    /// Opens `file` for appending (created owner-only; a link at its name is refused), rotating
    /// it first when an earlier run left it past `limit`. A file that cannot be opened leaves the
    /// object closed, with Error() saying why.
    explicit RotatingFile(std::filesystem::path file, std::uintmax_t limit = kDefaultLimit);
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    /// True while records are written.
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    /// Why the file is closed (it could not be opened, or a write failed), or empty.
    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

    /// Appends one record (`text` should end in a newline). False when the write failed: the
    /// file is closed from then on and Error() says why.
    bool Append(std::string_view text);
    /// Records of this run (since the start or the last StartRun) rotated out of both files.
    [[nodiscard]] std::size_t Dropped() const { return m_dropped; }
    /// Visits the lines of this run's records still on disk, oldest first, without their
    /// newlines, until `visit` returns false.
    void ForEachLine(const std::function<bool(const std::string&)>& visit) const;
    /// Counts this run from here: earlier records are no longer its own.
    void StartRun();

private:
    // Where a stretch of this run's records lies: in FILE (current) or FILE.1, from `offset`.
    struct Segment {
        bool current;
        std::uintmax_t offset;
        std::size_t records;
    };
    void Rotate();
    void Fail(const std::string& what, int error);

    std::filesystem::path m_path;
    std::uintmax_t m_limit;
    int m_fd = -1;
    std::uintmax_t m_size = 0;  // bytes in the current file
    std::deque<Segment> m_segments;  // this run's, oldest first; the last is in the current file
    std::size_t m_dropped = 0;
    std::string m_error;
};

}  // namespace kiko
