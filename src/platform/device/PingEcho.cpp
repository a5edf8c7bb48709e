/*
 * Checks that the address is numeric, then sends one echo through liboping and blocks until a
 * reply or the timeout. A failure text means the echo was not sent; time -1 without one means no
 * reply came.
 */
#include "platform/device/PingEcho.h"

#include <arpa/inet.h>
#include <oping.h>

#include <cmath>

namespace kiko::detail {
namespace {

constexpr double kTimeoutSeconds = 2.0;

// liboping resolves names itself; a ping takes an address, so nothing is looked up.
int AddressFamily(const std::string& address) {
    unsigned char buffer[sizeof(in6_addr)];
    if (inet_pton(AF_INET, address.c_str(), buffer) == 1) return AF_INET;
    if (inet_pton(AF_INET6, address.c_str(), buffer) == 1) return AF_INET6;
    return AF_UNSPEC;
}

}  // namespace

EchoReply SendEcho(const std::string& address) {
    EchoReply reply;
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
        // Copied into the reply before ping_destroy() frees the object that owns the text.
        reply.failure = ping_get_error(ping);
    } else if (pingobj_iter_t* host = ping_iterator_get(ping)) {
        double latency = -1;
        std::size_t size = sizeof latency;
        // A negative latency marks a missing reply, so time stays -1; 0.3 ms rounds to 0 and still
        // counts.
        if (ping_iterator_get_info(host, PING_INFO_LATENCY, &latency, &size) == 0 && latency >= 0)
            reply.time = static_cast<int>(std::lround(latency));
    }
    ping_destroy(ping);
    return reply;
}

}  // namespace kiko::detail
