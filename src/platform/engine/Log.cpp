/*
 * Stamps each message with two clock readings and passes it to an optional standard-error echo, an
 * optional rotating file and a bounded queue in memory. Everything hangs on one LogState without a
 * lock, so callers must not log from two threads at once. Write is the way in for all entries;
 * ForEach goes the other way, parsing older entries out of the file before it visits the queue.
 * That works only while Format and ParseFirstLine agree on the layout and the entry counters are
 * reset together.
 */
#include "platform/engine/Log.h"

#include "platform/engine/RotatingFile.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

namespace kiko {
namespace {

constexpr std::size_t kDefaultCaptureLimit = 4096;

struct LogState {
    std::deque<LogEntry> captured;
    std::size_t captureLimit = kDefaultCaptureLimit;
    std::size_t written = 0;  // lines since start-up or the last clear; the capture holds the last ones
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array here, a case
    // in LevelName and a place in LevelNamed's list.
    std::array<std::size_t, 3> counts{};
    std::function<std::pair<double, double>()> clock;
    std::shared_ptr<spdlog::logger> echo;
    bool echoPlain = false;  // the echo goes to a terminal: markup left out
    std::unique_ptr<RotatingFile> file;
    std::size_t fileFirst = 0;  // number (in `written`) of the file's first entry of this run (or since the last clear)
};

LogState& State() {
    static LogState state;
    return state;
}

// The pattern is the bare message because Format has already added the clocks and the level. Write
// echoes at info level whatever the entry's own level, so flushing from info on flushes each line.
std::shared_ptr<spdlog::logger> MakeLogger(const char* name, spdlog::sink_ptr sink) {
    auto logger = std::make_shared<spdlog::logger>(name, std::move(sink));
    logger->set_pattern("%v");
    logger->flush_on(spdlog::level::info);
    return logger;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::optional<LogLevel> LevelNamed(std::string_view name) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == LevelName(level)) return level;
    return std::nullopt;
}

std::string Prefix(const LogEntry& entry) {
    return fmt::format("[{:7.3f} r {:7.3f}] {:<5} ", entry.gameTime, entry.realTime, LevelName(entry.level));
}

// from_chars does not skip leading blanks, so the padding goes first; text that is no number
// leaves the value at 0.
double NumberIn(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The first line of an entry as Format writes it, or nothing for a continuation line.
std::optional<LogEntry> ParseFirstLine(std::string_view line, std::size_t& textStart) {
    if (!line.starts_with('[')) return std::nullopt;
    const std::size_t close = line.find("] ");
    const std::size_t clocks = line.find(" r ");
    if (close == std::string_view::npos || clocks == std::string_view::npos || clocks > close) return std::nullopt;
    // In "[  3.017 r   3.017] info  text" close is 18, so the level starts at 20 and the text at
    // 26.
    textStart = close + 8;  // "] " and the level padded to five letters and a space
    // One character less is accepted, so an entry with empty text still parses if its final space
    // is gone; the std::min below then keeps substr in range.
    if (line.size() < textStart - 1) return std::nullopt;
    std::string_view level = line.substr(close + 2, 5);
    while (level.ends_with(' ')) level.remove_suffix(1);
    const std::optional<LogLevel> parsed = LevelNamed(level);
    if (!parsed) return std::nullopt;
    return LogEntry{*parsed, std::string(line.substr(std::min(textStart, line.size()))),
                    NumberIn(line.substr(1, clocks - 1)), NumberIn(line.substr(clocks + 3, close - clocks - 3))};
}

// Reads back the first `count` entries of this run that the log file still holds; false when
// `visit` asked to stop.
bool VisitFileEntries(const RotatingFile& file, std::size_t count, const std::function<bool(const LogEntry&)>& visit) {
    if (count == 0) return true;
    std::optional<LogEntry> entry;
    std::size_t textStart = 0;
    std::size_t seen = 0;
    bool stopped = false;
    // An entry is complete only when the next first line arrives, so each visit runs one entry
    // late and the last one may fall after the loop. With count 2 and entries A, B, C, reading C's
    // line visits B, brings `seen` to 2 and ends the walk before C is kept.
    file.ForEachLine([&](const std::string& line) {
        std::size_t start = 0;
        if (std::optional<LogEntry> next = ParseFirstLine(line, start)) {
            if (entry && !visit(*entry)) return !(stopped = true);
            if (entry && ++seen == count) {
                entry.reset();
                return false;
            }
            entry = std::move(next);
            textStart = start;
        } else if (entry) {
            // A continuation line, indented under the first line's text.
            std::size_t indent = 0;
            while (indent < textStart && indent < line.size() && line[indent] == ' ') ++indent;
            entry->text += '\n';
            entry->text += line.substr(indent);
        }
        return true;
    });
    if (stopped) return false;
    return !entry || visit(*entry);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    auto [game, real] = s.clock ? s.clock() : std::pair{0.0, 0.0};
    LogEntry entry{level, std::string(text), game, real};
    if (s.echo) {
        if (s.echoPlain)
            s.echo->info(Format(LogEntry{level, StripMarkup(text), game, real}));
        else
            s.echo->info(Format(entry));
    }
    // The file is released before the nested Write, which therefore cannot fail on it again. The
    // error line is counted and captured ahead of the entry that triggered it.
    if (s.file && !s.file->Append(Format(entry) + '\n')) {
        // A full disk or a file size limit: one line says so, and the log goes on without the file.
        const std::string why = s.file->Error();
        s.file.reset();
        Write(LogLevel::Error, fmt::format("Log: {}; the log goes on without the file", why));
    }
    ++s.written;
    ++s.counts[static_cast<std::size_t>(level)];
    s.captured.push_back(std::move(entry));
    while (s.captured.size() > s.captureLimit) s.captured.pop_front();
}

void Log::SetEcho(bool on) {
    LogState& s = State();
    s.echo = on ? MakeLogger("stderr", std::make_shared<spdlog::sinks::stderr_sink_st>()) : nullptr;
    s.echoPlain = on && isatty(STDERR_FILENO) == 1;
}

void Log::SetFile(const std::filesystem::path& file, std::uintmax_t rotateAt) {
    LogState& s = State();
    // The old file is closed first, so after a failed open there is no file and the error line
    // reaches only the echo and the capture.
    s.file.reset();
    if (file.empty()) return;
    auto opened = std::make_unique<RotatingFile>(file, rotateAt);
    if (!opened->IsOpen()) {
        Write(LogLevel::Error, fmt::format("Cannot open log file {}: {}", file.string(), opened->Error()));
        return;
    }
    s.file = std::move(opened);
    s.fileFirst = s.written;
}

void Log::SetClock(std::function<std::pair<double, double>()> clock) { State().clock = std::move(clock); }

void Log::SetCaptureLimit(std::size_t lines) {
    LogState& s = State();
    s.captureLimit = std::max<std::size_t>(1, lines);
    while (s.captured.size() > s.captureLimit) s.captured.pop_front();
}

const std::deque<LogEntry>& Log::Captured() { return State().captured; }

void Log::ClearCapture() {
    LogState& s = State();
    s.captured.clear();
    s.written = 0;
    s.counts = {};
    s.fileFirst = 0;
    // Starting a new run makes the file's next entry number 0 again, in step with the counters
    // that ForEach subtracts.
    if (s.file) s.file->StartRun();
}

void Log::ForEach(const std::function<bool(const LogEntry&)>& visit) {
    const LogState& s = State();
    // Lines older than the capture are in the file when it was open when they were written, and
    // as far as its rotation has kept them.
    const std::size_t firstCaptured = s.written - s.captured.size();
    // With 5000 lines written, 4096 captured and a file open from the start with nothing dropped,
    // firstCaptured is 904 and firstOnDisk 0, so 904 entries come from the file. Without a file
    // the two are equal and the file pointer is not touched.
    const std::size_t firstOnDisk = s.file ? s.fileFirst + s.file->Dropped() : firstCaptured;
    if (firstCaptured > firstOnDisk && !VisitFileEntries(*s.file, firstCaptured - firstOnDisk, visit)) return;
    // `visit` must not log: Write changes this deque and would invalidate the loop's iterators.
    for (const LogEntry& e : s.captured)
        if (!visit(e)) return;
}

bool Log::Contains(std::string_view text) {
    bool found = false;
    ForEach([&](const LogEntry& e) {
        found = e.text.find(text) != std::string::npos;
        return !found;
    });
    return found;
}

std::size_t Log::Count(LogLevel level) { return State().counts[static_cast<std::size_t>(level)]; }

std::size_t Log::Written() { return State().written; }

// The spaces after each newline match the prefix in length; they also keep a continuation line
// that begins with '[' from being read back as a new entry.
std::string Log::Format(const LogEntry& entry) {
    std::string out = Prefix(entry);
    const std::size_t indent = out.size();
    for (char c : entry.text) {
        out += c;
        if (c == '\n') out.append(indent, ' ');
    }
    return out;
}

std::string Log::StripMarkup(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kTags = {"<b>", "</b>", "<i>", "</i>", "</color>", "<color="};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t skip = 0;
        if (text[i] == '<') {
            for (std::string_view tag : kTags) {
                if (!text.substr(i).starts_with(tag)) continue;
                if (tag == "<color=") {
                    const std::size_t close = text.find('>', i);
                    // For "<color=red>Hi" at i = 0, close is 10 and skip 11. Without a closing '>'
                    // skip stays 0 and the '<' is copied as ordinary text.
                    if (close != std::string_view::npos) skip = close + 1 - i;
                } else {
                    skip = tag.size();
                }
                break;
            }
        }
        if (skip) {
            i += skip;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace kiko
