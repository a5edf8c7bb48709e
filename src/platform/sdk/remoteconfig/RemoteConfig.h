#pragma once
// The remote-configuration service: key → value pairs fetched from a JSON document, activated,
// and read through string, double and boolean views. Fetches and activations complete on the
// main thread at the start of a later frame.
//
// Where the document comes from (settings record RemoteConfig/Settings):
//   { "url": "https://config.example.com/kiko.json",   fetched over HTTP when set;
//     "profileFile": "remote-config.json",              else this file of the player's profile
//     "document": "RemoteConfig/Defaults",              when present; else this shipped asset
//     "latency": 0.2, "timeout": 10,                    real seconds
//     "behaviour": "normal", "throttleSeconds": 3600 }
// A document is one JSON object; strings are kept as they are, numbers and booleans as their
// JSON text, objects and arrays as their JSON text. The behaviour makes every fetch end as the
// service's failures do: "failure", "throttle", "pending" or "timeout" (no answer until the
// timeout, then a failure). While the device reports no network every fetch fails.

#include "platform/engine/Engine.h"
#include "platform/engine/Enum.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiko {

class WebRequest;

namespace remoteconfig {

/// A value that does not read as the view asked for.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One remote value and its three views.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : m_text(std::move(text)) {}

    [[nodiscard]] const std::string& StringValue() const { return m_text; }
    /// The text as a number; throws ValueError when it is none.
    [[nodiscard]] double DoubleValue() const;
    /// "true", "t", "yes", "y", "on", "1" and "false", "f", "no", "n", "off", "0", "" (any case);
    /// throws ValueError for anything else.
    [[nodiscard]] bool BooleanValue() const;

    friend bool operator==(const ConfigValue&, const ConfigValue&) = default;

private:
    std::string m_text;
};

using Values = std::map<std::string, ConfigValue>;

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FailureReason { Invalid = 0, Throttled = 1, Error = 2 };
/// How the fetch task ended.
enum class TaskStatus { RanToCompletion, Faulted, Canceled };
enum class FetchBehaviour { normal, failure, throttle, pending, timeout };

constexpr auto EnumNames(FetchBehaviour) {
    return std::to_array<EnumEntry<FetchBehaviour>>({{FetchBehaviour::normal, "normal"},
                                                     {FetchBehaviour::failure, "failure"},
                                                     {FetchBehaviour::throttle, "throttle"},
                                                     {FetchBehaviour::pending, "pending"},
                                                     {FetchBehaviour::timeout, "timeout"}});
}

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FailureReason LastFetchFailureReason = FailureReason::Invalid;
    std::chrono::system_clock::time_point ThrottledEndTime{};
    std::chrono::system_clock::time_point FetchTime{};
};

struct RemoteConfigSettings {
    std::string url;
    std::string profileFile = "remote-config.json";
    std::string document = "RemoteConfig/Defaults";
    double latency = 0.2;
    double timeout = 10;
    FetchBehaviour behaviour = FetchBehaviour::normal;
    double throttleSeconds = 3600;

    static void Describe(TypeInfo<RemoteConfigSettings>& t);
};

class RemoteConfig : public EngineService {
public:
    static constexpr const char* kSettingsPath = "RemoteConfig/Settings";

    explicit RemoteConfig(Engine& engine);
    ~RemoteConfig() override;

    /// The running engine's service.
    [[nodiscard]] static RemoteConfig& DefaultInstance() { return Engine::Current().Service<RemoteConfig>(); }

    /// Fetches the document unless the values fetched last are younger than `cacheExpiration`;
    /// `done` runs on the main thread with how the task ended. A fetch while one runs waits for it.
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done);
    /// Makes the fetched values the active ones at once; `done` (whether they changed) runs on
    /// the main thread in a later frame.
    void ActivateAsync(std::function<void(bool activated)> done);
    /// The active values.
    [[nodiscard]] const Values& AllValues() const { return m_active; }
    [[nodiscard]] const ConfigInfo& Info() const { return m_info; }

private:
    void After(double seconds, std::function<void()> run);
    /// Checks the HTTP fetch in each frame until it has its answer.
    void PollRequest();
    /// Reads the document from the profile file or the shipped asset; false with a log line when bad.
    bool ReadLocal(Values& out);
    /// The values of a document; false with a log line when it is not a JSON object.
    static bool ReadValues(const Json& document, const std::string& where, Values& out);
    void Finish(FetchStatus status, FailureReason reason, TaskStatus task);

    Engine& m_engine;
    RemoteConfigSettings m_settings;
    ConfigInfo m_info;
    Values m_fetched;
    Values m_active;
    bool m_fetchedOnce = false;
    std::vector<std::function<void(TaskStatus)>> m_waiting;
    std::unique_ptr<WebRequest> m_request;
};

}  // namespace remoteconfig
}  // namespace kiko
