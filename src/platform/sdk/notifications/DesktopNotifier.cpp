/*
 * Binds the handful of libnotify and GLib functions needed at run time and puts reminders on the
 * desktop through them. The constructor opens the library and initialises it, and either step
 * failing clears m_answering. Show tests that flag before it touches m_library, which is null when
 * the library could not be opened. A failed Show clears the flag as well, and no code here sets it
 * again, so one failure silences the notifier for its lifetime.
 */
#include "platform/sdk/notifications/DesktopNotifier.h"

#include "platform/engine/Log.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <type_traits>

namespace kiko {

// libnotify (and the GLib under it) is loaded when the first reminder is shown, so that a program
// that shows none loads neither. It stays loaded: GLib's types cannot be unloaded once registered.
struct DesktopNotifier::Library {
    void* handle = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_is_initted) isInitted = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;

    // The library's functions, or nothing (with the loader's reason) when it or one of them is missing.
    static std::unique_ptr<Library> Open(std::string& reason) {
        auto library = std::make_unique<Library>();
        // RTLD_NOW makes an unresolvable dependency fail here, where it can be reported, instead
        // of at a later call.
        library->handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library->handle) {
            reason = dlerror();
            return nullptr;
        }
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library->handle, name));
            return function != nullptr;
        };
        // The chain stops at the first missing name, so the dlerror() below still describes that
        // lookup. The two GLib functions are found through the same handle because dlsym also
        // searches a library's dependencies.
        if (find(library->init, "notify_init") && find(library->isInitted, "notify_is_initted") &&
            find(library->uninit, "notify_uninit") && find(library->notificationNew, "notify_notification_new") &&
            find(library->show, "notify_notification_show") && find(library->objectUnref, "g_object_unref") &&
            find(library->errorFree, "g_error_free"))
            return library;
        reason = dlerror();
        return nullptr;
    }
};

DesktopNotifier::DesktopNotifier(const std::string& appName) {
    std::string reason;
    m_library = Library::Open(reason);
    if (!m_library) {
        Log::Warning("No desktop notification library (" + reason + "): reminders are only logged");
        m_answering = false;
        return;
    }
    if (!m_library->init(appName.c_str())) {
        Log::Warning("No desktop notification service: reminders are only logged");
        m_answering = false;
    }
}

DesktopNotifier::~DesktopNotifier() {
    // A library that opened but failed to initialise has nothing to shut down.
    if (m_library && m_library->isInitted()) m_library->uninit();
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!m_answering) return false;
    NotifyNotification* notification = m_library->notificationNew(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = m_library->show(notification, &error);
    // The new notification came with a reference owned by this call; dropping it does not close
    // what is on screen.
    m_library->objectUnref(notification);
    if (!shown) {
        Log::Warning(std::string("No desktop notification service answers (") +
                     (error != nullptr ? error->message : "no reason given") + "): reminders are only logged");
        m_answering = false;
    }
    // Freed only after the warning above has read its message.
    if (error != nullptr) m_library->errorFree(error);
    return shown;
}

}  // namespace kiko
