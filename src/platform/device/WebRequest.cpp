/*
 * Drives one transfer shared with a worker thread: sending hands it over, the posted result fills
 * it on the main thread, and the getters read it there.
 */
#include "platform/device/WebRequest.h"

#include "platform/device/WebTransfer.h"
#include "platform/engine/Engine.h"

#include <cassert>

namespace kiko {

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::WebRequest(std::string url) : m_transfer(detail::NewTransfer(std::move(url))) {}

WebRequest::~WebRequest() { Dispose(); }

WaitUntil WebRequest::SendWebRequest() {
    assert(!m_transfer->sent && "SendWebRequest called twice on one request");
    // With asserts compiled out, a second call starts nothing and returns another wait on the same
    // transfer.
    if (!m_transfer->sent) {
        // Must precede Start: the worker reads these settings without a lock.
        m_transfer->Prepare(timeout, maxBodyBytes, keepBody);
        Engine::Current().Service<detail::WorkerThreads>().Start(m_transfer);
    }
    // Captures the transfer, not this, so the wait may outlive the request; after an early cancel,
    // done stays false.
    return WaitUntil([transfer = m_transfer] { return transfer->done; });
}

bool WebRequest::isDone() const { return m_transfer->done; }
WebRequestResult WebRequest::result() const { return m_transfer->result.result; }
long WebRequest::responseCode() const { return m_transfer->result.code; }
const std::string& WebRequest::error() const { return m_transfer->result.error; }
const std::string& WebRequest::downloadHandlerText() const { return m_transfer->result.text; }
const std::string& WebRequest::url() const { return m_transfer->url; }

void WebRequest::Dispose() { m_transfer->Cancel(); }

}  // namespace kiko
