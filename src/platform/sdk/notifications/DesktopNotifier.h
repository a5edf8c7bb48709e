#pragma once
// Delivered reminders shown through the desktop's notification service (libnotify over the
// session bus, loaded with the first notifier). Where no service answers, the first failure is logged once and later reminders
// are only logged by their caller. Main thread only.

#include <memory>
#include <string>

namespace kiko {

class DesktopNotifier {
public:
    /// Registers with the notification library under `appName`.
    explicit DesktopNotifier(const std::string& appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// Shows one notification; false when no service answers (now or before).
    bool Show(const std::string& title, const std::string& text);

private:
    struct Library;
    std::unique_ptr<Library> m_library;
    bool m_answering = true;
};

}  // namespace kiko
