// Remote configuration before the ads SDK starts, and app-open ads at start and on resume.

#include "AdTest.h"

#include "platform/device/Device.h"

#include <limits>

namespace kiko::test {
namespace {

// Boots a simulated phone with a chosen remote document and fetch behaviour, lets engine time run,
// then judges the outcome by the controller's fields, the static ad switches, the captured log and
// what the test network has on screen. Boot keeps a fixed order of input files, engine,
// controller, `configure` and only then time, so a test sets `configure` before it calls Boot. The
// order of events is checked by comparing log positions from LineOf. AppOpenTest builds on the
// same fixture for resumes, expiry and the sequence of tiers.
class RemoteKeysTest : public AdTest {
protected:
    /// Starts the shipped controller on a phone with internet, with `document` as the remote
    /// values (the profile's file) and the service behaving as `behaviour`.
    void Boot(const std::string& document, const std::string& behaviour = "normal", double seconds = 4,
              const char* device = "Devices/MidRangePhone.json") {
        profile.Write("remote-config.json", document);
        overlay.Write("RemoteConfig/Settings.json", R"({"latency": 0.3, "behaviour": ")" + behaviour + R"("})");
        StartEngine(std::filesystem::path(KIKO_ASSETS_DIR) / device);
        controller = Instantiate(Resources::Load("Ads/AdController")).GetComponent<AdController>();
        controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
        // Runs before the fetch can finish, so a hook can still rename keys or subscribe; an unset
        // hook is skipped.
        if (configure) configure(*controller);
        Seconds(seconds);
    }
    /// Index of the first log line containing `text`, or -1.
    [[nodiscard]] static int LineOf(std::string_view text) {
        const auto& lines = Log::Captured();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] bool AdsInitialised() const { return Log::Contains("========== Current Device: "); }

