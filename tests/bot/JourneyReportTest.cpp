// The journey report's revenue by ad kind: each sent sum belongs to the ad kind whose impression
// came last before it, and events already read are not counted again.

#include "TestEngine.h"

#include "bot/JourneyReport.h"
#include "platform/sdk/analytics/Analytics.h"

#include <gtest/gtest.h>

namespace kiko::bot {
namespace {

class JourneyReportTest : public test::EngineTest {
protected:
    void Send(const std::string& name, std::optional<double> value = std::nullopt) {
        AnalyticsEvent event{"service", name, {}, 0};
        if (value) event.parameters.emplace_back("value", *value);
        engine->Service<AnalyticsRecorder>().Record(std::move(event));
    }
};

TEST_F(JourneyReportTest, RevenueSentGoesToTheLastAdKindShownAndIsCountedOnce) {
    JourneyReport report;
    Send("ad_rewarded");
    Send("paid_ad_impressions_new", 0.01);
    Send("ad_banner");
    report.ReadEvents(*engine);
    Send("Level");
    Send("paid_ad_impressions_new", 0.012);
    Send("ad_interstitial");
    report.ReadEvents(*engine);
    report.ReadEvents(*engine);

    ASSERT_EQ(report.Revenue().size(), 2u);
    EXPECT_DOUBLE_EQ(report.Revenue().at("REWARDED").sent, 0.01);
    EXPECT_DOUBLE_EQ(report.Revenue().at("BANNER").sent, 0.012);
}

}  // namespace
}  // namespace kiko::bot
