#pragma once
// The echo behind a Ping, sent and waited for on the calling (worker) thread: ICMP through
// liboping on the desktop, none in a browser. Internal to the layer.

#include <string>

namespace kiko::detail {

struct EchoReply {
    int time = -1;        // the round trip in milliseconds; -1: no reply
    std::string failure;  // why the echo could not be sent; empty when it was
};

/// Sends one echo to `address` and waits up to 2 s for its reply.
EchoReply SendEcho(const std::string& address);

}  // namespace kiko::detail
