#pragma once
// Process-wide log: every line goes to standard error (when enabled), to the profile's
// kiko.log (when a file is set) and to an in-memory capture that tests and the driver read.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    /// Appends every following line to `file`; an empty path closes the file sink.
    static void SetFile(const std::filesystem::path& file);
    /// The clock printed with each line: returns {game time, real time} in seconds.
    static void SetClock(std::function<std::pair<double, double>()> clock);

    /// Every line written since start-up or the last ClearCapture.
    [[nodiscard]] static const std::vector<LogEntry>& Captured();
    static void ClearCapture();
    /// True when a captured line contains `text`.
    [[nodiscard]] static bool Contains(std::string_view text);

    /// The line as the sinks print it: "[  3.017 r   3.017] info  text".
    [[nodiscard]] static std::string Format(const LogEntry& entry);
};

}  // namespace kiko
