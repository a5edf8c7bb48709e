// The in-app review stand-in: a request and a launch, each answered once after its latency with
// the outcome its settings file chooses.

#include "platform/sdk/review/Review.h"

#include "TestEngine.h"

namespace kiko {
namespace {

class ReviewTest : public test::EngineTest {
protected:
    // The new engine is started after the write, so that it runs with this case's settings.
    void Settings(const std::string& json) {
        assets.Write("Review/InAppReview.json", json);
        StartEngine();
    }
};

TEST_F(ReviewTest, RequestAndLaunchAnswerAfterTheirLatencyWithTheChosenOutcome) {
    struct Case {
        const char* settings;
        const char* requestError;
        const char* launchError;
    };
    // The second case fails the request, and the launch made from it then fails with an error of
    // its own. The third fails the launch after a good request.
    const Case cases[] = {
        {R"({"latency": 0.5})", "", ""},
        {R"({"latency": 0.5, "requestError": "Play Store not found"})", "Play Store not found", "No review flow to launch"},
        {R"({"latency": 0.5, "launchError": "Invalid request"})", "", "Invalid request"},
    };
    for (const Case& c : cases) {
        Settings(c.settings);
        const auto request = review::RequestReviewFlow();
        // 0.4 seconds is short of the 0.5 latency, and 0.2 more makes 0.6.
        Seconds(0.4);
        EXPECT_FALSE(request->done) << c.settings;
        Seconds(0.2);
        ASSERT_TRUE(request->done) << c.settings;
        EXPECT_EQ(request->error, c.requestError);
        // Launched even when the request failed, to see how the launch answers that.
        const auto launch = review::LaunchReviewFlow(*request);
        Seconds(0.6);
        ASSERT_TRUE(launch->done) << c.settings;
        EXPECT_EQ(launch->error, c.launchError);
    }
}

// The fixture's own engine is used here, with no settings written, so the built-in latency must
// fit within one second.
TEST_F(ReviewTest, WithoutASettingsFileBothSucceed) {
    const auto request = review::RequestReviewFlow();
    Seconds(1);
    const auto launch = review::LaunchReviewFlow(*request);
    Seconds(1);
    EXPECT_TRUE(launch->done);
    EXPECT_FALSE(request->Failed());
    EXPECT_FALSE(launch->Failed());
}

}  // namespace
}  // namespace kiko
