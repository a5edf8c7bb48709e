/*
 * Turns events from both analytics sinks into one ordered record, kept in memory and, with a
 * profile, in a file of JSON lines. CustomEvent and LogEvent build an event and hand it to Record,
 * which stamps the time, appends the line and then trims memory. ForEach joins the two stores
 * again: it parses the events that memory no longer holds from the file, then visits those in
 * memory.
 */
#include "platform/sdk/analytics/Analytics.h"

#include <fmt/format.h>

namespace kiko {
namespace {

Json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

}  // namespace

// When a key occurs more than once, the first value is returned.
std::optional<std::string> AnalyticsEvent::Text(std::string_view key) const {
    for (const auto& [parameter, value] : parameters) {
        if (parameter != key) continue;
        return std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    return v;
                else if constexpr (std::is_same_v<V, bool>)
                    return v ? "true" : "false";
                else
                    return fmt::format("{}", v);
            },
            value);
    }
    return std::nullopt;
}

// Repeated keys collapse to the last value, as a JSON object holds each key once. dump() without
// indentation escapes line breaks inside strings, so an event stays on one line.
std::string AnalyticsEvent::ToJsonLine() const {
    Json params = Json::object();
    for (const auto& [key, value] : parameters) params[key] = ToJson(value);
    return Json{{"sink", sink}, {"name", name}, {"parameters", params}, {"realtime", realtime}}.dump();
}

namespace {

// The event of one line that ToJsonLine wrote, or nothing for a line that is not one (a line cut
// short by a crash of an earlier run).
std::optional<AnalyticsEvent> ParseJsonLine(const std::string& line) {
    // With exceptions turned off, broken text gives a discarded value, which fails the is_object
    // test.
    const Json json = Json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) return std::nullopt;
    AnalyticsEvent event{json.value("sink", ""), json["name"].get<std::string>(), {}, json.value("realtime", 0.0)};
    if (const auto params = json.find("parameters"); params != json.end() && params->is_object()) {
        for (const auto& [key, value] : params->items()) {
            if (value.is_boolean()) event.parameters.emplace_back(key, value.get<bool>());
            else if (value.is_number_integer()) event.parameters.emplace_back(key, value.get<std::int64_t>());
            else if (value.is_number()) event.parameters.emplace_back(key, value.get<double>());
            else if (value.is_string()) event.parameters.emplace_back(key, value.get<std::string>());
        }
    }
    return event;
}

}  // namespace

AnalyticsRecorder::AnalyticsRecorder(Engine& engine) {
    const auto& profile = engine.Config().profile;
    if (profile.empty()) return;
    m_file = std::make_unique<RotatingFile>(profile / "analytics.jsonl");
    if (!m_file->IsOpen()) {
        Log::Error(fmt::format("Analytics: {}; analytics stay in memory", m_file->Error()));
        // With no file object, Record never trims, so the events in memory are the complete
        // record.
        m_file.reset();
    }
}

void AnalyticsRecorder::Record(AnalyticsEvent event) {
    // Overwrites the 0 that the senders put there.
    event.realtime = Engine::Current().GetClock().realtime;
    if (m_file && m_file->IsOpen() && !m_file->Append(event.ToJsonLine() + '\n')) {
        // A full disk: the events already written stay readable there; the rest stay in memory.
        Log::Error(fmt::format("Analytics: {}; analytics stay in memory", m_file->Error()));
    }
    ++m_sent;
    m_events.push_back(std::move(event));
    // Trims just while the file is open, after the append, so the event removed has been written
    // already. The 4097th event pushes out the first.
    if (m_events.size() > kCaptureLimit && m_file && m_file->IsOpen()) m_events.pop_front();
}

void AnalyticsRecorder::ForEach(const std::function<bool(const AnalyticsEvent&)>& visit) const {
    // The events older than the capture, as far as the file and its rotation kept them.
    const std::size_t older = m_sent - m_events.size();
    // With 5000 events sent and 4096 in memory, 904 are older; if the file has dropped 100 of
    // those, 804 are left to read. If it dropped 904 or more, the file isn't read.
    std::size_t unread = m_file && older > m_file->Dropped() ? older - m_file->Dropped() : 0;
    bool stopped = false;
    if (unread > 0)
        m_file->ForEachLine([&](const std::string& line) {
            const std::optional<AnalyticsEvent> event = ParseJsonLine(line);
            // A line that is no event is skipped without being counted, otherwise reading would
            // stop one event short.
            if (!event) return true;
            // Sets the flag and returns false in one step. The flag tells a visitor that wants no
            // more from a read that simply reached its count.
            if (!visit(*event)) return !(stopped = true);
            // The file also holds the events still in memory, so reading on past the count would
            // visit those twice.
            return --unread > 0;
        });
    if (stopped) return;
    for (const AnalyticsEvent& e : m_events)
        if (!visit(e)) return;
}

Analytics::AnalyticsResult Analytics::CustomEvent(const std::string& name,
                                                  const std::vector<std::pair<std::string, AnalyticsValue>>& data) {
    AnalyticsEvent event{"engine", name, data, 0};
    Engine::Current().Service<AnalyticsRecorder>().Record(std::move(event));
    // Ok is returned even when the event could not be written to the file.
    return AnalyticsResult::Ok;
}

void AnalyticsService::LogEvent(const std::string& name) { LogEvent(name, {}); }

void AnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    AnalyticsEvent event{"service", name, {}, 0};
    for (const Parameter& p : parameters) event.parameters.emplace_back(p.name, p.value);
    Engine::Current().Service<AnalyticsRecorder>().Record(std::move(event));
}

}  // namespace kiko
