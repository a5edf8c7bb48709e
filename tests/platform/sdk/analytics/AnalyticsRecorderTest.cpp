// The analytics recorder over a long run: the recent events in memory, every event of the run
// read back in order from the profile's file, a line cut short by an earlier run's crash left out.

#include "TestEngine.h"

#include "platform/sdk/analytics/Analytics.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kiko {
namespace {

TEST(AnalyticsRecorder, KeepsTheRecentEventsAndReadsTheRunsOlderOnesBackFromItsFile) {
    const test::TempDir assets, profile;
    // An earlier run: one whole event and one cut short when that run was killed.
    profile.Write("analytics.jsonl", R"({"sink":"service","name":"old","parameters":{},"realtime":1.0})"
                                     "\n" R"({"sink":"service","name":"cut","param)");
    Engine engine(EngineConfig{assets.Path(), {}, {}, profile.Path(), {}});
    constexpr std::int64_t kSent = AnalyticsRecorder::kCaptureLimit + 10;
    for (std::int64_t i = 0; i < kSent; ++i)
        AnalyticsService::LogEvent("n", {{"i", i}, {"half", static_cast<double>(i) / 2}, {"odd", i % 2 == 1}});
    const AnalyticsRecorder& recorder = engine.Service<AnalyticsRecorder>();
    ASSERT_EQ(recorder.Events().size(), AnalyticsRecorder::kCaptureLimit);
    EXPECT_EQ(recorder.Events().front().Text("i"), "10");

    std::int64_t next = 0;
    bool inOrder = true;
    recorder.ForEach([&](const AnalyticsEvent& e) {
        inOrder = inOrder && e.name == "n" && e.Text("i") == std::to_string(next) &&
                  e.Text("half") == fmt::format("{}", static_cast<double>(next) / 2) &&
                  e.Text("odd") == (next % 2 == 1 ? "true" : "false");
        ++next;
        return inOrder;
    });
    EXPECT_TRUE(inOrder) << "event " << next - 1;
    EXPECT_EQ(next, kSent);

    // The cut line stays on its own line: this run's events are whole lines of the file.
    std::ifstream file(profile.Path() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), kSent + 2U);
    EXPECT_EQ(lines[1], R"({"sink":"service","name":"cut","param)");
    EXPECT_TRUE(lines[2].starts_with(R"({"sink":"service","name":"n",)")) << lines[2];

    int visited = 0;
    recorder.ForEach([&](const AnalyticsEvent&) { return ++visited < 3; });
    EXPECT_EQ(visited, 3);  // a visit that says stop ends the reading
}

}  // namespace
}  // namespace kiko
