// Level events, once-per-install milestones and play-time thresholds.

#include "AdTest.h"
#include "GameTest.h"

#include "ads/AdController.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/QuonAnalysisManager.h"
#include "analytics/QuonSessionTimeManager.h"
#include "platform/sdk/analytics/Analytics.h"
#include "shared/GameConstants.h"

#include <gmock/gmock.h>

#include <fstream>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Drives the analytics front, the play-time counter and the paid-ad sums, then reads back what the
// engine's recorder was given: each event with its sink, name and parameters. The recorder's list
// grows through a test, while PlayerPrefs holds the marks of milestones already sent and the
// revenue not yet sent. PaidAds adds a controller whose switches gate the ad events.
// AnalyticsInTheGame loads the shipped scenes instead, to check that each has a front and that the
// counter is not doubled.
class AnalyticsTest : public test::GameTest {
protected:
    QuonAnalysisManager& Front(AnalyticsType type = AnalyticsType::ENGINE) {
        auto& front = GameObject::Create("Analytics").AddComponent<QuonAnalysisManager>();
        front.analyticsType = type;
        return front;
    }
    std::vector<std::string> Names(const std::string& sink) {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : engine->Service<AnalyticsRecorder>().Events())
            if (e.sink == sink) out.push_back(e.name);
        return out;
    }
};

TEST_F(AnalyticsTest, LevelEventsCarryTheOneBasedLevelWhateverTheSinkSetting) {
    for (AnalyticsType type : {AnalyticsType::ENGINE, AnalyticsType::NONE, AnalyticsType::FACEBOOK}) {
        Front(type).SendLevelAnalytics(LevelState::started);
    }
    // The stored level counts from 0, so index 4 goes out as "5".
    GameConstants::SetLevels(4);
    QuonAnalysisManager::Instance->SendLevelAnalytics(LevelState::win);
    QuonAnalysisManager::Instance->SendLevelAnalytics(LevelState::completed);
    const auto& events = engine->Service<AnalyticsRecorder>().Events();
    // Three starts, one for each sink type with NONE included, then win and completed at positions
    // 3 and 4.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].name, "Level");
    EXPECT_EQ(events[0].Text("started"), "1");
    EXPECT_EQ(events[3].Text("win"), "5");
    EXPECT_EQ(events[4].Text("completed"), "5");

    // Read while the engine still runs, so the first event must be on disk before the recorder
    // shuts down.
    std::ifstream file(profile.Path() / "analytics.jsonl");
    std::string first;
    std::getline(file, first);
    EXPECT_THAT(first, ::testing::StartsWith(R"({"sink":"engine","name":"Level","parameters":{"started":"1"})"));
}

TEST_F(AnalyticsTest, AMilestoneIsSentOncePerInstallAndOnlyForItsExactIndex) {
    QuonAnalysisManager& front = Front(AnalyticsType::NONE);
    GameConstants::SetLevels(3);  // no milestone for the fourth level
    front.SendPromotionalEvent();
    // Longer than the 0.2 s delay, so the empty list means no milestone and not a check made too
    // early.
    engine->RunFor(0.5, kFrame);
    EXPECT_TRUE(Names("service").empty());

    // Index 2 is the third level, hence level_3_completed.
    GameConstants::SetLevels(2);
    front.SendPromotionalEvent();
    engine->RunFor(0.1, kFrame);
    EXPECT_TRUE(Names("service").empty());  // the level is read after 0.2 s of real time
    Time::SetTimeScale(0);                  // which the time scale does not hold up
    engine->RunFor(0.2, kFrame);
    EXPECT_THAT(Names("service"), ElementsAre("level_3_completed"));
    // The mark is stored under the event's own name; the second call below sends nothing because
    // of it.
    EXPECT_EQ(PlayerPrefs::GetInt("level_3_completed"), 1);
    EXPECT_TRUE(Log::Contains("level_3_completed"));

    front.SendPromotionalEvent();
    engine->RunFor(0.5, kFrame);
    EXPECT_THAT(Names("service"), ElementsAre("level_3_completed"));
}

TEST_F(AnalyticsTest, SessionThresholdsFromTheMaximum) {
    auto& standard = GameObject::Create("a").AddComponent<QuonSessionTimeManager>();
    EXPECT_EQ(standard.sessionThresholds.size(), 11u);
    EXPECT_EQ(standard.sessionThresholds.back().thresholdsState, SessionThreshold::Session_50_Plus);

    GameObject& b = GameObject::Create("b");
    // The list is built when the object becomes active, so the component is added while it is
    // inactive and gets its maximum first. A maximum of 20 keeps 20 itself as the last threshold.
    b.SetActive(false);
    auto& custom = b.AddComponent<QuonSessionTimeManager>();
    custom.maxSessionThreshold = 20;
    b.SetActive(true);
    std::vector<int> minutes;
    for (const auto& t : custom.sessionThresholds) minutes.push_back(t.SessionThreshold);
    EXPECT_THAT(minutes, ElementsAre(2, 5, 10, 15, 20));
    EXPECT_EQ(custom.sessionThresholds.back().thresholdsState, SessionThreshold::Session_20_Minutes);
}

