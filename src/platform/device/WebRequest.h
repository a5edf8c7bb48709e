#pragma once
// HTTP GET on a worker thread. The transfer runs in the background; its result arrives on the
// main thread at the start of a frame, never in between:
//
//   std::unique_ptr<WebRequest> request = WebRequest::Get(url);
//   request->timeout = 7;
//   co_await request->SendWebRequest();
//   if (request->result() == WebRequestResult::Success) ... request->downloadHandlerText() ...
//
// Destroying or disposing of a request that is still running cancels its transfer, so a request
// held by a routine ends with the routine. Only http and https URLs are fetched; anything else
// fails as a connection error without a transfer. Cookies are kept for the whole process.
// A response body is kept up to `maxBodyBytes` (counted after decompression); a longer one ends
// the transfer as a data-processing error, so no server can fill the memory.

#include "platform/engine/Enum.h"
#include "platform/engine/Routine.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace kiko {
namespace detail {
class WebTransfer;
}

/// How a request ended.
enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

constexpr auto EnumNames(WebRequestResult) {
    return std::to_array<EnumEntry<WebRequestResult>>({{WebRequestResult::InProgress, "InProgress"},
                                                       {WebRequestResult::Success, "Success"},
                                                       {WebRequestResult::ConnectionError, "ConnectionError"},
                                                       {WebRequestResult::ProtocolError, "ProtocolError"},
                                                       {WebRequestResult::DataProcessingError, "DataProcessingError"}});
}

class WebRequest {
public:
    /// A GET request for `url`, not yet sent.
    [[nodiscard]] static std::unique_ptr<WebRequest> Get(std::string url);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    /// Cancels the transfer when it is still running.
    ~WebRequest();

    /// Seconds the whole transfer may take before it fails as a connection error; 0: no limit.
    /// Read when the request is sent.
    int timeout = 0;
    /// The longest response body kept, in bytes after decompression; a longer one fails the
    /// request as a DataProcessingError and keeps no text. Read when the request is sent.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    /// False: the transfer ends when the body starts, whatever its length, and only the status
    /// counts (a request that only asks whether an answer comes). Read when the request is sent.
    bool keepBody = true;

    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;

    /// Starts the transfer (once per request) and returns a wait for its end, to co_await or drop.
    WaitUntil SendWebRequest();

    /// True once the result has arrived (at the start of a frame).
    [[nodiscard]] bool isDone() const;
    [[nodiscard]] WebRequestResult result() const;
    /// The HTTP status of the last response; 0 when none arrived.
    [[nodiscard]] long responseCode() const;
    /// What went wrong: the network error, or the status line of an HTTP error
    /// ("HTTP/1.1 500 Internal Server Error"); empty on success.
    [[nodiscard]] const std::string& error() const;
    /// The response body as received (also for HTTP errors); empty when not kept.
    [[nodiscard]] const std::string& downloadHandlerText() const;
    [[nodiscard]] const std::string& url() const;

    /// Cancels a running transfer; a result that has not arrived yet never will. A finished
    /// request keeps its result.
    void Dispose();

    /// Forgets every cookie the process has received.
    static void ClearCookieCache();

private:
    explicit WebRequest(std::string url);

    std::shared_ptr<detail::WebTransfer> m_transfer;  // shared with the worker thread until the result is in
};

}  // namespace kiko
