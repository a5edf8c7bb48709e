#pragma once
// The tracking-transparency prompt. This platform shows the player no such prompt: its answer
// ("Authorized", "Denied", ...) comes from the settings record Settings/TrackingPrompt ("result";
// empty: never answered), handed to the first listener in the frame after it subscribes, or
// from the driver at any time. Answers reach game code through Engine::CallGame.

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"

#include <string>

namespace kiko {

struct TrackingPromptSettings {
    std::string result;
    static void Describe(TypeInfo<TrackingPromptSettings>& t) { t.Field("result", &TrackingPromptSettings::result); }
};

class TrackingPrompt : public EngineService {
public:
    static constexpr const char* kSettingsPath = "Settings/TrackingPrompt";

    explicit TrackingPrompt(Engine& engine);
    [[nodiscard]] static TrackingPrompt& Current();

    /// Calls `listener` with each answer; the settings' answer follows in the next frame, once.
    Event<const std::string&>::Token Listen(std::function<void(const std::string&)> listener);
    void Unlisten(Event<const std::string&>::Token token) { m_answered.Unsubscribe(token); }
    /// The player answered `result`.
    void Answer(const std::string& result);

private:
    Engine& m_engine;
    Event<const std::string&> m_answered;
    std::string m_settingsResult;
};

}  // namespace kiko
