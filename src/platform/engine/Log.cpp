#include "platform/engine/Log.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <memory>

namespace kiko {
namespace {

struct LogState {
    std::vector<LogEntry> captured;
    std::function<std::pair<double, double>()> clock;
    std::shared_ptr<spdlog::logger> echo;
    std::shared_ptr<spdlog::logger> file;
};

LogState& State() {
    static LogState state;
    return state;
}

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

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    auto [game, real] = s.clock ? s.clock() : std::pair{0.0, 0.0};
    s.captured.push_back(LogEntry{level, std::string(text), game, real});
    if (s.echo || s.file) {
        std::string line = Format(s.captured.back());
        if (s.echo) s.echo->info(line);
        if (s.file) s.file->info(line);
    }
}

void Log::SetEcho(bool on) {
    State().echo = on ? MakeLogger("stderr", std::make_shared<spdlog::sinks::stderr_sink_st>()) : nullptr;
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    s.file.reset();
    if (file.empty()) return;
    try {
        s.file = MakeLogger("file", std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string()));
    } catch (const spdlog::spdlog_ex& e) {
        Write(LogLevel::Error, fmt::format("Cannot open log file {}: {}", file.string(), e.what()));
    }
}

void Log::SetClock(std::function<std::pair<double, double>()> clock) { State().clock = std::move(clock); }

const std::vector<LogEntry>& Log::Captured() { return State().captured; }

void Log::ClearCapture() { State().captured.clear(); }

bool Log::Contains(std::string_view text) {
    for (const LogEntry& e : State().captured)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

std::string Log::Format(const LogEntry& entry) {
    return fmt::format("[{:7.3f} r {:7.3f}] {:<5} {}", entry.gameTime, entry.realTime, LevelName(entry.level),
                       entry.text);
}

}  // namespace kiko
