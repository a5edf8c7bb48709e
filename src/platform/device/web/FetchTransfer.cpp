#include "platform/device/WebTransfer.h"

#include <emscripten/emscripten.h>

#include <condition_variable>
#include <mutex>
#include <unordered_map>

// HTTP GET through the page's fetch (web/fetch.js). The fetch runs on the page's thread, which is
// free while the program runs on a thread of its own; the worker that asked waits for its answer
// (or its cancel), so the request keeps the desktop's life: a result at the start of a frame, a
// cancel that ends the wait at once.
extern "C" {
// Starts the fetch on the page's thread; its answer comes to kiko_fetch_done with `id`.
void kiko_fetch_start(int id, const char* url, int timeoutSeconds, double maxBodyBytes, int keepBody);
// Ends the fetch `id` without an answer.
void kiko_fetch_abort(int id);
}

namespace kiko::detail {
namespace {

class FetchTransfer;

/// The transfers that wait for an answer, by id: the page's thread finds its transfer here, and a
/// transfer that stopped waiting is no longer found.
struct Waiting {
    std::mutex mutex;
    std::unordered_map<int, FetchTransfer*> byId;
    int lastId = 0;
};

Waiting& Transfers() {
    static auto* waiting = new Waiting;  // the page's thread may answer while the program ends
    return *waiting;
}

class FetchTransfer final : public WebTransfer {
public:
    using WebTransfer::WebTransfer;

    /// The answer to fetch `id`, from the page's thread.
    static void Answer(int id, WebResponse response) {
        Waiting& waiting = Transfers();
        const std::lock_guard<std::mutex> lock(waiting.mutex);
        const auto it = waiting.byId.find(id);
        if (it == waiting.byId.end()) return;  // cancelled meanwhile
        it->second->m_response = std::move(response);
        it->second->m_answered = true;
        it->second->m_changed.notify_all();
    }

private:
    WebResponse Perform() override {
        // The page's fetch takes any scheme it knows (data:, blob:...): only http and https are asked.
        if (!url.starts_with("http://") && !url.starts_with("https://"))
            return {WebRequestResult::ConnectionError, 0, "only http and https addresses are fetched", {}};
        Waiting& waiting = Transfers();
        int id = 0;
        {
            const std::lock_guard<std::mutex> lock(waiting.mutex);
            id = ++waiting.lastId;
            waiting.byId.emplace(id, this);
        }
        // Waits until the fetch has read the address, so the text need not outlive the call.
        kiko_fetch_start(id, url.c_str(), static_cast<int>(m_timeout), static_cast<double>(m_maxBodyBytes),
                         m_keepBody ? 1 : 0);
        std::unique_lock<std::mutex> lock(waiting.mutex);
        m_changed.wait(lock, [this] { return m_answered || Cancelled(); });
        waiting.byId.erase(id);
        const bool answered = m_answered;
        lock.unlock();
        if (!answered) kiko_fetch_abort(id);
        return std::move(m_response);
    }

    void Wake() override {
        const std::lock_guard<std::mutex> lock(Transfers().mutex);
        m_changed.notify_all();
    }

    // Guarded by Transfers().mutex.
    std::condition_variable m_changed;
    bool m_answered = false;
    WebResponse m_response;
};

}  // namespace

std::shared_ptr<WebTransfer> NewTransfer(std::string url) { return std::make_shared<FetchTransfer>(std::move(url)); }

}  // namespace kiko::detail

extern "C" {
// The answer of fetch `id`, called by web/fetch.js on the page's thread: how it ended (a
// WebRequestResult), the status (0: none), what went wrong and the body.
EMSCRIPTEN_KEEPALIVE void kiko_fetch_done(int id, int result, int status, const char* error, const char* body,
                                          int bodyLength) {
    std::string text;
    if (body != nullptr) text.assign(body, static_cast<std::size_t>(bodyLength));
    kiko::detail::FetchTransfer::Answer(
        id, {static_cast<kiko::WebRequestResult>(result), status, error != nullptr ? error : "", std::move(text)});
}
}

namespace kiko {

// The page's cookies belong to the browser, which keeps them: a page cannot forget them.
void WebRequest::ClearCookieCache() {}

}  // namespace kiko
