/*
 * Checks the simulated ad network: how its JSON settings merge and fail, how start-up is reported,
 * and which full-screen ads it lists as live. A test writes settings into the temporary assets,
 * then reads the outcome through Network() or MobileAds. Settings have to be on disk before an
 * engine's network is first used, so the test that tries several files starts a new engine for
 * each. Driver calls such as SetUnitFill change a running network instead. Where latency matters,
 * Frames and Seconds move time on between the checks.
 */
#include "AdTest.h"

#include "platform/engine/Log.h"

namespace kiko::ads::test {
namespace {

class TestAdNetworkTest : public AdTest {
protected:
    // Writes the file without restarting the engine, so a test calls this before it first uses the
    // network, or starts a new engine afterwards.
    void WriteSettings(const std::string& text) { assets.Write("Ads/TestAdNetwork.json", text); }
};

TEST_F(TestAdNetworkTest, UnitsOverrideTheDefaultsKeyByKey) {
    WriteSettings(R"({
        "defaults": { "latency": 0.2, "adapter": "DefaultAdapter", "valueMicros": 5 },
        "units": [ { "adUnitId": "slow", "latency": 3, "fill": false, "errorMessage": "Timeout" },
                   { "adUnitId": "paid", "valueMicros": 42000, "precision": "Precise" } ]
    })");
    // "slow" names no adapter and "paid" no latency, so those two keys must come from the
    // defaults: "DefaultAdapter" and 0.2.
    const AdUnitBehaviour slow = Network().Unit("slow");
    EXPECT_DOUBLE_EQ(slow.latency, 3);
    EXPECT_FALSE(slow.fill);
    EXPECT_EQ(slow.errorMessage, "Timeout");
    EXPECT_EQ(slow.adapter, "DefaultAdapter");
    const AdUnitBehaviour paid = Network().Unit("paid");
    EXPECT_EQ(paid.valueMicros, 42000);
    EXPECT_EQ(paid.precision, AdValue::PrecisionType::Precise);
    EXPECT_DOUBLE_EQ(paid.latency, 0.2);
    // A unit the file does not list gets the defaults as they are.
    EXPECT_EQ(Network().Unit("other").adapter, "DefaultAdapter");

    // Each driver call changes one key of the unit: after fill goes back to true, the "Timeout"
    // message from the file is still there.
    Network().SetUnitFill("slow", true);
    Network().SetUnitLatency("slow", 0);
    EXPECT_TRUE(Network().Unit("slow").fill);
    EXPECT_EQ(Network().Unit("slow").errorMessage, "Timeout");
    Network().SetUnitFill("other", false, "Network error");
    EXPECT_EQ(Network().Unit("other").errorMessage, "Network error");
    EXPECT_EQ(Network().Unit("other").adapter, "DefaultAdapter") << "a driver change starts from the defaults";
    EXPECT_TRUE(engine->DataErrors().empty());
}

TEST_F(TestAdNetworkTest, BadSettingsAreOneErrorLineAndTheBuiltInBehaviour) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The first two cases expect the path of the bad value inside the document. The last is cut
    // off, so there is no path to give and the file name is enough.
    const Case cases[] = {
        {R"({ "defaults": { "latency": "fast" } })", "/defaults/latency"},
        {R"({ "units": [ { "adUnitId": "u", "precision": "Exact" } ] })", "/units/0/precision"},
        {R"({ "show": { "outcome": "watch", "onScreen": 5 } })", "onScreen"},
        {R"({ "defaults": )", "TestAdNetwork.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteSettings(c.text);
        // Without this, the "built-in behaviour" line of an earlier case would satisfy the check
        // of a later one.
        Log::ClearCapture();
        StartEngine();
        // One bad key discards the whole file. Comparing with a default-constructed
        // AdUnitBehaviour keeps the test right if the built-in latency changes.
        EXPECT_EQ(Network().Unit("u").latency, AdUnitBehaviour{}.latency);
        EXPECT_EQ(Network().Settings().show.outcome, ShowOutcome::Watch);
        // An assertion, because the next checks index the first entry.
        ASSERT_EQ(engine->DataErrors().size(), 1u);
        EXPECT_NE(engine->DataErrors()[0].find(c.where), std::string::npos) << engine->DataErrors()[0];
        EXPECT_NE(engine->DataErrors()[0].find("TestAdNetwork.json"), std::string::npos);
        EXPECT_TRUE(Log::Contains("built-in behaviour"));
    }
}

TEST_F(TestAdNetworkTest, TheShippedSettingsRead) {
    // The old engine goes first. A plain assignment would build the second engine while the first
    // still exists.
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}});
    // Called for its effect: the settings must have been read before an empty error list means
    // anything.
    Network();
    EXPECT_TRUE(engine->DataErrors().empty());
    EXPECT_FALSE(Network().Settings().adapters.empty());
}

TEST_F(TestAdNetworkTest, InitialisationReportsEveryAdapterAfterItsLatency) {
    WriteSettings(R"({
        "initLatency": 0.5,
        "adapters": [ { "name": "Zeta", "state": "NotReady", "description": "Timeout", "latency": 10 },
                      { "name": "Alpha", "state": "Ready", "description": "", "latency": 0.1 } ]
    })");
    // The report is expected in name order, not file order. Zeta's own latency of 10 does not hold
    // it back: it arrives with initLatency, 0.5 seconds, and shows Zeta as NotReady.
    std::vector<std::string> adapters;
    MobileAds::Initialize([&](const InitializationStatus& status) {
        for (const auto& [name, s] : status.getAdapterStatusMap())
            adapters.push_back(name + " " + std::string(EnumName(s.initializationState)) + " " + s.description);
    });
    Frames(1);
    EXPECT_TRUE(adapters.empty());
    EXPECT_FALSE(Network().IsInitialized());
    Seconds(0.5);
    EXPECT_EQ(adapters, (Lines{"Alpha Ready ", "Zeta NotReady Timeout"}));
    EXPECT_TRUE(Network().IsInitialized());
}

TEST_F(TestAdNetworkTest, AnInitialisationThatNeverCompletes) {
    Network().SetInitNeverCompletes(true);
    bool completed = false;
    MobileAds::Initialize([&](const InitializationStatus&) { completed = true; });
    // Ten minutes of engine time stand for "never" here.
    Seconds(600);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Network().IsInitialized());
}

TEST_F(TestAdNetworkTest, RequestConfigurationIsKept) {
    MobileAds::SetRequestConfiguration({TagForChildDirectedTreatment::Unspecified, {"SIMULATOR", "device-7"}});
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds, (Lines{"SIMULATOR", "device-7"}));
    EXPECT_EQ(MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment,
              TagForChildDirectedTreatment::Unspecified);
}

TEST_F(TestAdNetworkTest, DebugListsShowLiveAdsAndTheirFlags) {
    // Only "r" loads without delay, so after one frame it is loaded while "i" still waits out its
    // latency.
    Network().SetUnitLatency("r", 0);
    RewardedAd loaded("r");
    InterstitialAd loading("i");
    loaded.LoadAd({});
    loading.LoadAd({});
    {
        // Destroyed at the end of the block, before the list is read, so two ads are expected and
        // not three.
        InterstitialAd gone("gone");
    }
    Frames(1);
    const auto ads = Network().FullScreenAds();
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].format, AdFormat::Rewarded);
    EXPECT_TRUE(ads[0].loaded);
    EXPECT_EQ(ads[1].adUnitId, "i");
    EXPECT_TRUE(ads[1].loading);
    EXPECT_FALSE(ads[1].loaded);
}

}  // namespace
}  // namespace kiko::ads::test
