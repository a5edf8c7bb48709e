#include "platform/device/WebRequest.h"

#include "platform/engine/Engine.h"

#include <cassert>

// The browser's form of HTTP GET, for now without a network: every request ends as a connection
// error at the start of the next frame, as an offline device's would, so the game plays offline.
namespace kiko {

class WebRequest::Transfer {
public:
    explicit Transfer(std::string address) : url(std::move(address)) {}

    const std::string url;
    bool sent = false;
    bool done = false;
    bool cancelled = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    std::string text;  // never filled: no body arrives
};

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::WebRequest(std::string url) : m_transfer(std::make_shared<Transfer>(std::move(url))) {}

WebRequest::~WebRequest() { Dispose(); }

WaitUntil WebRequest::SendWebRequest() {
    assert(!m_transfer->sent && "SendWebRequest called twice on one request");
    if (!m_transfer->sent) {
        m_transfer->sent = true;
        Engine::Current().Post([transfer = m_transfer] {
            if (transfer->cancelled) return;
            transfer->result = WebRequestResult::ConnectionError;
            transfer->error = "no network in this build";
            transfer->done = true;
        });
    }
    return WaitUntil([transfer = m_transfer] { return transfer->done; });
}

bool WebRequest::isDone() const { return m_transfer->done; }
WebRequestResult WebRequest::result() const { return m_transfer->result; }
long WebRequest::responseCode() const { return 0; }
const std::string& WebRequest::error() const { return m_transfer->error; }
const std::string& WebRequest::downloadHandlerText() const { return m_transfer->text; }
const std::string& WebRequest::url() const { return m_transfer->url; }

void WebRequest::Dispose() { m_transfer->cancelled = true; }

// No cookie is ever received.
void WebRequest::ClearCookieCache() {}

}  // namespace kiko