TEST_F(AnalyticsTest, SessionMilestonesFollowRealTimeOnePerCheck) {
    GameObject::Create("s").AddComponent<QuonSessionTimeManager>();
    Time::SetTimeScale(0);  // real time runs on
    // 299 s is one short of five minutes; the next 1.5 s bring it to 300.5 and the second event.
    engine->RunFor(4 * 60 + 59, 0.25);
    EXPECT_THAT(Names("service"), ElementsAre("Session_2_Minutes"));
    engine->RunFor(1.5, 0.25);
    EXPECT_THAT(Names("service"), ElementsAre("Session_2_Minutes", "Session_5_Minutes"));

    // A long stall: the missed thresholds come one a check, in order.
    engine->Frame(11 * 60);
    // The stall ends at 960.5 s, past both 600 and 900, yet this frame sends only the ten-minute
    // event; the fifteen-minute one follows in the two seconds after it.
    EXPECT_EQ(Names("service").size(), 3u);
    engine->RunFor(2, 1.0);
    EXPECT_THAT(Names("service"),
                ElementsAre("Session_2_Minutes", "Session_5_Minutes", "Session_10_Minutes", "Session_15_Minutes"));
}

TEST_F(AnalyticsTest, CheckingEndsAfterTheLastThreshold) {
    auto& session = GameObject::Create("s").AddComponent<QuonSessionTimeManager>();
    session.sessionTimeMethod = SessionTimeMethods::Update;
    // One 51-minute frame passes all eleven thresholds, but each check sends one, so twenty more
    // frames are run to let the rest come out. After the last, startSession is false and checking
    // stops.
    engine->Frame(51 * 60);
    engine->RunFor(20, 1.0);
    EXPECT_EQ(Names("service").size(), 11u);
    EXPECT_EQ(Names("service").back(), "Session_50_Plus");
    EXPECT_FALSE(session.startSession);
}

class PaidAds : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        controller = &GameObject::Create("AdController").AddComponent<AdController>();
        controller->sendAdPaidEvents = true;
    }
    void Paid(QuonAnalysisManager& front, const std::string& kind, std::int64_t micros) {
        // Micros are millionths of the currency unit: 4000 is 0.004 USD. Both structs live only
        // for the call they are passed to.
        const ads::AdValue value{micros, "USD", ads::AdValue::PrecisionType::Precise};
        ads::ResponseInfo info;
        info.mediationAdapterClassName = "TestAdapter";
        front.PaidAdAnalytics(kind, &info, &value);
    }
    // Gives the newest event of that name, or null. It points into the recorder's own list, so
    // read it before sending more events.
    const AnalyticsEvent* Last(const std::string& name) {
        const AnalyticsEvent* found = nullptr;
        for (const AnalyticsEvent& e : engine->Service<AnalyticsRecorder>().Events())
            if (e.name == name) found = &e;
        return found;
    }
    AdController* controller = nullptr;
};

TEST_F(PaidAds, RevenueIsSummedPerKindAndSentAtOneCent) {
    QuonAnalysisManager& front = Front(AnalyticsType::FIREBASE);
    // Three payments of 0.004 add up under the kind's own key: 0.004 and 0.008 stay below 0.01 and
    // are only stored, 0.012 passes it and is sent.
    Paid(front, "BANNER", 4000);
    EXPECT_EQ(PlayerPrefs::GetString("tROASBANNER"), "0.004");
    Paid(front, "BANNER", 4000);
    EXPECT_EQ(PlayerPrefs::GetString("tROASBANNER"), "0.008");
    EXPECT_EQ(Last("paid_ad_impressions_new"), nullptr);
    Paid(front, "BANNER", 4000);
    const AnalyticsEvent* sent = Last("paid_ad_impressions_new");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Text("value"), "0.012");
    EXPECT_EQ(sent->Text("currency"), "USD");
    EXPECT_EQ(sent->Text("precision"), "Precise");
    EXPECT_EQ(sent->Text("network"), "TestAdapter");
    // The whole 0.012 went out, so the sum restarts at 0 and no 0.002 is carried over.
    EXPECT_EQ(PlayerPrefs::GetString("tROASBANNER"), "0");

    Paid(front, "REWARDED", 10000);  // exactly one cent is sent
    EXPECT_EQ(Last("paid_ad_impressions_new")->Text("value"), "0.01");
    EXPECT_EQ(PlayerPrefs::GetString("tROASREWARDED"), "0");
}

TEST_F(PaidAds, TheEngineSinkSendsEachImpressionAndStoresNothing) {
    QuonAnalysisManager& front = Front(AnalyticsType::ENGINE);
    Paid(front, "STATIC", 4000);
    const AnalyticsEvent* sent = Last("paid_ad_impressions");
    ASSERT_NE(sent, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent->parameters) keys.push_back(key);
    // ElementsAre also fixes the order of the parameters. The amount goes out in raw micros, 4000,
    // with no summing.
    EXPECT_THAT(keys, ElementsAre("valueMicros", "currency", "precision", "network"));
    EXPECT_EQ(sent->Text("valueMicros"), "4000");
    EXPECT_FALSE(PlayerPrefs::HasKey("tROASSTATIC"));
}

