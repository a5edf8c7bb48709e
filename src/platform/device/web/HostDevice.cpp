#include "platform/device/HostDevice.h"

#include "platform/engine/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <cstdlib>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

extern "C" {
// The page's origin as a new text (freed by the caller), or null outside a page (web/fetch.js).
char* kiko_page_origin();
}

namespace kiko::detail {

// A page learns no model or battery; its memory is the most the wasm heap may grow to.
HostFacts ReadHost() {
    return {"Web browser (WebAssembly)", "Browser",
            static_cast<int>(emscripten_get_heap_max() / (1024 * 1024)), -1};
}

// The browser says whether it is online; outside a page (node) there is no fetch to reach anything.
NetworkReachability HostReachability() {
    const bool online = EM_ASM_INT(
        { return typeof fetch == "function" && typeof navigator != "undefined" && navigator.onLine ? 1 : 0; });
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::string PageOrigin() {
    char* origin = kiko_page_origin();
    if (origin == nullptr) return {};
    std::string text(origin);
    std::free(origin);
    return text;
}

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
