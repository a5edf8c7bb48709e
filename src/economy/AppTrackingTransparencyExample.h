#pragma once
// The hook of the tracking-transparency prompt: reports the prompt's answer to the engine's
// analytics service ("AppTracking", keyed by the app's version). This platform asks nothing at
// start; the answer comes from the prompt's stand-in.

#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <string>

namespace kiko {

class AppTrackingTransparencyExample : public Behaviour {
public:
    static void Describe(TypeInfo<AppTrackingTransparencyExample>& t);

    /// Listens for the prompt's answers.
    void Awake() override;
    void OnDestroy() override;
    /// Sends "AppTracking" with one entry: the app's version → `condition`.
    void appTracking(std::string condition);

private:
    std::uint64_t m_listening = 0;
};

}  // namespace kiko
