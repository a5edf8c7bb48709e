// ICMP echo: no reply where the process may not ping, a reply from loopback where it may.

#include "platform/device/Ping.h"

#include "TestEngine.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace kiko {
namespace {

// Sends pings through the engine and checks their result and the log lines they leave. A ping is
// created, frames run until it is done, and its time is then -1 for no reply or the measured time.
// Whether a raw ICMP socket can be opened depends on the process, so the loopback test skips
// itself where it cannot, and the last test gives up root in a child process to force the failure.
constexpr double kFrame = 1.0 / 60;

/// Runs frames with short real pauses until the ping is done; false when it never is.
bool FramesUntilDone(Engine& engine, const Ping& ping) {
    // Bounded at 2000 rounds of 2 ms, about 4 s of real time, so a ping that never finishes fails
    // the test instead of hanging it.
    for (int i = 0; i < 2000 && !ping.isDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.Frame(kFrame);
    }
    return ping.isDone();
}

long CountLog(const std::string& text) {
    const auto& lines = Log::Captured();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

// Opens and closes a socket without sending anything; on Linux this needs root or the CAP_NET_RAW
// capability.
bool RawSocketsAllowed() {
    const int s = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (s < 0) return false;
    close(s);
    return true;
}

class PingTest : public test::EngineTest {};

TEST_F(PingTest, WhatIsNotAnAddressGetsNoReplyAndOneInfoLine) {
    // Host names are not looked up, and 999 is too large for a part of an IPv4 address.
    for (const char* address : {"", "localhost", "not an address", "999.0.0.1"}) {
        SCOPED_TRACE(address);
        Log::ClearCapture();
        const Ping ping(address);
        ASSERT_TRUE(FramesUntilDone(*engine, ping));
        EXPECT_EQ(ping.time(), -1);
        EXPECT_EQ(CountLog(std::string("Ping ") + address + ": no reply (not an IP address)"), 1);
        EXPECT_EQ(Log::Captured().size(), 1U);
    }
}

TEST_F(PingTest, AbandonedPingDeliversNothing) {
    { const Ping abandoned("not an address"); }
    const Ping other("also not one");
    // Waiting for a later ping gives the abandoned one time to report, and five more frames catch
    // a late line.
    ASSERT_TRUE(FramesUntilDone(*engine, other));
    Frames(5);
    EXPECT_EQ(CountLog("Ping not an address"), 0);
}

TEST_F(PingTest, LoopbackAnswersWhereRawSocketsAreAllowed) {
    if (!RawSocketsAllowed()) GTEST_SKIP() << "this process may not open raw ICMP sockets";
    const Ping ping("127.0.0.1");
    EXPECT_FALSE(ping.isDone());
    ASSERT_TRUE(FramesUntilDone(*engine, ping));
    EXPECT_GE(ping.time(), 0);
    EXPECT_TRUE(Log::Captured().empty());
}

// In a child process that has given up root (when it had it): the socket cannot be opened.
int PingWithoutPrivileges() {
    constexpr uid_t kNobody = 65534;
    // The order matters: after setuid the process may no longer change its groups. Codes 3 and 4
    // tell a failed set-up apart from a wrong ping result, which is 1.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 3;
    if (RawSocketsAllowed()) return 4;
    bool ok = false;
    {
        // Created after root is given up, so the directory belongs to the user who has to write to
        // it and remove it.
        const test::TempDir assets;
        Engine engine(EngineConfig{assets.Path(), {}, {}, {}, {}});
        Log::ClearCapture();
        const Ping ping("127.0.0.1");
        ok = FramesUntilDone(engine, ping) && ping.time() == -1 && CountLog("Ping 127.0.0.1: no reply (") == 1 &&
             Log::Captured().size() == 1;
    }
    return ok ? 0 : 1;
}

TEST(PingUnprivileged, NoRawSocketMeansNoReplyAndOneInfoLine) {
    // In this style the child runs the test program afresh instead of carrying on from a fork of a
    // process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PingWithoutPrivileges()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kiko
