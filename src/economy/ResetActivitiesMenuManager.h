#pragma once
// The confirmation of the reset of activities: Yes locks every level again except the first;
// coins, characters, the current level and the settings stay as they are.

#include "platform/engine/Behaviour.h"

namespace kiko {

class ResetActivitiesMenuManager : public Behaviour {
public:
    static void Describe(TypeInfo<ResetActivitiesMenuManager>& t);

    /// Sets the furthest unlocked level back to 0 and closes.
    void Yes();
    /// Closes the confirmation.
    void NO();
};

}  // namespace kiko
