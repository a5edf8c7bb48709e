#pragma once
// The reminders of an absent player: three local notifications, 12, 24 and 48 hours ahead,
// scheduled when the app loses focus and cancelled when the player is back.

#include "platform/engine/Behaviour.h"

#include <string>

namespace kiko {

class GreatNotifactions : public Behaviour {
public:
    /// Handed back to the app when the player opens it from a reminder.
    std::string customData = "Opened from a reminder";

    static void Describe(TypeInfo<GreatNotifactions>& t);

    /// Starts the notification package, cancelling the reminders scheduled earlier.
    void Start() override;
    /// Focus back: cancels the pending reminders; focus lost: schedules the three.
    void OnApplicationFocus(bool focus) override;

private:
    void Initialize();
};

}  // namespace kiko
