// Stored reminder rows: the input's first line is a row's key, the rest its text, read back by
// the next run's local notifications as a damaged profile would hand them over, then delivered by
// a wall clock that moves on by a day and by the longest away the driver allows.

#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefsStore.h"
#include "platform/sdk/notifications/LocalNotifications.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string key = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? std::string{} : input.substr(newline + 1);
    const fs::path file = kiko::fuzz::Scratch() / "profile" / "prefs.db";
    std::error_code ec;
    fs::remove_all(file.parent_path(), ec);
    {
        kiko::PrefsStore store(file);
        store.SetRow("notifications", key, text);
        store.Commit();
    }
    fs::create_directories(kiko::fuzz::Scratch() / "assets", ec);
    {
        kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::Scratch() / "assets", {}, file, {}, {}});
        kiko::LocalNotifications& notifications = engine.Service<kiko::LocalNotifications>();
        // Ids after the stored ones must not wrap.
        const std::int64_t id = notifications.Send({"title", "text", {}, {}, {}}, 60);
        for (const kiko::ScheduledNotification& entry : notifications.Scheduled())
            if (entry.id != id && entry.id >= id) __builtin_trap();
        for (const double away : {86400.0, 1e7}) {
            engine.SetPaused(true);
            engine.AdvanceWallClock(away);
            engine.SetPaused(false);
            engine.Frame(1.0 / 60);
        }
        bool delivered = false;
        for (const kiko::ScheduledNotification& entry : notifications.Delivered()) delivered |= entry.id == id;
        if (!delivered) __builtin_trap();  // the reminder a minute ahead came
    }
    kiko::Log::ClearCapture();
    return 0;
}
