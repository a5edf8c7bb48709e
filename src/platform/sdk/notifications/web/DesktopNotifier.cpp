#include "platform/sdk/notifications/DesktopNotifier.h"

#include "platform/engine/Log.h"

#include <emscripten/emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

// In a browser reminders are the page's notifications (the Notification API, on the page's
// thread) where the player has granted them; elsewhere (not granted, node) they are only logged
// by their caller, as on a desktop where no service answers.
namespace kiko {
namespace {

// Whether the page may show notifications: 1 granted, 0 not (yet), -1 never here.
int Permission() {
    return MAIN_THREAD_EM_ASM_INT({
        if (typeof Notification == "undefined") return -1;
        return Notification.permission == "granted" ? 1 : Notification.permission == "denied" ? -1 : 0;
    });
}

}  // namespace

struct DesktopNotifier::Library {};

DesktopNotifier::DesktopNotifier(const std::string&) {
    if (Permission() == -1) {
        Log::Warning("The page may show no notifications: reminders are only logged");
        m_answering = false;
        return;
    }
    // The browser asks the player (it may wait for a tap first); the answer counts from then on.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Notification.permission == "default") Notification.requestPermission().catch(function(){});
    });
}

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!m_answering) return false;
    // Not granted yet, or any more: only logged this time, asked again next time.
    return MAIN_THREAD_EM_ASM_INT(
               {
                   if (typeof Notification == "undefined" || Notification.permission != "granted") return 0;
                   new Notification(UTF8ToString($0), {body : UTF8ToString($1)});
                   return 1;
               },
               title.c_str(), text.c_str()) == 1;
}

}  // namespace kiko
