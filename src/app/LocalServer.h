#pragma once
// A small HTTP server of our own on 127.0.0.1: the internet probe's answer for `--network local`,
// and the tests' servers.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kiko::app {

// A local HTTP server answering `status` with `body` on every path, after `delay`, or holding
// each request until the server goes away.
class LocalServer {
public:
    explicit LocalServer(int status, bool hang = false, std::chrono::milliseconds delay = {}, std::string body = "ok") {
        m_server.Get(".*", [this, status, hang, delay, body](const httplib::Request&, httplib::Response& response) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (hang)
                m_released.wait(lock, [this] { return m_release; });
            else
                m_released.wait_for(lock, delay, [this] { return m_release; });
            response.status = status;
            response.set_content(body, "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_thread.join();
    }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
};

/// An address where nothing listens: a port the system just handed out and took back.
[[nodiscard]] std::string ClosedPortUrl();

}  // namespace kiko::app
