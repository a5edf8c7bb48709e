// Multicast events: order, unsubscribing, changes while raising, concurrent writers.

#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <thread>

namespace kiko {
namespace {

// One callback pushes v and the other v * 10, so the order in heard shows which ran: 1 gives 1
// then 10, and once a is removed, 2 gives only 20.
TEST(Event, RaisesInSubscriptionOrderAndForgetsUnsubscribed) {
    Event<int> event;
    std::vector<int> heard;
    EXPECT_TRUE(event.Empty());
    const auto a = event.Subscribe([&](int v) { heard.push_back(v); });
    event.Subscribe([&](int v) { heard.push_back(v * 10); });
    event.Raise(1);
    event.Unsubscribe(a);
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 20}));
}

TEST(Event, ACallbackMayChangeTheListWhileItIsRaised) {
    Event<> event;
    int calls = 0;
    // The callback holds self by reference, so it reads the token that Subscribe returns later,
    // not this 0.
    Event<>::Token self = 0;
    self = event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(self);
        event.Subscribe([&] { ++calls; });  // joins from the next raise
    });
    event.Raise();
    EXPECT_EQ(calls, 1);
    event.Raise();
    EXPECT_EQ(calls, 2);
}

// All writers are joined before the raise, so 8 threads with 100 subscriptions each must give
// exactly 800; a smaller total means that a subscription was lost.
TEST(Event, ConcurrentSubscribersAreAllKept) {
    std::atomic<int> total = 0;
    Event<> event;
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) event.Subscribe([&total] { ++total; });
        });
    for (auto& w : writers) w.join();
    event.Raise();
    EXPECT_EQ(total.load(), 800);
}

}  // namespace
}  // namespace kiko
