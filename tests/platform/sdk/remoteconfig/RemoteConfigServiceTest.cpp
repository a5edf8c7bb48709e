// The remote-configuration service: where its document comes from, and how fetches end.

#include "app/LocalServer.h"
#include "TestEngine.h"

#include "platform/sdk/remoteconfig/RemoteConfig.h"

#include <thread>

namespace kiko::remoteconfig {
namespace {

// Checks remote configuration from the choice of its document to the values the game reads. Start
// writes the settings and a device file with a network, then Restart builds an engine over them;
// Fetch runs frames until the callback reports an end, and activates what came. The document may
// come from the profile, the shipped assets or a local HTTP server, and the settings can also ask
// for a simulated failure. The profile folder outlives each engine, while the tests read values
// and fetch status from the current default instance.
class RemoteConfigServiceTest : public test::EngineTest {
protected:
    /// An engine over the temporary assets, with the profile folder and a reachable network.
    void Start(const std::string& settings) {
        assets.Write("RemoteConfig/Settings.json", settings);
        assets.Write("phone.json", R"({"internetReachability": "ReachableViaLocalAreaNetwork"})");
        Restart("phone.json");
    }
    void Restart(const std::string& device) {
        // The old engine goes before the new one is built; plain assignment would build the new
        // one while the old still lived.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{assets.Path(), {}, {}, profile.Path(), assets.Path() / device});
    }
    /// Fetches and runs frames (in step with the wall clock for transfers) until it ends.
    std::optional<TaskStatus> Fetch() {
        // Stays empty when the fetch has not ended after 1200 frames, which then fails the
        // caller's comparison with a status.
        std::optional<TaskStatus> ended;
        RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0), [&ended](TaskStatus s) { ended = s; });
        for (int i = 0; i < 1200 && !ended; ++i) engine->Frame(kFrame);
        // Activated after a failed fetch too, so the tests can see that a failure brought no
        // values.
        if (ended) RemoteConfig::DefaultInstance().ActivateAsync({});
        return ended;
    }
    [[nodiscard]] static std::string Value(const std::string& key) {
        const Values& values = RemoteConfig::DefaultInstance().AllValues();
        const auto it = values.find(key);
        // A missing key reads as "(none)", which tells it from a key with an empty value.
        return it == values.end() ? "(none)" : it->second.StringValue();
    }

    test::TempDir profile;
};

TEST_F(RemoteConfigServiceTest, TheProfilesDocumentComesBeforeTheShippedOne) {
    assets.Write("RemoteConfig/Defaults.json", R"({"delay": 30, "flag": true, "json": {"a": [1, 2]}, "name": "kiko"})");
    Start("{}");
    ASSERT_EQ(Fetch(), TaskStatus::RanToCompletion);
    EXPECT_EQ(Value("delay"), "30");
    EXPECT_EQ(Value("flag"), "true");
    // A nested object is handed over as compact JSON text, its spaces gone.
    EXPECT_EQ(Value("json"), R"({"a":[1,2]})");
    EXPECT_EQ(Value("name"), "kiko");
    EXPECT_EQ(RemoteConfig::DefaultInstance().Info().LastFetchStatus, FetchStatus::Success);
    profile.Write("remote-config.json", R"({"delay": 45})");
    ASSERT_EQ(Fetch(), TaskStatus::RanToCompletion);
    EXPECT_EQ(Value("delay"), "45");
    // The profile's document replaces the shipped one whole: a key that it lacks is not filled in
    // from there.
    EXPECT_EQ(Value("name"), "(none)");
}

TEST_F(RemoteConfigServiceTest, ADocumentServedOverHttp) {
    app::LocalServer server(200, false, {}, R"({"delay": "12.9"})");
    Start(R"({"url": ")" + server.Url() + R"("})");
    ASSERT_EQ(Fetch(), TaskStatus::RanToCompletion);
    EXPECT_EQ(Value("delay"), "12.9");
}

