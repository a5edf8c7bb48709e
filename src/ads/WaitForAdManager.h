#pragma once
// The ad break: the "Please Wait" menu that level scripts open at objectives. It stops game time,
// asks for an interstitial after 2 s of real time, resumes game time 0.1 s later and closes.

#include "platform/engine/Behaviour.h"

namespace kiko {

class WaitForAdManager : public Behaviour {
public:
    /// Real seconds from opening to the interstitial request.
    static constexpr double kRequestDelay = 2;
    /// Real seconds from the request to resuming game time and closing.
    static constexpr double kCloseDelay = 0.1;

    /// Stops game time and starts the ad break.
    void Awake() override;

private:
    Routine AdBreak();
};

}  // namespace kiko