TEST_F(PaidAds, SwitchedOffOrMissingDataSendsAndStoresNothing) {
    QuonAnalysisManager& front = Front(AnalyticsType::FIREBASE);
    controller->sendAdPaidEvents = false;
    // 40000 micros is 0.04, four times the sending limit, so a sum too small to send cannot
    // explain the missing event.
    Paid(front, "BANNER", 40000);
    controller->sendAdPaidEvents = true;
    front.PaidAdAnalytics("BANNER", nullptr, nullptr);  // the ad object was gone
    EXPECT_TRUE(engine->Service<AnalyticsRecorder>().Events().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("tROASBANNER"));

    // Stored text that is not a number counts as 0, so the sum after this payment is 0.004 alone.
    PlayerPrefs::SetString("tROASBANNER", "garbage");
    Paid(front, "BANNER", 4000);
    EXPECT_EQ(PlayerPrefs::GetString("tROASBANNER"), "0.004");
    EXPECT_TRUE(Log::Contains("is not a number; starting from 0"));
}

TEST_F(PaidAds, AdEventsFollowTheSinkSettingAndTheControllersSwitch) {
    Front(AnalyticsType::FIREBASE).AdAnalysis(AdConstants::AdsAnalysisState::ad_rewarded);
    ASSERT_NE(Last("ad_rewarded"), nullptr);
    Front(AnalyticsType::ENGINE).AdAnalysis(AdConstants::AdsAnalysisState::ad_static);
    // The engine sink sends the event name Ads_Analysis with the state as a parameter value, where
    // the sink above uses the state itself as the name.
    const AnalyticsEvent* engineEvent = Last("Ads_Analysis");
    ASSERT_NE(engineEvent, nullptr);
    EXPECT_EQ(engineEvent->Text("1.0.0"), "ad_static");
    Front(AnalyticsType::NONE).AdAnalysis(AdConstants::AdsAnalysisState::ad_banner);
    EXPECT_TRUE(Log::Contains("No analytics sent"));
    controller->enableAdsAnalysis = false;
    const std::size_t before = engine->Service<AnalyticsRecorder>().Events().size();
    Front(AnalyticsType::FIREBASE).AdAnalysis(AdConstants::AdsAnalysisState::ad_interstitial);
    EXPECT_EQ(engine->Service<AnalyticsRecorder>().Events().size(), before);
}

// ---- In the game's scenes

class AnalyticsInTheGame : public test::AdTest {
protected:
    /// Boots the loading scene, whose loader makes the ad controller; its internet check asks
    /// the engine, never the network.
    void Boot() {
        StartEngine();
        engine->LoadSceneNow(0);
        AdController::instance->selectedInternetMethod = AdController::InternetType::EngineReachability;
    }
    [[nodiscard]] int Sent(const std::string& name) const {
        int n = 0;
        for (const AnalyticsEvent& e : engine->Service<AnalyticsRecorder>().Events()) n += e.name == name;
        return n;
    }
};

TEST_F(AnalyticsInTheGame, EverySceneHasAnAnalyticsFrontForTheAdsShownThere) {
    Boot();
    for (int scene : {0, 1, 2}) {
        // Boot has loaded scene 0 already. After each load the static Instance must point to a
        // live front.
        if (scene > 0) engine->LoadSceneNow(scene);
        ASSERT_TRUE(QuonAnalysisManager::Instance) << scene;
        EXPECT_EQ(QuonAnalysisManager::Instance->analyticsType, AnalyticsType::FIREBASE) << scene;
    }
}

TEST_F(AnalyticsInTheGame, PlayTimeMilestonesAreSentOncePerLaunchWhateverTheScenes) {
    Boot();
    Seconds(121);
    EXPECT_EQ(Sent("Session_2_Minutes"), 1);
    for (int entry = 0; entry < 2; ++entry) {
        engine->LoadSceneNow(2);
        Seconds(2);
    }
    EXPECT_EQ(Sent("Session_2_Minutes"), 1);
    // A second counter would hold its own threshold list and could send the milestone again, so
    // exactly one may be left after the scene changes.
    EXPECT_EQ(FindObjectsOfType<QuonSessionTimeManager>().size(), 1u);
}

TEST_F(AnalyticsTest, TheOldFacadeSendsNothing) {
    AnalyticsManager& facade = AnalyticsManager::Instance();
    facade.LevelStatus(AnalyticsManager::levelState::LEVEL_ENDED, 3);
    facade.rewarded_watch(AnalyticsManager::rewardedstate::DOUBLE_COINS, 1, 2);
    EXPECT_TRUE(engine->Service<AnalyticsRecorder>().Events().empty());
    EXPECT_TRUE(facade.gameObject().IsPersistent());
}

}  // namespace
}  // namespace kiko