TEST_F(RemoteConfigServiceTest, ADocumentPastTheBodyLimitFailsAsAnyFailedFetch) {
    // Valid JSON, only too long to keep.
    app::LocalServer large(200, false, {}, R"({"delay": "99", "pad": ")" + std::string(1 << 20, 'x') + R"("})");
    // The padding alone is 1 << 20 = 1048576 bytes, the whole limit, so the rest of the JSON takes
    // the body past it.
    Start(R"({"url": ")" + large.Url() + R"("})");
    EXPECT_EQ(Fetch(), TaskStatus::Faulted);
    EXPECT_EQ(RemoteConfig::DefaultInstance().Info().LastFetchStatus, FetchStatus::Failure);
    EXPECT_TRUE(Log::Contains("failed: the response body is longer than 1048576 bytes"));
    // Not even "delay", which stands before the padding, is kept.
    EXPECT_TRUE(RemoteConfig::DefaultInstance().AllValues().empty());
}

TEST_F(RemoteConfigServiceTest, ADocumentWithANumberPastADoubleFailsTheFetch) {
    // Found by fuzzing: the parser's overflow escaped the read, and the fetch never ended.
    profile.Write("remote-config.json", R"({"delay": 1e999})");
    Start("{}");
    // A double ends near 1.8e308, so 1e999 cannot be held.
    EXPECT_EQ(Fetch(), TaskStatus::Faulted);
    EXPECT_TRUE(Log::Contains("number overflow parsing '1e999'"));
}

TEST_F(RemoteConfigServiceTest, FailuresEndAsTheServiceReportsThem) {
    struct Case {
        std::string settings;
        FetchStatus status;
        FailureReason reason;
        TaskStatus task;
    };
    app::LocalServer failing(500);
    // "pending" is the odd case: its task runs to completion although the fetch status stays
    // Pending. The others fault, and only "throttle" gives a reason other than Error among them.
    for (const Case& c : std::vector<Case>{
             {R"({"behaviour": "failure"})", FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted},
             {R"({"behaviour": "throttle"})", FetchStatus::Failure, FailureReason::Throttled, TaskStatus::Faulted},
             {R"({"behaviour": "pending"})", FetchStatus::Pending, FailureReason::Invalid, TaskStatus::RanToCompletion},
             {R"({"behaviour": "timeout", "timeout": 3})", FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted},
             {R"({"url": ")" + failing.Url() + R"("})", FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted},
             {R"({"document": "RemoteConfig/Missing"})", FetchStatus::Failure, FailureReason::Error, TaskStatus::Faulted}}) {
        // A new engine for each case, so no status is left over from the one before.
        Start(c.settings);
        EXPECT_EQ(Fetch(), c.task) << c.settings;
        const ConfigInfo& info = RemoteConfig::DefaultInstance().Info();
        EXPECT_EQ(info.LastFetchStatus, c.status) << c.settings;
        EXPECT_EQ(info.LastFetchFailureReason, c.reason) << c.settings;
        if (c.reason == FailureReason::Throttled) {
            EXPECT_GT(info.ThrottledEndTime, engine->Now()) << c.settings;
        }
    }
}

TEST_F(RemoteConfigServiceTest, WithoutANetworkEveryFetchFails) {
    // A document lies ready in the assets, so the failure can only come from the missing network.
    // Restart is called directly because Start would choose the device file that has one.
    assets.Write("RemoteConfig/Defaults.json", R"({"delay": 30})");
    assets.Write("offline.json", R"({"internetReachability": "NotReachable"})");
    Restart("offline.json");
    EXPECT_EQ(Fetch(), TaskStatus::Faulted);
    EXPECT_EQ(RemoteConfig::DefaultInstance().Info().LastFetchStatus, FetchStatus::Failure);
    EXPECT_TRUE(RemoteConfig::DefaultInstance().AllValues().empty());
}

}  // namespace
}  // namespace kiko::remoteconfig
