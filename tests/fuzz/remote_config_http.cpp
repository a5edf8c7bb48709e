// A remote-configuration document as the service fetches it over HTTP: the input is the body a
// local server answers with, read by the HTTP client, parsed, activated, and every value read
// through its three views.

#include "FuzzSupport.h"
#include "RemoteConfigViews.h"

#include "platform/sdk/remoteconfig/RemoteConfig.h"

#include <httplib.h>

#include <chrono>
#include <fmt/format.h>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The body the server answers with: the current input.
std::mutex g_bodyLock;
std::string g_body;

int StartServer() {
    static auto* server = new httplib::Server;
    server->Get("/config", [](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(g_bodyLock);
        response.set_content(g_body, "application/json");
    });
    const int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) __builtin_trap();
    std::thread([] { server->listen_after_bind(); }).detach();
    return port;
}

kiko::Engine& TheEngine() {
    static kiko::Engine* engine = kiko::fuzz::MakeRemoteConfigEngine(
        fmt::format(R"({{ "url": "http://127.0.0.1:{}/config", "document": "", "timeout": 5 }})", StartServer()));
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kiko::remoteconfig::RemoteConfig;
    kiko::Engine& engine = TheEngine();
    {
        const std::lock_guard lock(g_bodyLock);
        g_body.assign(reinterpret_cast<const char*>(data), size);
    }
    RemoteConfig& config = RemoteConfig::DefaultInstance();
    bool fetched = false;
    config.FetchAsync(std::chrono::seconds(0), [&](kiko::remoteconfig::TaskStatus) { fetched = true; });
    // The transfer runs on a worker thread: frames are polled until it ends (bounded by its timeout).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fetched && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(1.0 / 60);
        if (!fetched) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!fetched) __builtin_trap();  // a fetch from a live server always ends
    kiko::fuzz::ActivateAndReadEveryValue(engine, config);
    return 0;
}
