#include "platform/device/PingEcho.h"

namespace kiko::detail {

// A page can open no raw socket, so every ping ends with no reply.
EchoReply SendEcho(const std::string&) { return EchoReply{-1, "a browser sends no ICMP"}; }

}  // namespace kiko::detail
