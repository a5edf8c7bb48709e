#pragma once
// Process-wide log: every line goes to standard error (when enabled), to the profile's
// kiko.log (when a file is set) and to an in-memory capture that tests and the driver read.
//
// The capture keeps only the most recent lines (a few thousand by default), so a long run keeps
// its memory flat; searches and walks over the whole run read the older lines back from the log
// file, which is rotated at 8 MiB with one older file kept (RotatingFile). A file that cannot be
// written (a full disk) is dropped with one error line, and the log goes on without it. On a terminal the standard-error sink leaves out rich-text markup (<color=...>, <b>, <i>);
// the capture and the file keep every text exactly as written.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kiko {

enum class LogLevel { Info, Warning, Error };

/// One captured line with the game and real clocks at the moment it was written.
struct LogEntry {
    LogLevel level;
    std::string text;
    double gameTime;
    double realTime;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Turns the standard-error sink on or off (off by default, so tests stay quiet).
    static void SetEcho(bool on);
    /// Appends every following line to `file`, rotated when it reaches `rotateAt` bytes; an empty
    /// path closes the file sink.
    static void SetFile(const std::filesystem::path& file, std::uintmax_t rotateAt = std::uintmax_t{8} << 20);
    /// The clock printed with each line: returns {game time, real time} in seconds.
    static void SetClock(std::function<std::pair<double, double>()> clock);
    /// How many recent lines the in-memory capture keeps (at least 1; 4096 by default).
    static void SetCaptureLimit(std::size_t lines);

    /// The most recent lines (at most the capture limit) since start-up or the last ClearCapture,
    /// oldest first.
    [[nodiscard]] static const std::deque<LogEntry>& Captured();
    /// Forgets the lines written so far: captures, counts and searches start again from here.
    static void ClearCapture();
    /// Visits every line since start-up or the last ClearCapture, oldest first, until `visit`
    /// returns false. Lines the capture has dropped are read back from the log file and the one
    /// it was rotated into; without a file, or past those two, they are gone.
    static void ForEach(const std::function<bool(const LogEntry&)>& visit);
    /// True when a line since start-up or the last ClearCapture contains `text`.
    [[nodiscard]] static bool Contains(std::string_view text);
    /// Lines of `level` written since start-up or the last ClearCapture.
    [[nodiscard]] static std::size_t Count(LogLevel level);
    /// Lines written since start-up or the last ClearCapture.
    [[nodiscard]] static std::size_t Written();

    /// The line as the sinks print it: "[  3.017 r   3.017] info  text", with the continuation
    /// lines of a multi-line text indented under the first line's text.
    [[nodiscard]] static std::string Format(const LogEntry& entry);
    /// `text` without rich-text markup: <color=...>, <b>, <i> and their closing tags.
    [[nodiscard]] static std::string StripMarkup(std::string_view text);
};

}  // namespace kiko
