#pragma once
// Ends a level's opening cutscene: its object is switched on by the cutscene's end signal
// (DoStuff), which also opens the loading overlay. Whenever enabled it asks for an interstitial
// (not on level 9, the first fight), starts free play with the HUD (not on levels 5, 14, 16 and
// 19, which start play themselves), switches on `TurnedOn`, and 0.125 s of game time later
// switches off `TurnedOff` and removes the loading overlay (the object tagged "Loading").

#include "platform/engine/Behaviour.h"

#include <vector>

namespace kiko {

class TimelineCompleted : public Behaviour {
public:
    std::vector<Ref<GameObject>> TurnedOn;
    std::vector<Ref<GameObject>> TurnedOff;

    static void Describe(TypeInfo<TimelineCompleted>& t);

    /// The opening cutscene's end signal: opens the loading overlay and activates this object.
    void DoStuff();
    void OnEnable() override;

private:
    Routine TurnOnOff();
};

}  // namespace kiko
