// The preference store opened from a file of arbitrary bytes (a damaged profile): it must open,
// read, take a write and keep it across a reopen.

#include "FuzzSupport.h"

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"

#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path folder = kiko::fuzz::Scratch() / "profile";
    std::error_code ec;
    fs::remove_all(folder, ec);  // the damaged files moved aside by the last input
    const fs::path file = kiko::fuzz::Write("profile/prefs.db", data, size);
    {
        kiko::PrefsStore store(file);
        for (const char* key : {"Coins", "Levels", "Name", ""}) {
            (void)store.Get(key);
            (void)store.GetInt(key);
            (void)store.GetFloat(key);
            (void)store.GetString(key);
        }
        store.SetInt("Coins", 42);
        store.SetString("Name", "kiko");
        store.Commit();
    }
    kiko::PrefsStore reopened(file);
    if (reopened.GetInt("Coins") != 42 || reopened.GetString("Name") != "kiko") __builtin_trap();  // a write lost
    kiko::Log::ClearCapture();
    return 0;
}
