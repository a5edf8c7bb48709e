#pragma once
// One ICMP echo to an IP address, sent on a worker thread when the Ping is made:
//
//   Ping ping(address);
//   while (!ping.isDone()) co_await WaitForSecondsRealtime(2);
//   if (ping.time() >= 0) ... ping.time() ms ...
//
// ICMP needs a raw socket, which the process may open only as root or with CAP_NET_RAW. Where it
// may not, or when no reply comes within 2 s, the ping ends with no reply (time -1); a ping that
// could not be sent at all says why in one info line.

#include <memory>
#include <string>

namespace kiko {

class Ping {
public:
    /// Starts pinging `address`, a numeric IPv4 or IPv6 address (host names are not looked up).
    explicit Ping(std::string address);
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;
    /// A ping still on its way is abandoned; its reply is dropped.
    ~Ping();

    /// True once the reply, or the lack of one, has arrived (at the start of a frame).
    [[nodiscard]] bool isDone() const;
    /// The round-trip time in milliseconds; -1 while running and when no reply came.
    [[nodiscard]] int time() const;

private:
    class Echo;
    std::shared_ptr<Echo> m_echo;  // shared with the worker thread until the reply is in
};

}  // namespace kiko
