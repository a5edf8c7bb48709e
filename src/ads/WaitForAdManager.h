#pragma once
// The ad break: the "Please Wait" menu that level scripts open at objectives. It holds a stop of
// game time, asks for an interstitial after 2 s of real time, releases its stop 0.1 s later (game
// time runs again unless another holder, such as the pause menu, still stops it) and closes.

#include "platform/engine/GameTimeStop.h"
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
    /// Closed early (the scene went): gives game time back all the same.
    void OnDestroy() override;

private:
    Routine AdBreak();

    GameTimeStop m_timeStop;
};

}  // namespace kiko
