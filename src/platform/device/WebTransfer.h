#pragma once
// What the desktop's transfer (libcurl, CurlTransfer.cpp) and the browser's (the page's fetch,
// web/FetchTransfer.cpp) share: the request's state, the hand-over of the result to the main
// thread and the cancel flag. WebRequest.cpp drives either. Internal to the device layer.

#include "platform/device/WebRequest.h"
#include "platform/device/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

namespace kiko::detail {

struct WebResponse {
    WebRequestResult result = WebRequestResult::InProgress;
    long code = 0;
    std::string error;
    std::string text;
};

/// One transfer, shared by the request and its worker thread. The worker reads only the URL, the
/// settings and the cancel flag; the public fields are written on the main thread alone, by the
/// result the worker posts.
class WebTransfer : public WorkerJob {
public:
    explicit WebTransfer(std::string address) : url(std::move(address)) {}

    /// Readies the transfer on the main thread, before its worker starts.
    void Prepare(int timeoutSeconds, std::size_t bodyLimit, bool keep) {
        sent = true;
        m_timeout = std::max(0, timeoutSeconds);
        m_maxBodyBytes = bodyLimit;
        m_keepBody = keep;
    }

    std::function<void()> Run() final {
        WebResponse response = Perform();
        if (m_cancelled) return {};
        return [this, response = std::move(response)] {
            if (m_cancelled) return;  // disposed of after the worker finished
            result = response;
            done = true;
        };
    }

    void Cancel() final {
        m_cancelled = true;
        Wake();
    }

    const std::string url;
    bool sent = false;
    bool done = false;
    WebResponse result;

protected:
    /// The transfer itself, on the worker thread.
    virtual WebResponse Perform() = 0;
    /// Wakes a Perform that waits, once the cancel flag is set; called on the main thread.
    virtual void Wake() = 0;
    [[nodiscard]] bool Cancelled() const { return m_cancelled; }

    long m_timeout = 0;
    std::size_t m_maxBodyBytes = 0;
    bool m_keepBody = true;

private:
    std::atomic<bool> m_cancelled{false};
};

/// A transfer of the host's kind (libcurl, or the browser's fetch) for `url`.
std::shared_ptr<WebTransfer> NewTransfer(std::string url);

}  // namespace kiko::detail
