#include "platform/device/Ping.h"

#include "platform/device/WorkerThreads.h"
#include "platform/engine/Engine.h"

#include <arpa/inet.h>
#include <oping.h>

#include <atomic>
#include <cmath>

namespace kiko {
namespace {

constexpr double kTimeoutSeconds = 2.0;

struct Reply {
    int time = -1;
    std::string failure;  // why the echo could not be sent; empty when it was
};

// liboping resolves names itself; a ping takes an address, so nothing is looked up.
int AddressFamily(const std::string& address) {
    unsigned char buffer[sizeof(in6_addr)];
    if (inet_pton(AF_INET, address.c_str(), buffer) == 1) return AF_INET;
    if (inet_pton(AF_INET6, address.c_str(), buffer) == 1) return AF_INET6;
    return AF_UNSPEC;
}

Reply SendEcho(const std::string& address) {
    Reply reply;
    int family = AddressFamily(address);
    if (family == AF_UNSPEC) {
        reply.failure = "not an IP address";
        return reply;
    }
    pingobj_t* ping = ping_construct();
    if (!ping) {
        reply.failure = "could not be set up";
        return reply;
    }
    double timeout = kTimeoutSeconds;
    ping_setopt(ping, PING_OPT_TIMEOUT, &timeout);
    ping_setopt(ping, PING_OPT_AF, &family);
    if (ping_host_add(ping, address.c_str()) < 0 || ping_send(ping) < 0) {
        reply.failure = ping_get_error(ping);
    } else if (pingobj_iter_t* host = ping_iterator_get(ping)) {
        double latency = -1;
        std::size_t size = sizeof latency;
        if (ping_iterator_get_info(host, PING_INFO_LATENCY, &latency, &size) == 0 && latency >= 0)
            reply.time = static_cast<int>(std::lround(latency));
    }
    ping_destroy(ping);
    return reply;
}

}  // namespace

/// One echo, shared by the Ping and its worker thread; `done` and `time` are written on the main
/// thread alone, by the reply the worker posts.
class Ping::Echo final : public detail::WorkerJob {
public:
    explicit Echo(std::string address) : m_address(std::move(address)) {}

    std::function<void()> Run() override {
        Reply reply = SendEcho(m_address);
        if (m_abandoned) return {};
        return [this, reply = std::move(reply)] {
            if (m_abandoned) return;
            if (!reply.failure.empty()) Log::Info("Ping " + m_address + ": no reply (" + reply.failure + ")");
            time = reply.time;
            done = true;
        };
    }
    // A send in progress cannot be interrupted; it ends within the timeout.
    void Cancel() override { m_abandoned = true; }

    bool done = false;
    int time = -1;

private:
    const std::string m_address;
    std::atomic<bool> m_abandoned{false};
};

Ping::Ping(std::string address) : m_echo(std::make_shared<Echo>(std::move(address))) {
    Engine::Current().Service<detail::WorkerThreads>().Start(m_echo);
}

Ping::~Ping() { m_echo->Cancel(); }

bool Ping::isDone() const { return m_echo->done; }
int Ping::time() const { return m_echo->time; }

}  // namespace kiko
