#include "platform/device/WebTransfer.h"

// The calls go through pointers found at run time, where the type checks of the macros cannot follow.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiko::detail {
namespace {

// Only these are fetched, also when redirected: a URL is data and must reach neither files nor
// other kinds of service.
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 32;
// The longest a worker waits for socket activity at a time; a cancel wakes it at once.
constexpr int kPollMilliseconds = 1000;

/// libcurl's functions, found in the library loaded at run time.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_share_init) share_init = nullptr;
    decltype(&curl_share_setopt) share_setopt = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

/// libcurl, its process-wide set-up and the cookie store that every request shares. Made by the
/// first transfer's worker and kept for the life of the process; every use of libcurl comes
/// after it, so it never runs beside another call. The library (and the TLS, Kerberos and LDAP
/// libraries under it, half of the program's shared objects) is loaded then, not at start-up, so
/// that a run that fetches nothing loads none of it; the set-up takes ~0.6 ms, too long for a
/// frame.
class CurlProcess {
public:
    static const CurlProcess& Get() {
        static const CurlProcess* process = new CurlProcess();
        return *process;
    }
    /// The process once a transfer has made it; nullptr before (when no cookie can be kept yet).
    static const CurlProcess* IfMade() { return s_made.load() ? &Get() : nullptr; }

    /// Whether libcurl was loaded; else `failure` says why.
    [[nodiscard]] bool Loaded() const { return share != nullptr; }
    CurlApi api;
    std::string failure;
    CURLSH* share = nullptr;

private:
    CurlProcess() {
        if (!Load()) return;
        api.global_init(CURL_GLOBAL_DEFAULT);
        share = api.share_init();
        if (!share) {
            failure = "its cookie store could not be made";
            return;
        }
        api.share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
        api.share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
        api.share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        s_made.store(true);
    }
    bool Load() {
        // Kept loaded for the process: its global set-up cannot be undone while others may use it.
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = dlerror();
            return false;
        }
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            return function != nullptr;
        };
        if (find(api.global_init, "curl_global_init") && find(api.share_init, "curl_share_init") &&
            find(api.share_setopt, "curl_share_setopt") && find(api.multi_init, "curl_multi_init") &&
            find(api.multi_cleanup, "curl_multi_cleanup") && find(api.multi_wakeup, "curl_multi_wakeup") &&
            find(api.multi_add_handle, "curl_multi_add_handle") &&
            find(api.multi_remove_handle, "curl_multi_remove_handle") &&
            find(api.multi_perform, "curl_multi_perform") && find(api.multi_poll, "curl_multi_poll") &&
            find(api.multi_info_read, "curl_multi_info_read") && find(api.multi_strerror, "curl_multi_strerror") &&
            find(api.easy_init, "curl_easy_init") && find(api.easy_setopt, "curl_easy_setopt") &&
            find(api.easy_getinfo, "curl_easy_getinfo") && find(api.easy_cleanup, "curl_easy_cleanup") &&
            find(api.easy_strerror, "curl_easy_strerror"))
            return true;
        failure = dlerror();
        return false;
    }
    // Transfers on several threads use the store at once.
    static std::mutex& Mutex(curl_lock_data data) {
        static std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes;
        return mutexes.at(static_cast<std::size_t>(data));
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void*) { Mutex(data).lock(); }
    static void Unlock(CURL*, curl_lock_data data, void*) { Mutex(data).unlock(); }

    static inline std::atomic<bool> s_made{false};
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
        // A multi handle means that libcurl is loaded.
        if (CURLM* multi = m_multi.load()) CurlProcess::Get().api.multi_cleanup(multi);
    }

private:
    WebResponse Perform() override;
    // The worker checks the flag after it has made its multi handle: either it sees the flag, or
    // this sees the handle and wakes its wait.
    void Wake() override {
        if (CURLM* multi = m_multi.load()) CurlProcess::Get().api.multi_wakeup(multi);
    }

    std::atomic<CURLM*> m_multi{nullptr};  // made by the worker; woken by Cancel
};

WebResponse CurlTransfer::Perform() {
    WebResponse response;
    const CurlProcess& curl = CurlProcess::Get();
    if (!curl.Loaded()) {
        response.result = WebRequestResult::ConnectionError;
        response.error = "libcurl could not be loaded: " + curl.failure;
        return response;
    }
    const CurlApi& api = curl.api;
    m_multi.store(api.multi_init());
    CURLM* multi = m_multi.load();
    CURL* easy = multi ? api.easy_init() : nullptr;
    if (!easy) {
        response.result = WebRequestResult::ConnectionError;
        response.error = "the transfer could not be started";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    BodySink body{response.text, m_maxBodyBytes, m_keepBody};
    api.easy_setopt(easy, CURLOPT_URL, url.c_str());
    api.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    api.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    api.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    api.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Every transfer has its own multi handle, so a connection could never be reused: close it
    // at once rather than keep it open while the request lives.
    api.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    api.easy_setopt(easy, CURLOPT_TIMEOUT, m_timeout);
    api.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    api.easy_setopt(easy, CURLOPT_SHARE, curl.share);
    api.easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    api.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    api.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    api.easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    api.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WriteHeader);
    api.easy_setopt(easy, CURLOPT_HEADERDATA, &statusLine);

    CURLMcode status = api.multi_add_handle(multi, easy);
    int running = 1;
    while (status == CURLM_OK && running > 0 && !Cancelled()) {
        status = api.multi_perform(multi, &running);
        if (status == CURLM_OK && running > 0) status = api.multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = api.multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    if (body.stopped && code == CURLE_WRITE_ERROR) code = CURLE_OK;
    api.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.code);
    api.multi_remove_handle(multi, easy);
    api.easy_cleanup(easy);

    if (body.overflowed) {
        response.result = WebRequestResult::DataProcessingError;
        response.error = "the response body is longer than " + std::to_string(m_maxBodyBytes) + " bytes";
        response.text = std::string();
    } else if (status != CURLM_OK) {
        response.result = WebRequestResult::ConnectionError;
        response.error = api.multi_strerror(status);
    } else if (code != CURLE_OK) {
        response.result = code == CURLE_BAD_CONTENT_ENCODING ? WebRequestResult::DataProcessingError
                                                             : WebRequestResult::ConnectionError;
        response.error = errorText[0] != '\0' ? errorText : api.easy_strerror(code);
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
    const detail::CurlProcess* curl = detail::CurlProcess::IfMade();
    if (!curl) return;
    CURL* easy = curl->api.easy_init();
    if (!easy) return;
    curl->api.easy_setopt(easy, CURLOPT_SHARE, curl->share);
    curl->api.easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl->api.easy_cleanup(easy);
}

}  // namespace kiko
