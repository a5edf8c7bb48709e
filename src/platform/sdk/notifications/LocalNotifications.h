#pragma once
// The platform's local notifications, as a phone's notification package offers them: reminders
// scheduled a delay ahead on the wall clock (Engine::Now), cancelled together, and delivered when
// their time comes, even while the app is paused or not running. The schedule is kept in the
// profile's preference file (table "notifications", written by the store's commits), so it
// survives the program being killed; a reminder whose time passed while the program did not run
// is delivered when the schedule is next read. A delivery is logged (and kept for the driver and
// the tests); the desktop client also has it shown by the desktop's notification service
// (ShowOnDesktop). Headless, the log is all the desktop sees of it.

#include "platform/engine/Engine.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kiko {

class DesktopNotifier;

/// One reminder as the game hands it over.
struct LocalNotification {
    std::string title;
    std::string text;
    /// Icon names; empty: the package's defaults.
    std::string smallIcon;
    std::string largeIcon;
    /// Handed back to the app when it is opened from the reminder.
    std::string intentData;
};

/// A reminder the platform holds: scheduled, or delivered in this run.
struct ScheduledNotification {
    std::int64_t id = 0;
    LocalNotification notification;
    std::chrono::system_clock::time_point fireTime;
};

class LocalNotifications : public EngineService {
public:
    /// Reads the stored schedule and delivers what fell due while the program did not run.
    explicit LocalNotifications(Engine& engine);
    ~LocalNotifications() override;

    /// The running engine's notifications.
    [[nodiscard]] static LocalNotifications& Current();

    /// The package's start: with `cancelPending`, every reminder scheduled earlier is cancelled.
    void Initialize(bool cancelPending);
    /// Schedules `notification` `delaySeconds` of wall-clock time from now; returns its id.
    std::int64_t Send(LocalNotification notification, double delaySeconds);
    /// Cancels every reminder not yet delivered.
    void CancelAll();
    /// From now on also shows each delivered reminder through the desktop's notification
    /// service, as app `appName`; for the desktop client, never headless.
    void ShowOnDesktop(const std::string& appName);

    /// The reminders waiting, soonest first.
    [[nodiscard]] const std::vector<ScheduledNotification>& Scheduled() const { return m_scheduled; }
    /// The reminders delivered in this run, in the order delivered.
    [[nodiscard]] const std::vector<ScheduledNotification>& Delivered() const { return m_delivered; }

    /// On resume: delivers what fell due while the app was away.
    void OnApplicationPause(bool paused) override;

private:
    void Load();
    void DeliverDue();
    /// Makes sure a delivery check is posted for the soonest reminder: posts one unless the one
    /// pending comes as soon (a superseded post finds itself stale and does nothing).
    void WakeForNext();
    void Store(const ScheduledNotification& entry);
    void Unstore(std::int64_t id);

    Engine& m_engine;
    std::unique_ptr<DesktopNotifier> m_desktop;
    std::vector<ScheduledNotification> m_scheduled;
    std::vector<ScheduledNotification> m_delivered;
    std::int64_t m_nextId = 1;
    // The delivery check posted last, by real time; only it acts, stale ones do nothing.
    bool m_wakePending = false;
    double m_wakeDue = 0;
    std::uint64_t m_wakeGeneration = 0;
};

}  // namespace kiko
