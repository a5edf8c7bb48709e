#include "platform/device/HostDevice.h"

#include "platform/engine/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace kiko::detail {

// A page learns no model or battery; its memory is the most the wasm heap may grow to.
HostFacts ReadHost() {
    return {"Web browser (WebAssembly)", "Browser",
            static_cast<int>(emscripten_get_heap_max() / (1024 * 1024)), -1};
}

// HTTP has no network in this build yet, so the device says so too.
NetworkReachability HostReachability() { return NetworkReachability::NotReachable; }

// A new tab, from the page's thread; under node (no window) the address is only logged.
void StartBrowser(const std::string& url) {
    const bool opened = MAIN_THREAD_EM_ASM_INT(
        {
            if (typeof window === "undefined") return 0;
            window.open(UTF8ToString($0), "_blank", "noopener");
            return 1;
        },
        url.c_str());
    if (!opened) Log::Info("No browser window to open " + url + " in");
}

}  // namespace kiko::detail
