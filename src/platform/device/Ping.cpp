#include "platform/device/Ping.h"

#include "platform/device/PingEcho.h"
#include "platform/device/WorkerThreads.h"
#include "platform/engine/Engine.h"

#include <atomic>

namespace kiko {

/// One echo, shared by the Ping and its worker thread; `done` and `time` are written on the main
/// thread alone, by the reply the worker posts.
class Ping::Echo final : public detail::WorkerJob {
public:
    explicit Echo(std::string address) : m_address(std::move(address)) {}

    std::function<void()> Run() override {
        detail::EchoReply reply = detail::SendEcho(m_address);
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
