/*
 * Passes tracking answers to listeners through one event. The constructor keeps the configured
 * answer, the first Listen queues it, and Answer raises it just like one given from outside.
 */
#include "platform/sdk/tracking/TrackingPrompt.h"

#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"

namespace kiko {

TrackingPrompt::TrackingPrompt(Engine& engine) : m_engine(engine) {
    if (const Asset<TrackingPromptSettings> settings = Asset<TrackingPromptSettings>::Load(kSettingsPath))
        m_settingsResult = settings->result;
}

TrackingPrompt& TrackingPrompt::Current() { return Engine::Current().Service<TrackingPrompt>(); }

Event<const std::string&>::Token TrackingPrompt::Listen(std::function<void(const std::string&)> listener) {
    const auto token = m_answered.Subscribe(std::move(listener));
    // The exchange empties the field as the answer is queued, so a second Listen posts nothing.
    if (!m_settingsResult.empty()) m_engine.PostAfter(0, [this, result = std::exchange(m_settingsResult, {})] { Answer(result); });
    return token;
}

void TrackingPrompt::Answer(const std::string& result) {
    Log::Info("Tracking prompt answered: " + result);
    m_engine.CallGame([this, result] { m_answered.Raise(result); });
}

KIKO_DATA_FILE(TrackingPrompt::kSettingsPath, CheckRecordFile<TrackingPromptSettings>);

}  // namespace kiko
