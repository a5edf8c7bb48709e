#pragma once
// The two analytics sinks the game reports to: the engine's analytics service (a custom event:
// a name and a dictionary) and the analytics service SDK (a named event with typed parameters).
// Every event is kept in memory for tests and the driver, and appended as one JSON line to
// <profile>/analytics.jsonl.

#include "platform/engine/Engine.h"

#include <cstdint>
#include <fstream>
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
    explicit AnalyticsRecorder(Engine& engine);
    void Record(AnalyticsEvent event);
    [[nodiscard]] const std::vector<AnalyticsEvent>& Events() const { return m_events; }

private:
    std::vector<AnalyticsEvent> m_events;
    std::ofstream m_file;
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
