#include "platform/device/WebTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string_view>

namespace kiko::detail {
namespace {

// Only these are fetched, also when redirected: a URL is data and must reach neither files nor
// other kinds of service.
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 32;
// The longest a worker waits for socket activity at a time; a cancel wakes it at once.
constexpr int kPollMilliseconds = 1000;

/// libcurl's process-wide set-up and the cookie store that every request shares. Made by the
/// first transfer's worker (the set-up takes ~0.6 ms, too long for a frame) and kept for the life
/// of the process; every use of libcurl comes after it, so it never runs beside another call.
class CurlProcess {
public:
    static CURLSH* Share() {
        static const CurlProcess* process = new CurlProcess();
        return process->m_share;
    }
    /// The store once a transfer has made it; nullptr before (when no cookie can be kept yet).
    static CURLSH* ShareIfMade() { return s_made.load() ? Share() : nullptr; }

private:
    CurlProcess() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_share = curl_share_init();
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &Unlock);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        s_made.store(true);
    }
    // Transfers on several threads use the store at once.
    static std::mutex& Mutex(curl_lock_data data) {
        static std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes;
        return mutexes.at(static_cast<std::size_t>(data));
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void*) { Mutex(data).lock(); }
    static void Unlock(CURL*, curl_lock_data data, void*) { Mutex(data).unlock(); }

    static inline std::atomic<bool> s_made{false};
    CURLSH* m_share = nullptr;
};

/// Where the body goes while it arrives: kept up to a limit, or not read at all.
struct BodySink {
    std::string& text;
    std::size_t limit;
    bool keep;
    bool overflowed = false;
    bool stopped = false;  // not kept: the transfer was ended at the body's first bytes
};

// libcurl hands over the body already decoded, so the limit counts the bytes the game would keep.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& sink = *static_cast<BodySink*>(context);
    const std::size_t n = size * count;
    if (!sink.keep) {
        // The headers (and the status) are in: the rest is not wanted, however long it is.
        sink.stopped = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (n > sink.limit - sink.text.size()) {
        sink.overflowed = true;
        return CURL_WRITEFUNC_ERROR;  // ends the transfer
    }
    sink.text.append(data, n);
    return n;
}

// Keeps the status line of the last response (redirects bring several).
std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* statusLine) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        *static_cast<std::string*>(statusLine) = line;
    }
    return size * count;
}

/// A transfer through libcurl: its own multi handle, whose wait a cancel wakes.
class CurlTransfer final : public WebTransfer {
public:
    using WebTransfer::WebTransfer;
    ~CurlTransfer() override {
        if (CURLM* multi = m_multi.load()) curl_multi_cleanup(multi);
    }

private:
    WebResponse Perform() override;
    // The worker checks the flag after it has made its multi handle: either it sees the flag, or
    // this sees the handle and wakes its wait.
    void Wake() override {
        if (CURLM* multi = m_multi.load()) curl_multi_wakeup(multi);
    }

    std::atomic<CURLM*> m_multi{nullptr};  // made by the worker; woken by Cancel
};

WebResponse CurlTransfer::Perform() {
    WebResponse response;
    CurlProcess::Share();
    m_multi.store(curl_multi_init());
    CURLM* multi = m_multi.load();
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) {
        response.result = WebRequestResult::ConnectionError;
        response.error = "the transfer could not be started";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    BodySink body{response.text, m_maxBodyBytes, m_keepBody};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Every transfer has its own multi handle, so a connection could never be reused: close it
    // at once rather than keep it open while the request lives.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, m_timeout);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_SHARE, CurlProcess::Share());
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &statusLine);

    CURLMcode status = curl_multi_add_handle(multi, easy);
    int running = 1;
    while (status == CURLM_OK && running > 0 && !Cancelled()) {
        status = curl_multi_perform(multi, &running);
        if (status == CURLM_OK && running > 0) status = curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    if (body.stopped && code == CURLE_WRITE_ERROR) code = CURLE_OK;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.code);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);

    if (body.overflowed) {
        response.result = WebRequestResult::DataProcessingError;
        response.error = "the response body is longer than " + std::to_string(m_maxBodyBytes) + " bytes";
        response.text = std::string();
    } else if (status != CURLM_OK) {
        response.result = WebRequestResult::ConnectionError;
        response.error = curl_multi_strerror(status);
    } else if (code != CURLE_OK) {
        response.result = code == CURLE_BAD_CONTENT_ENCODING ? WebRequestResult::DataProcessingError
                                                             : WebRequestResult::ConnectionError;
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    } else if (response.code >= 400) {
        response.result = WebRequestResult::ProtocolError;
        response.error = statusLine.empty() ? "HTTP " + std::to_string(response.code) : statusLine;
    } else {
        response.result = WebRequestResult::Success;
    }
    return response;
}

}  // namespace

std::shared_ptr<WebTransfer> NewTransfer(std::string url) { return std::make_shared<CurlTransfer>(std::move(url)); }

}  // namespace kiko::detail

namespace kiko {

void WebRequest::ClearCookieCache() {
    CURLSH* share = detail::CurlProcess::ShareIfMade();
    if (!share) return;
    CURL* easy = curl_easy_init();
    if (!easy) return;
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(easy);
}

}  // namespace kiko
