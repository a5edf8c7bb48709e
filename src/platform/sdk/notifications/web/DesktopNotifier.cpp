#include "platform/sdk/notifications/DesktopNotifier.h"

#include "platform/engine/Log.h"

// In a browser there is no desktop notification service: reminders are only logged by their
// caller, as on a desktop where none answers.
namespace kiko {

struct DesktopNotifier::Library {};

DesktopNotifier::DesktopNotifier(const std::string&) {
    Log::Warning("No desktop notification service in the browser: reminders are only logged");
    m_answering = false;
}

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::Show(const std::string&, const std::string&) { return false; }

}  // namespace kiko
