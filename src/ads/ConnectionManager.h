#pragma once
// The start-up internet probe: requests every address of the product's website list at once and
// answers with the first that works, or with a failure once all of them have failed.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kiko::QuonInternetAvailability {

enum class ConnectionResult { Working = 0, NetorkCardDisabled = 1, CannotReachWebsite = 2 };
constexpr auto EnumNames(ConnectionResult) {
    return std::to_array<EnumEntry<ConnectionResult>>({{ConnectionResult::Working, "Working"},
                                                       {ConnectionResult::NetorkCardDisabled, "NetorkCardDisabled"},
                                                       {ConnectionResult::CannotReachWebsite, "CannotReachWebsite"}});
}

/// The addresses the probe requests: the settings record at resource path "WebsiteSettingsData".
struct WebsiteSettings {
    std::vector<std::string> websitesToPing;

    static void Describe(TypeInfo<WebsiteSettings>& t) { t.Field("websitesToPing", &WebsiteSettings::websitesToPing); }
};

using CompleteMethod = std::function<void(ConnectionResult)>;

class ConnectionManager : public Behaviour {
public:
    static inline Ref<ConnectionManager> instance;
    /// Requests still outstanding in the current check.
    int availableServers = 0;
    /// An answer has been given in the current check.
    bool isInternetAvailable = false;

    /// The manager; made on a new object "ConnectionManager" on first use.
    static ConnectionManager& Instance();

    /// Runs one check; `completeMethod` is called once, on the main thread.
    void CheckConnection(CompleteMethod completeMethod);
    /// Requests `url` (7 s timeout), waits 2 s of real time, and answers unless another has.
    Routine TestURL(std::string url, CompleteMethod completeMethod);

    /// Raised with each check's answer, before its complete method: what the app learnt of the
    /// internet (the program gives it to the ad network).
    static inline Event<ConnectionResult> answered;

private:
    /// Ends the current check with `result`.
    void Answer(const CompleteMethod& completeMethod, ConnectionResult result);
};

struct Network {
    /// Checks the internet once: a second call while a check runs, or after the internet was
    /// found, answers NetorkCardDisabled at once.
    static void IsAvailable(CompleteMethod completeMethod);
};

}  // namespace kiko::QuonInternetAvailability
