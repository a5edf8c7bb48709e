/*
 * Shows one title and text per call through libnotify. A failed registration and a failed show
 * clear the same flag, which is not set again, so later calls return false before reaching the
 * library.
 */
#include "platform/sdk/notifications/DesktopNotifier.h"

#include "platform/engine/Log.h"

#include <libnotify/notify.h>

namespace kiko {

DesktopNotifier::DesktopNotifier(const std::string& appName) {
    if (!notify_init(appName.c_str())) {
        Log::Warning("No desktop notification service: reminders are only logged");
        m_answering = false;
    }
}

DesktopNotifier::~DesktopNotifier() {
    if (notify_is_initted()) notify_uninit();
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!m_answering) return false;
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    g_object_unref(G_OBJECT(notification));
    if (!shown) {
        Log::Warning(std::string("No desktop notification service answers (") +
                     (error != nullptr ? error->message : "no reason given") + "): reminders are only logged");
        m_answering = false;
    }
    // GLib leaves the error to its caller, so it is freed here, after the warning above has read
    // its message.
    if (error != nullptr) g_error_free(error);
    return shown;
}

}  // namespace kiko
