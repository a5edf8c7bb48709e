#include "platform/engine/BrowserStorage.h"

#include "platform/engine/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <condition_variable>
#include <mutex>

// The storage's work runs on the page's thread (web/storage.js); the program's thread waits for
// the answer of a load or a flush, which the page's thread gives through kiko_storage_answer.
extern "C" {
void kiko_storage_mount(const char* folder);
void kiko_storage_store();
void kiko_storage_flush();
}

namespace kiko::browser {
namespace {

struct Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool ready = false;
    bool ok = false;
    std::string why;
};

Answer& TheAnswer() {
    static auto* answer = new Answer;  // the page's thread may answer as the program ends
    return *answer;
}

// Asks with `ask` and waits for the page's thread to answer; why it failed, or nothing.
template <typename Ask>
std::optional<std::string> AskAndWait(Ask ask) {
    Answer& answer = TheAnswer();
    {
        const std::lock_guard<std::mutex> lock(answer.mutex);
        answer.ready = false;
    }
    ask();
    std::unique_lock<std::mutex> lock(answer.mutex);
    answer.given.wait(lock, [&] { return answer.ready; });
    if (answer.ok) return std::nullopt;
    return answer.why;
}

bool g_kept = false;

}  // namespace

void KeepProfile(const std::filesystem::path& folder) {
    const std::string path = folder.string();
    // The window's program runs on the page's thread, which cannot wait for the storage's load
    // (the load's answer comes on that same thread).
    if (emscripten_is_main_browser_thread()) {
        Log::Warning(
            "The profile " + path +
            " is not kept by the browser (the program runs on the page's thread): it lasts as long as the page");
        return;
    }
    if (const std::optional<std::string> why = AskAndWait([&] { kiko_storage_mount(path.c_str()); })) {
        Log::Warning("The profile " + path + " is not kept by the browser (" + *why +
                     "): it lasts as long as the page");
        return;
    }
    g_kept = true;
}

void StoreProfile() {
    if (g_kept) kiko_storage_store();
}

std::optional<std::string> FlushProfile() {
    if (!g_kept) return std::nullopt;
    return AskAndWait([] { kiko_storage_flush(); });
}

}  // namespace kiko::browser

extern "C" {
// How the page's thread ended a load or a flush: ok, or why not.
EMSCRIPTEN_KEEPALIVE void kiko_storage_answer(int ok, const char* why) {
    kiko::browser::Answer& answer = kiko::browser::TheAnswer();
    const std::lock_guard<std::mutex> lock(answer.mutex);
    answer.ok = ok != 0;
    answer.why = why != nullptr ? why : "";
    answer.ready = true;
    answer.given.notify_all();
}
}