    std::function<void(AdController&)> configure;
    Ref<AdController> controller;
};

// The document's key is searched for inside the controller's name, not the other way round:
// "yTime" is part of "AdDelayTime" and sets 20, while "AdDelayTimeX" is longer than the name, does
// not match it and leaves the built-in 30.
TEST_F(RemoteKeysTest, ARemoteKeyMatchesEveryNameThatContainsIt) {
    struct Case {
        const char* document;
        int delay;
    };
    // The number cases: 12.9 loses its fraction and gives 12, 0 is not taken as a delay and leaves
    // 30, and 1e300 is held at the largest int instead of overflowing.
    for (const Case& c : std::vector<Case>{{R"({"AdDelayTime": 12.9})", 12},
                                           {R"({"yTime": 20})", 20},  // the name's last five letters
                                           {R"({"AdDelayTimeX": 20})", 30},
                                           {R"({"AdDelayTime": 0})", 30},
                                           {R"({"AdDelayTime": 1e300})", std::numeric_limits<int>::max()}}) {
        Boot(c.document);
        EXPECT_EQ(controller->showAdDelay, c.delay) << c.document;
        EXPECT_TRUE(AdsInitialised()) << c.document;
        engine.reset();
    }
}

// Boot is not used because it would write a document into the profile; without one, the shipped
// values are what the service delivers.
TEST_F(RemoteKeysTest, TheShippedDocumentKeepsTheBuiltInValuesAndStartsTheAppOpenPath) {
    StartEngine(std::filesystem::path(KIKO_ASSETS_DIR) / "Devices/MidRangePhone.json");
    controller = Instantiate(Resources::Load("Ads/AdController")).GetComponent<AdController>();
    controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
    Seconds(4);
    EXPECT_EQ(controller->fetchValue.size(), 9u);
    EXPECT_EQ(controller->showAdDelay, 30);
    EXPECT_TRUE(AdConstants::RC_PreCasheRewarded);
    EXPECT_FALSE(AdConstants::SendLevelAnalytics);
    EXPECT_TRUE(AdConstants::ShowAOAonGameStart);
    EXPECT_EQ(controller->jsonDefaultValue, ParseJson(AdConstants::deviceSettingsdefaultJson)->dump());
    EXPECT_TRUE(Log::Contains("ShowAOAonGameStart = True"));
    EXPECT_TRUE(Log::Contains("<color=green><b>Firebase Online Json Activated</b></color>"));
    Seconds(3);
    EXPECT_TRUE(Log::Contains("LoadAppOpenAd show"));
    EXPECT_TRUE(Network().IsAdOnScreen());
}

// "Flag" is part of both names set here, but level analytics takes the key and the app-open step
// is not reached, so its switch is neither logged nor followed by a request.
TEST_F(RemoteKeysTest, AKeyOfBothLevelAnalyticsAndAppOpenNamesSetsOnlyTheFirst) {
    configure = [](AdController& c) {
        c.SendLevelAnalytics = "LevelFlag";
        c.ShowAOAonGameStart = "OpenFlag";
    };
    Boot(R"({"Flag": true})");
    EXPECT_TRUE(AdConstants::SendLevelAnalytics);
    EXPECT_FALSE(Log::Contains("ShowAOAonGameStart = "));
    EXPECT_FALSE(Log::Contains("Start request Open App Ads"));
}

TEST_F(RemoteKeysTest, AppOpenAtStartOffLogsAfterTheLaunchersStartAndWaitsForTheFirstResume) {
    Boot(R"({"ShowAOAonGameStart": false})", "normal", 6);
    const int start = LineOf("Start request Open App Ads: Tier1- ID:kiko/app-open/tier-1");
    // LineOf gives -1 for a missing line, and the next comparison would then pass for any line
    // found, so presence is asserted first.
    ASSERT_GE(start, 0);
    EXPECT_GT(LineOf("ShowAOAonGameStart = False"), start);
    EXPECT_FALSE(AppOpenAdManager::ConfigOpenApp);
    // Turning off the show at start does not stop the load: the ad is held, off screen, until the
    // resume below.
    EXPECT_TRUE(AppOpenAdManager::Instance().ad);
    EXPECT_FALSE(Network().IsAdOnScreen());
    engine->SetPaused(true);
    engine->SetPaused(false);
    Frames(2);
    EXPECT_TRUE(Network().IsAdOnScreen());
}

TEST_F(RemoteKeysTest, OnALowEndPhoneTheAppOpenAdIsNeitherRequestedNorShownAtStartOrOnResume) {
    for (const char* behaviour : {"normal", "failure"}) {
        SCOPED_TRACE(behaviour);
        engine.reset();
        // Without this, LineOf and Contains could find the first round's lines in the second.
        Log::ClearCapture();
        Boot(R"({"ShowAOAonGameStart": true})", behaviour, 7, "Devices/LowEndPhone.json");
        // The low-end set, which turns app-open ads off, is in force before the switch is handled;
        // that order is why a switch that reads True still requests nothing.
        EXPECT_LT(LineOf("========== Applying Low End Settings ============="), LineOf("ShowAOAonGameStart = True"));
        EXPECT_FALSE(Log::Contains("Start request Open App Ads"));
        EXPECT_FALSE(Network().IsAdOnScreen());
        engine->SetPaused(true);
        engine->SetPaused(false);
        Frames(2);
        EXPECT_FALSE(Network().IsAdOnScreen());
        EXPECT_FALSE(AppOpenAdManager::Instance().ad);
    }
}

TEST_F(RemoteKeysTest, ThrottledFetchInitialisesAdsBeforeItsThrottledLine) {
    Boot("{}", "throttle");
    const int local = LineOf("<color=red><b>Firebase Local Json Activated</b></color>");
    const int init = LineOf("========== Current Device: ");
    const int throttled = LineOf("Fetch throttled until ");
    ASSERT_GE(local, 0);
    EXPECT_GT(init, local);
    EXPECT_GT(throttled, init);
    // The two lines must be neighbours, so a log line added between them fails this test. The full
    // order is error, local values, device line, throttled line.
    EXPECT_EQ(LineOf("Fetch encountered an error."), local - 1);
}

TEST_F(RemoteKeysTest, AFailedFetchStartsTheAppOpenAdsByTheValuesInForce) {
    for (const char* behaviour : {"failure", "throttle"}) {
        SCOPED_TRACE(behaviour);
        engine.reset();
        Log::ClearCapture();
        Boot("{}", behaviour, 7);
        EXPECT_TRUE(Log::Contains("ShowAOAonGameStart = True"));
        EXPECT_TRUE(Log::Contains("LoadAppOpenAd show"));
        EXPECT_TRUE(Network().IsAdOnScreen());
        EXPECT_TRUE(AdsInitialised());
    }
}

TEST_F(RemoteKeysTest, PendingFetchNeverInitialisesAds) {
    // A pending fetch ends in neither success nor failure, and nothing else starts the ads: thirty
    // seconds pass and canShowAds is still false.
    Boot("{}", "pending", 30);
    EXPECT_TRUE(Log::Contains("Latest Fetch call still pending."));
    EXPECT_FALSE(AdsInitialised());
    EXPECT_FALSE(controller->canShowAds);
}

TEST_F(RemoteKeysTest, ABadValueStopsTheKeysAfterItButAdsStillStart) {
    // Keys are applied in name order: the delay, then the bad boolean, then the banner switch.
    Boot(R"({"AdDelayTime": 12, "EnableAdsAnalysis": "maybe", "ShowBannerBg": false})");
    EXPECT_EQ(controller->showAdDelay, 12);
    // The bad value leaves its switch as it was, and the banner switch stays true although the
    // document says false, because that key is not reached.
    EXPECT_TRUE(controller->enableAdsAnalysis);
    EXPECT_TRUE(controller->showBannerBackground);
    EXPECT_EQ(CountLogged("Remote key EnableAdsAnalysis: the value \"maybe\" is not a boolean"), 1);
    EXPECT_TRUE(AdsInitialised());
}

TEST_F(RemoteKeysTest, ADocumentThatIsNotJsonIsAFetchFailure) {
    Boot("{ not json");
    EXPECT_TRUE(Log::Contains("is not a JSON object"));
    EXPECT_TRUE(Log::Contains("<color=red><b>Firebase Local Json Activated</b></color>"));
    EXPECT_TRUE(Log::Contains("Fetch failed for unknown reason"));
    EXPECT_EQ(controller->showAdDelay, 30);
    EXPECT_TRUE(AdsInitialised());
}

TEST_F(RemoteKeysTest, ARemoteDeviceSettingsTextThatIsNotJsonIsIgnoredByDeviceTiering) {
    // The outer document is valid JSON and only the text inside the string is not, so the fetch
    // succeeds. The controller stores that text as it came; tiering rejects it and rewarded ads
    // stay on.
    Boot(R"({"DeviceSettingsJson": "{ not json", "AdDelayTime": 40})");
    EXPECT_EQ(controller->jsonDefaultValue, "{ not json");
    EXPECT_EQ(controller->showAdDelay, 40);
    EXPECT_TRUE(AdsInitialised());
    EXPECT_TRUE(AdConstants::showRewardedAd);
}

TEST_F(RemoteKeysTest, SubscribersHearTheFetchedValues) {
    std::size_t heard = 0;
    configure = [&heard](AdController&) {
        AdController::onFirebaseRemoteConfigSuccess.Subscribe([&heard](const remoteconfig::Values& v) { heard = v.size(); });
    };
    Boot(R"({"AdDelayTime": 40, "Other": "x"})");
    EXPECT_EQ(heard, 2u);
}

// ---- The service's views

TEST(RemoteConfigValue, ViewsReadAsTheServiceDoes) {
    using remoteconfig::ConfigValue;
    for (const char* yes : {"true", "True", "1", "yes", "on", "t"}) EXPECT_TRUE(ConfigValue(yes).BooleanValue()) << yes;
    // An empty value reads as false here, while the number view below throws on the same empty
    // text.
    for (const char* no : {"false", "0", "no", "off", "", "F"}) EXPECT_FALSE(ConfigValue(no).BooleanValue()) << no;
    EXPECT_THROW((void)ConfigValue("maybe").BooleanValue(), remoteconfig::ValueError);
    EXPECT_DOUBLE_EQ(ConfigValue("12.9").DoubleValue(), 12.9);
    for (const char* bad : {"", "12s", "twelve"}) EXPECT_THROW((void)ConfigValue(bad).DoubleValue(), remoteconfig::ValueError) << bad;
}

// ---- App-open ads on resume

class AppOpenTest : public RemoteKeysTest {
protected:
    /// Boots with the app-open ad at start turned off, so that a loaded ad waits for a resume.
    void BootWaiting() {
        Boot(R"({"ShowAOAonGameStart": false})", "normal", 13);
        ASSERT_TRUE(AppOpenAdManager::Instance().ad);
    }
    void SwitchAwayAndBack() {
        engine->SetPaused(true);
        engine->SetPaused(false);
        Frames(2);
    }
};

TEST_F(AppOpenTest, ReturningFromARewardedAdShowsNothingTheNextResumeDoes) {
    BootWaiting();
    AdConstants::currentState = AdConstants::States::OnRewarded;
    controller->ChangeState();
    Seconds(6);
    // `!ResumeFromAds = False` means the flag was set when the return was handled, which held the
    // ad back. It is cleared afterwards, so the pause and resume that follow show the ad.
    EXPECT_TRUE(Log::Contains("Conditions: ConfigResumeApp = True and !ResumeFromAds = False"));
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds);
    EXPECT_FALSE(Network().IsAdOnScreen());
    SwitchAwayAndBack();
    EXPECT_TRUE(Network().IsAdOnScreen());
    // Asked again while it is on screen: nothing more is shown or loaded.
    Log::ClearCapture();
    AppOpenAdManager::Instance().ShowAdIfAvailable();
    EXPECT_TRUE(AppOpenAdManager::Instance().isShowingAd);
    EXPECT_FALSE(Log::Contains("Start request Open App Ads"));
}

TEST_F(AppOpenTest, AnAdIsFitForShowingForUnderFourHours) {
    BootWaiting();
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    // At four hours the ad counts as expired, so the resume shows nothing and requests a fresh one
    // from Tier1.
    manager.loadTime = DateTime::UtcNow() - std::chrono::hours(4);
    Log::ClearCapture();
    SwitchAwayAndBack();
    EXPECT_FALSE(Network().IsAdOnScreen());
    EXPECT_TRUE(Log::Contains("Start request Open App Ads: Tier1"));
    Seconds(2);
    // The replacement has loaded by now; its age is set to 3 h 59 min, one minute inside the
    // limit, and it is shown.
    manager.loadTime = DateTime::UtcNow() - std::chrono::hours(3) - std::chrono::minutes(59);
    SwitchAwayAndBack();
    EXPECT_TRUE(Network().IsAdOnScreen());
}

TEST_F(AppOpenTest, ThreeFailedTiersReturnToTier1) {
    StartEngine(std::filesystem::path(KIKO_ASSETS_DIR) / "Devices/MidRangePhone.json");
    for (const char* id : {AppOpenAdManager::ID_TIER_1, AppOpenAdManager::ID_TIER_2, AppOpenAdManager::ID_TIER_3})
        Network().SetUnitFill(id, false, "No fill.");
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    manager.LoadAOA();
    Seconds(5);
    EXPECT_EQ(CountLogged("Failed to load AOA tier 3 - id: kiko/app-open/tier-3. Reason: No fill."), 1);
    EXPECT_EQ(manager.tierIndex, 1);
    EXPECT_FALSE(manager.ad);
    int requests = 0;
    for (const LogEntry& e : Log::Captured()) requests += e.text.starts_with("Start request Open App Ads");
    // Three requests, one for each tier: the index goes back to 1 after the last refusal, but no
    // fourth request follows within the five seconds.
    EXPECT_EQ(requests, 3);
}

}  // namespace
}  // namespace kiko::test
