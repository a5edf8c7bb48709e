#include "platform/sdk/analytics/Analytics.h"

#include <fmt/format.h>

namespace kiko {
namespace {

Json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

}  // namespace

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

std::string AnalyticsEvent::ToJsonLine() const {
    Json params = Json::object();
    for (const auto& [key, value] : parameters) params[key] = ToJson(value);
    return Json{{"sink", sink}, {"name", name}, {"parameters", params}, {"realtime", realtime}}.dump();
}

AnalyticsRecorder::AnalyticsRecorder(Engine& engine) {
    const auto& profile = engine.Config().profile;
    if (profile.empty()) return;
    m_file.open(profile / "analytics.jsonl", std::ios::app);
    if (!m_file) Log::Error("Cannot open " + (profile / "analytics.jsonl").string() + "; analytics stay in memory");
}

void AnalyticsRecorder::Record(AnalyticsEvent event) {
    event.realtime = Engine::Current().GetClock().realtime;
    if (m_file) m_file << event.ToJsonLine() << '\n' << std::flush;
    m_events.push_back(std::move(event));
}

Analytics::AnalyticsResult Analytics::CustomEvent(const std::string& name,
                                                  const std::vector<std::pair<std::string, AnalyticsValue>>& data) {
    AnalyticsEvent event{"engine", name, data, 0};
    Engine::Current().Service<AnalyticsRecorder>().Record(std::move(event));
    return AnalyticsResult::Ok;
}

void AnalyticsService::LogEvent(const std::string& name) { LogEvent(name, {}); }

void AnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    AnalyticsEvent event{"service", name, {}, 0};
    for (const Parameter& p : parameters) event.parameters.emplace_back(p.name, p.value);
    Engine::Current().Service<AnalyticsRecorder>().Record(std::move(event));
}

}  // namespace kiko
