#pragma once
// The two analytics sinks the game reports to: the engine's analytics service (a custom event:
// a name and a dictionary) and the analytics service SDK (a named event with typed parameters).
// The recent events are kept in memory for tests and the driver, and every event is appended as
// one JSON line to <profile>/analytics.jsonl (rotated at 8 MiB, one older file kept), from which
// the older ones of the run are read back.

#include "platform/engine/Engine.h"
#include "platform/engine/RotatingFile.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kiko {

/// A value of an event's dictionary or parameter list.
using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;

/// One event as it was sent.
struct AnalyticsEvent {
    std::string sink;  // "engine" or "service"
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;
    double realtime = 0;

    /// The parameter's value as text ("1", "0.5", "true", "abc"), or nothing when absent.
    [[nodiscard]] std::optional<std::string> Text(std::string_view key) const;
    /// The event as its JSON line.
    [[nodiscard]] std::string ToJsonLine() const;
};

/// The events of the running engine, in the order sent.
class AnalyticsRecorder : public EngineService {
public:
    /// How many recent events stay in memory; a long run keeps the rest in its file only (without
    /// a profile, and so without a file, every event stays in memory).
    static constexpr std::size_t kCaptureLimit = 4096;

    explicit AnalyticsRecorder(Engine& engine);
    void Record(AnalyticsEvent event);
    /// The most recent events (at most kCaptureLimit), oldest first.
    [[nodiscard]] const std::deque<AnalyticsEvent>& Events() const { return m_events; }
    /// Visits every event sent since the engine started, oldest first, until `visit` returns
    /// false: those older than the capture are read back from the profile's file.
    void ForEach(const std::function<bool(const AnalyticsEvent&)>& visit) const;

private:
    std::deque<AnalyticsEvent> m_events;
    std::size_t m_sent = 0;  // events since the engine started
    std::unique_ptr<RotatingFile> m_file;  // nullptr: none, or it could not be written
};

/// The engine's analytics service.
struct Analytics {
    enum class AnalyticsResult { Ok, NotInitialized };
    /// Sends a custom event with its entries in the order given; the result is informational.
    static AnalyticsResult CustomEvent(const std::string& name,
                                       const std::vector<std::pair<std::string, AnalyticsValue>>& data);
};

/// The analytics service SDK.
struct AnalyticsService {
    struct Parameter {
        std::string name;
        AnalyticsValue value;
    };
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
};

}  // namespace kiko
