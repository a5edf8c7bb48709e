/*
 * Keeps reminders scheduled while the app is out of focus. Start and a regained focus both go
 * through Initialize, while a lost focus sends every entry of the table with customData attached.
 */
#include "economy/GreatNotifactions.h"

#include "platform/sdk/notifications/LocalNotifications.h"

namespace kiko {
namespace {

struct Reminder {
    double hours;
    const char* title;
    const char* text;
};

constexpr Reminder kReminders[] = {
    {12, "Help!!!", "Help! Kiko needs your help in her survival."},
    {24, "It`s date time.", "Help Kiko to choose clothes for her date."},
    {48, "Feeling Hungry", "Lets go hunt and bring food home."},
};

}  // namespace

void GreatNotifactions::Describe(TypeInfo<GreatNotifactions>& t) { t.Field("customData", &GreatNotifactions::customData); }

void GreatNotifactions::Start() { Initialize(); }

void GreatNotifactions::Initialize() { LocalNotifications::Current().Initialize(true); }

void GreatNotifactions::OnApplicationFocus(bool focus) {
    if (focus) {
        Initialize();
        return;
    }
    // The delay is given in seconds, so the hours are multiplied by 3600: 12 hours become 43200.
    for (const Reminder& reminder : kReminders)
        LocalNotifications::Current().Send({reminder.title, reminder.text, {}, {}, customData}, reminder.hours * 3600);
}

KIKO_COMPONENT(GreatNotifactions);

}  // namespace kiko
