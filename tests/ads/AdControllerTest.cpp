// The ad controller on the test ad network: start-up, game states, pacing, rewards, tiers,
// banners, music, and what real phones throw at ad-funded games.

#include "AdTest.h"

#include "ads/BannerBgManager.h"
#include "ads/CrossPromoManager.h"
#include "game/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/ui/GUI.h"
#include "shared/GameConstants.h"

#include <array>
#include <deque>
#include <tuple>

namespace kiko::test {
namespace {

using AdType = AdController::AdType;
using States = AdConstants::States;

// Tests drive the controller as the game does, through a state and ChangeState(), and read the
// result from the log, the raised events and the simulated ad network. Time moves only when a test
// runs seconds or frames.
class AdControllerTest : public AdTest {
protected:
    /// Starts the controller from the shipped template on a phone with internet, checked through
    /// the platform's reachability, and runs its start-up and loading sequence to the end (the
    /// app-open ad at start covers the app, and stops the game, for its 5 s). `prepare` runs in
    /// the new engine before the controller exists.
    void Boot(const std::string& device = "Devices/MidRangePhone.json", const std::function<void()>& prepare = {}) {
        StartEngine(std::filesystem::path(KIKO_ASSETS_DIR) / device);
        if (prepare) prepare();
        GameObject& object = Instantiate(Resources::Load("Ads/AdController"));
        controller = object.GetComponent<AdController>();
        ASSERT_TRUE(controller);
        // Set before any time runs, so the start-up check that happens during the seconds below
        // already uses it.
        controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
        // 17.5 s in all: 12.5 s for start-up and loading, and 5 s during which the app-open ad
        // holds the game.
        Seconds(3 + 0.5 + 9 + 5);
    }
    void Request(States state) {
        // ChangeState() reads the wanted state from this static, so the assignment has to come
        // first.
        AdConstants::currentState = state;
        controller->ChangeState();
    }
    /// Counts the raises of one of the controller's events.
    int& Count(Event<>& event) {
        // A deque keeps references to its elements valid when it grows at the end. Both the
        // returned reference and the one captured by the subscriber depend on that; a vector could
        // move its elements at the second call.
        int& n = counts.emplace_back(0);
        event.Subscribe([&n] { ++n; });
        return n;
    }
    // A cross promotion can stand in for an ad that is not available and then takes the place of
    // the no-video event, so tests that count that event switch it off.
    void NoCrossPromotion() { controller->showCrossPromotions = false; }

    Ref<AdController> controller;
    std::deque<int> counts;
};

TEST_F(AdControllerTest, StartUpLogsTheAdaptersAndLoadsEveryKind) {
    Boot();
    EXPECT_TRUE(AdConstants::isInitialized);
    EXPECT_TRUE(controller->canShowAds);
    EXPECT_TRUE(Log::Contains("------Internet Available------"));
    // One adapter that is not ready does not fail the initialisation: the success line below still
    // appears once.
    EXPECT_EQ(CountLogged("------ Adapter: TestMediationAdapter not ready. ------"), 1);
    EXPECT_EQ(CountLogged("------ Adapter: TestNetworkAdapter is initialized. ------"), 1);
    EXPECT_EQ(CountLogged("------ ADS INITIALIZING COMPLETED SUCCESSFULLY -------"), 1);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_TRUE(controller->bannerView && controller->bannerView->IsShown());
    EXPECT_TRUE(controller->IsInterstitialAdAvailable());
    EXPECT_TRUE(controller->IsStaticAdAvailable());
    EXPECT_TRUE(controller->rewardedAd && controller->rewardedAd->IsLoaded());
    EXPECT_TRUE(controller->rewardedInterstitialAd);
    const auto config = ads::MobileAds::GetRequestConfiguration();
    EXPECT_EQ(config.testDeviceIds, (std::vector<std::string>{"SIMULATOR", "KIKO-TEST-DEVICE"}));
}

TEST_F(AdControllerTest, ASecondControllerTakesOverWithoutStartingAgain) {
    Boot();
    GameObject& second = Instantiate(Resources::Load("Ads/AdController"));
    // Longer than the 12.5 s of start-up and loading, so a second initialisation would have left
    // its line in the log by now.
    Seconds(15);
    EXPECT_EQ(AdController::instance.Get(), second.GetComponent<AdController>());
    EXPECT_EQ(CountLogged("------ ADS INITIALIZING COMPLETED SUCCESSFULLY -------"), 1);
    EXPECT_EQ(second.transform.Children().size(), 0u);  // no device tiering of its own
}

TEST_F(AdControllerTest, WithoutInternetTheLoadingSequenceRunsAndRequestsFallBack) {
    overlay.Write("offline.json", R"({"internetReachability": "NotReachable", "screen": {"width": 2400, "height": 1080}})");
    StartEngine(overlay.Path() / "offline.json");
    controller = Instantiate(Resources::Load("Ads/AdController")).GetComponent<AdController>();
    controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
    controller->HasSmartbanner = true;
    // Without internet the 0.5 s that Boot() adds for the initialisation is not needed; the 9 s
    // loading sequence follows the 3 s directly.
    Seconds(3 + 9);
    EXPECT_TRUE(Log::Contains("------No Internet Available------"));
    EXPECT_TRUE(Log::Contains("------ ADS INITIALIZING FAILED -------"));
    EXPECT_TRUE(controller->canShowAds);
    // No banner view exists offline, yet the background still gets a size, which therefore comes
    // from the default and not from a view.
    EXPECT_FALSE(controller->bannerView);
    EXPECT_EQ(controller->bannerBGScript->bannerWidht, 2400);  // the smart banner's default: the screen's width
    NoCrossPromotion();
    const int& none = Count(AdController::noRewardedVideoMethod);
    Request(States::OnRewarded);
    // The notice waits 0.25 s, so 0.3 s is just enough to hear it.
    Seconds(0.3);
    EXPECT_EQ(none, 1);
    // The log has not been cleared since the start, so this covers the loading sequence as well as
    // the rewarded request: neither asked the network for an ad.
    EXPECT_FALSE(Log::Contains("REQUESTING"));
}

TEST_F(AdControllerTest, PingRepliesCountAsInternetFrom1To499Milliseconds) {
    // Tests both edges with their neighbours: 1 and 499 pass, 0 and 500 do not, and a negative
    // time is refused like 0.
    for (const auto& [ms, internet] : std::vector<std::pair<int, bool>>{{-1, false}, {0, false}, {1, true}, {499, true}, {500, false}})
        EXPECT_EQ(AdController::IsPingReplyInternet(ms), internet) << ms;
}

TEST_F(AdControllerTest, LowEndPhoneSkipsTheSdkButRunsTheLoadingSequence) {
    Boot("Devices/LowEndPhone.json");
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(Log::Contains("------ NOT INITIALIZING ADS -------"));
    EXPECT_FALSE(Network().IsInitialized());
    // Holds although the SDK was never initialised: on this phone the finished loading sequence is
    // enough for requests to be accepted.
    EXPECT_TRUE(controller->canShowAds);
    // The low-end ad set: banners and static ads, no rewarded ads, rewarded interstitials.
    EXPECT_TRUE(controller->IsStaticAdAvailable());
    EXPECT_FALSE(controller->rewardedAd);
    EXPECT_TRUE(controller->rewardedInterstitialAd);
}

TEST_F(AdControllerTest, LowMemoryIsHandledOnce) {
    Boot();
    // Raised twice on purpose; the single log line below shows that the second warning changes
    // nothing.
    Application::RaiseLowMemory();
    Application::RaiseLowMemory();
    EXPECT_EQ(CountLogged("---------Device is on Low Memory Settings---------"), 1);
    EXPECT_FALSE(AdConstants::showRewardedAd);  // the low-memory ad set
}

TEST_F(AdControllerTest, StaticAdsArePacedFromTheLastClose) {
    Boot();
    Seconds(31);  // past the pacing window that the loading sequence opened
    // The long show separates the two possible starting points of the pacing window, the opening
    // and the close of the ad, by 10 s.
    Network().NextShow().onScreenSeconds = 10;
    Request(States::OnPause);
    // The counter follows requests, not shows: it rises to 3 below for a request that is turned
    // down.
    EXPECT_EQ(controller->staticAdCount, 2);
    Seconds(0.1);
    EXPECT_TRUE(Network().IsAdOnScreen());
    Seconds(10);
    EXPECT_EQ(CountLogged("(------ CLOSED STATIC AD ------"), 1);
    Seconds(28.5);  // 29 s after the close; the next static ad has loaded meanwhile
    ASSERT_TRUE(controller->IsStaticAdAvailable());
    // About 39 s have passed since the ad opened but only 29 s since it closed. A 30 s window
    // counted from the opening would let this request through; counted from the close it must
    // still refuse.
    Request(States::OnPause);
    EXPECT_EQ(controller->staticAdCount, 3);
    EXPECT_EQ(CountLogged("------ STATIC AD IS NOT READY YET -------"), 1);
    EXPECT_TRUE(CrossPromoManager::instance->CPObbject);  // the cross promotion stood in
    // Being refused does not use up the loaded ad, so the request 2 s later can show it without
    // another load.
    EXPECT_TRUE(controller->IsStaticAdAvailable());
    CrossPromoManager::instance->DestroyCrossPromotion();
    Seconds(2);  // 31 s after the close
    // A different state from the one above: returning to the game asks for a static ad under the
    // same pacing.
    Request(States::OnBecomeActive);
    Seconds(0.1);
    EXPECT_EQ(CountLogged("(------ SHOWING STATIC AD ------"), 2);
}

TEST_F(AdControllerTest, RemovedAdsSendStaticAdsToCrossPromotionButKeepRewardedAds) {
    Boot();
    // Leaves the pacing window behind, so that the static request below can be refused only
    // because ads were removed.
    Seconds(31);
    AdConstants::disableAds();
    // disableAds() acts on the running controller at once: the banner is destroyed and its
    // background shrinks to nothing without a restart.
    EXPECT_TRUE(controller->bannerView->IsDestroyed());
    EXPECT_EQ(controller->bannerBGScript->bannerWidht, 0);
    ads::AdNetworkControls& network = Network();
    Request(States::OnPause);
    Seconds(0.1);
    EXPECT_FALSE(network.IsAdOnScreen());
    EXPECT_FALSE(CrossPromoManager::instance->CPObbject);  // no cross promotion either: ads are removed
    const int& gave = Count(AdController::gaveRewardMethod);
    Request(States::OnRewarded);
    Seconds(0.1);
    EXPECT_TRUE(network.IsAdOnScreen());
    Seconds(6);
    EXPECT_EQ(gave, 1);
    // The banner stays gone after the rewarded ad closed.
    EXPECT_FALSE(controller->bannerView->IsShown());
    // Asks the network for each view it knows, so a banner shown through another view than the
    // controller's own would be found too.
    for (const auto& view : network.BannerViews()) EXPECT_FALSE(view.shown) << view.adUnitId;
}

TEST_F(AdControllerTest, RewardedAdWatchedPaysAndTheMusicComesBack) {
    Boot();
    Instantiate(Resources::Load("Managers/AudioManager"));
    ASSERT_TRUE(AudioManager::Instance->main->IsPlaying());
    const int& gave = Count(AdController::gaveRewardMethod);
    const int& cancelled = Count(AdController::cancelRewardedAdMethod);
    Request(States::OnRewarded);
    Seconds(0.1);
    EXPECT_TRUE(engine->Paused()) << "the ad covers the app: the game stands still";
    // With the 0.1 s above this stands just after the end of the 5 s show, between the close and
    // the decision.
    Seconds(5);
    EXPECT_FALSE(engine->Paused());
    EXPECT_FALSE(AudioManager::Instance->main->IsPlaying()) << "muted until the decision";
    EXPECT_TRUE(controller->Music);
    EXPECT_EQ(gave, 0);  // the decision waits 0.25 s of real time after the close
    Seconds(0.3);
    EXPECT_EQ(gave, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(AudioManager::Instance->main->IsPlaying());
    // The flag is used up by the payment; if it stayed set, the next ad could pay without being
    // watched.
    EXPECT_FALSE(AdConstants::sawRewarded);
    // Brings the time since the close to about 0.7 s, past the 0.5 s after which the banner
    // returns.
    Seconds(0.3);
    EXPECT_TRUE(controller->bannerView->IsShown());  // back 0.5 s of game time after the close
}

TEST_F(AdControllerTest, RewardedAdClosedEarlyOnlyCancels) {
    Boot();
    const int& gave = Count(AdController::gaveRewardMethod);
    const int& cancelled = Count(AdController::cancelRewardedAdMethod);
    Network().SetNextShowOutcome(ads::ShowOutcome::Close);
    Request(States::OnRewarded);
    // Covers the 5 s show and the 0.25 s until the decision, whichever way that decision goes.
    Seconds(6);
    EXPECT_EQ(gave, 0);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(AdControllerTest, RewardedFallsBackToTheRewardedInterstitialThenToOneNotice) {
    Boot();
    NoCrossPromotion();
    const int& none = Count(AdController::noRewardedVideoMethod);
    const int& gave = Count(AdController::gaveRewardMethod);
    // Both steps are needed: the fill is switched off so that no new rewarded ad can load, and the
    // one already loaded is destroyed so that it cannot be shown.
    Network().SetUnitFill("kiko/rewarded", false, "No fill.");
    controller->rewardedAd->Destroy();  // the pre-loaded one is gone; the next request fails
    Request(States::OnRewarded);
    Seconds(0.1);
    EXPECT_EQ(CountLogged("(------ SHOWING REWARDED INTERSTITIAL AD ------"), 1);
    Seconds(6);
    EXPECT_EQ(gave, 1);
    // Neither kind: one notice 0.25 s later, and a rewarded interstitial is requested again.
    Network().SetUnitFill("kiko/rewarded-interstitial", false, "No fill.");
    // Drops the ad that may have loaded after the previous close, so that neither kind can serve
    // the next request.
    controller->rewardedInterstitialAd = nullptr;
    // Earlier requests logged the same lines; after the clear, the checks below count only what
    // the next two requests cause.
    Log::ClearCapture();
    Request(States::OnRewarded);
    Request(States::OnRewarded);  // a second request within 0.25 s: still one notice
    // Stops just short of the 0.25 s delay, and the next 0.1 s crosses it, which shows that the
    // notice is neither immediate nor lost.
    Seconds(0.2);
    EXPECT_EQ(none, 0);
    Seconds(0.1);
    EXPECT_EQ(none, 1);
    // A second notice from the doubled request would have arrived within this second.
    Seconds(1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(CountLogged("------ NO REWARDED AD AVAILABLE -------"), 1);
    EXPECT_TRUE(Log::Contains("------ REQUESTING REWARDED INTERSTITIAL AD -------"));
}

TEST_F(AdControllerTest, TheNoRewardNoticeOffersARewardedCrossPromotionWhenItCan) {
    Boot();
    const int& none = Count(AdController::noRewardedVideoMethod);
    // Cross promotions are left on here, so after the same 0.25 s one opens and the no-video event
    // stays silent; with them off the event would be raised.
    controller->showNoRewardedAdDialog();
    Seconds(0.3);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(CrossPromoManager::instance->CPObbject);
}

TEST_F(AdControllerTest, OnMoreGamesAndDefaultDoNothing) {
    Boot();
    Log::ClearCapture();
    for (States state : {States::OnMoreGames, States::Default}) Request(state);
    Seconds(1);
    // The controller's request and show lines carry this run of dashes, so finding none after the
    // clear means that nothing was attempted.
    EXPECT_FALSE(Log::Contains("------"));
    EXPECT_FALSE(Network().IsAdOnScreen());
    EXPECT_FALSE(CrossPromoManager::instance->CPObbject);
}

TEST_F(AdControllerTest, RatePromptRaisesItsEventOrStopsTime) {
    Boot();
    // Nobody listens to the review event yet, so the prompt falls back to stopping time, which
    // starts again when the app regains focus.
    controller->PromptRateMenu(true);
    EXPECT_EQ(Time::timeScale(), 0);
    engine->SetFocused(false);
    engine->SetFocused(true);  // back from the system's prompt
    EXPECT_EQ(Time::timeScale(), 1);
    // With a subscriber the controller raises the event and leaves time running, so the same call
    // now has the other effect.
    const int& asked = Count(AdController::reviewDialogMethod);
    controller->PromptRateMenu(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Time::timeScale(), 1);
    // Once the app is rated, neither path is taken: the count stays at 1 and time is not stopped.
    AdConstants::userHasRatedApp();
    controller->PromptRateMenu(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

// ---- Tiers

TEST_F(AdControllerTest, TiersFallThroughToTier3AndStartAgainAfterTheClose) {
    StartEngine(std::filesystem::path(KIKO_ASSETS_DIR) / "Devices/MidRangePhone.json");
    ads::AdNetworkControls* network = &Network();
    // Set before the controller exists, so that its very first round already finds tiers 1 and 2
    // empty and has to reach tier 3.
    network->SetUnitFill(TierBasedAdManager::ID_TIER_1, false, "Timeout");
    network->SetUnitFill(TierBasedAdManager::ID_TIER_2, false, "No fill.");
    controller = Instantiate(Resources::Load("Ads/AdController")).GetComponent<AdController>();
    controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
    Seconds(3 + 0.5 + 9);
    EXPECT_EQ(CountLogged("[TierBasedAdManager] ------ Start request interstitial: Tier1- ID:kiko/interstitial/tier-1 ------"), 1);
    EXPECT_EQ(CountLogged("[TierBasedAdManager] Failed to load Interstitial tier 1 - id: kiko/interstitial/tier-1. Reason: Timeout"), 1);
    EXPECT_EQ(CountLogged("[TierBasedAdManager] Failed to load Interstitial tier 2 - id: kiko/interstitial/tier-2. Reason: No fill."), 1);
    EXPECT_EQ(CountLogged("[TierBasedAdManager] ------ LOADED INTERSITIAL AD: Tier3- ID:kiko/interstitial/tier-3 -------"), 1);
    Request(States::OnGameOver);
    Seconds(6);
    EXPECT_EQ(CountLogged("[TierBasedAdManager] ------ INTERSITIAL AD CLOSED ------"), 1);
    // The count of 2 shows that the close begins a new round at tier 1, although tier 3 was the
    // one that had an ad.
    EXPECT_EQ(CountLogged("[TierBasedAdManager] ------ Start request interstitial: Tier1- ID:kiko/interstitial/tier-1 ------"), 2);
    EXPECT_TRUE(Log::Contains("[TierBasedAdManager] ------ SHOWING INTERSITIAL AD SUCCESSFULL: Tier3- ID:kiko/interstitial/tier-3 ------"));
}

TEST_F(AdControllerTest, AFailedRoundOfTiersEndsAtTier1UntilAShowRequestStartsAnother) {
    const std::array tiers{TierBasedAdManager::ID_TIER_1, TierBasedAdManager::ID_TIER_2, TierBasedAdManager::ID_TIER_3};
    // The fills are switched off through `prepare`, because the first round of requests already
    // happens during start-up.
    Boot("Devices/MidRangePhone.json", [&tiers] {
        for (const char* id : tiers) Network().SetUnitFill(id, false, "No fill.");
        Network().SetUnitFill("kiko/static", false, "No fill.");  // nothing stands in
    });
    const auto requests = [] {
        int n = 0;
        // The prefix is common to the request lines of all three tiers, and each match adds 1, so
        // the sum is the number of requests and not of rounds.
        for (const LogEntry& e : Log::Captured()) n += e.text.starts_with("[TierBasedAdManager] ------ Start request");
        return n;
    };
    Seconds(20);
    // After the failure of tier 3 the index is back at its start, ready for the next round, but no
    // request is made.
    EXPECT_EQ(TierBasedAdManager::Instance().tierIndex, 1);
    EXPECT_EQ(requests(), 3);  // nothing asks again by itself

    // Filling the units again does not wake the manager; the count moves from 3 to 4 only with the
    // show request below.
    for (const char* id : tiers) Network().SetUnitFill(id, true);
    NoCrossPromotion();
    Request(States::OnGameOver);  // nothing loaded, nothing loading: a new round
    EXPECT_EQ(requests(), 4);
    EXPECT_EQ(CountLogged("[TierBasedAdManager] ------ Start request interstitial: Tier1- ID:kiko/interstitial/tier-1 ------"), 2);
    Request(States::OnGameOver);  // while it loads: no second one
    EXPECT_EQ(requests(), 4);
    // Gives the tier 1 load time to finish; the request after it shows that ad instead of starting
    // another load.
    Seconds(2);
    Request(States::OnGameOver);
    Seconds(0.1);
    EXPECT_TRUE(Log::Contains("[TierBasedAdManager] ------ SHOWING INTERSITIAL AD SUCCESSFULL: Tier1- ID:kiko/interstitial/tier-1 ------"));
}

TEST_F(AdControllerTest, TierManagerRefusesWhatItMayNotShow) {
    Boot();
    TierBasedAdManager& tiers = TierBasedAdManager::Instance();
    ASSERT_TRUE(tiers.interstitialAd->IsLoaded());
    // Written straight to the preferences, without the effect disableAds() has on the running
    // controller, so that the refusal must come from the check inside ShowAdIfAvailable().
    PlayerPrefs::SetInt("ADS_KEY", 0);
    tiers.ShowAdIfAvailable();
    EXPECT_TRUE(Log::Contains("[TierBasedAdManager] ------ Should Display Ads Bool is False ------"));
    PlayerPrefs::SetInt("ADS_KEY", 1);
    // 4 hours old: not shown, loaded again.
    tiers.loadTime -= std::chrono::hours(4);
    tiers.ShowAdIfAvailable();
    EXPECT_TRUE(Log::Contains("[TierBasedAdManager] ------ INTERSITIAL Ads Not Available Trying to Load ------"));
    EXPECT_FALSE(Network().IsAdOnScreen());
    // Lets the reload started by the expired ad finish before the index is changed by hand.
    Seconds(2);
    // Valid tiers are 1 to 3. An index below or above that range requests tier 1 instead of
    // failing.
    for (int tier : {0, 7}) {
        tiers.tierIndex = tier;
        EXPECT_EQ(tiers.LoadInterstitialAd()->AdUnitId(), TierBasedAdManager::ID_TIER_1) << tier;
    }
}

// ---- Banners

TEST_F(AdControllerTest, ABannerThatFailedToLoadLoadsAgainAtTheNextDisplay) {
    // The standard banner is requested during start-up, so the fill has to be off before the
    // controller exists; after Boot() it would be too late.
    Boot("Devices/MidRangePhone.json", [] {
        Network().SetUnitFill("kiko/banner", false, "No fill.");
        Network().SetUnitFill("kiko/native-banner", false, "No fill.");
    });
    controller->showNativeBannerAd();
    Seconds(1.5);
    // A failed load still leaves the view objects in place. The next display can therefore load
    // into them, which is what the rest of the test relies on.
    ASSERT_TRUE(controller->bannerView && controller->nativeBannerView);
    Network().SetUnitFill("kiko/banner", true);
    Network().SetUnitFill("kiko/native-banner", true);
    Seconds(30);
    EXPECT_FALSE(controller->bannerView->IsLoaded());  // nothing retries by itself
    Request(States::OnGameOver);                       // the banner comes back 0.5 s after the close
    // 5 s for the interstitial, 0.5 s until the banner is displayed again and 1.5 s for its new
    // load.
    Seconds(5 + 0.5 + 1.5);
    EXPECT_TRUE(controller->bannerView->IsShown());
    controller->showNativeBannerAd();
    Seconds(1.5);
    EXPECT_TRUE(controller->nativeBannerView->IsShown());
    EXPECT_EQ(CountLogged("------ NATIVE BANNER AD LOADED -------"), 1);
}

TEST_F(AdControllerTest, APlayerWhoRemovedAdsNeverGetsABannerBack) {
    // The choice is stored before the controller starts, as for a player who removed ads in an
    // earlier session.
    Boot("Devices/MidRangePhone.json", [] { PlayerPrefs::SetInt("ADS_KEY", 0); });
    const int& gave = Count(AdController::gaveRewardMethod);
    Request(States::OnRewarded);  // rewarded ads stay
    Seconds(6);
    EXPECT_EQ(gave, 1);
    // Calls the banner entry points directly, so each has to check the player's choice itself and
    // cannot rely on its caller.
    controller->ShowBannerAd();
    controller->DisplayBannerAd();
    controller->RequestNativeBannerAd(0, ads::AdPosition::BottomLeft);
    controller->RequestAdaptiveBannerAd();
    Seconds(2);
    EXPECT_FALSE(controller->bannerView || controller->nativeBannerView || controller->adaptiveBannerView);
    // An empty list means that no view was ever created, which is stronger than finding the
    // banners hidden.
    EXPECT_TRUE(Network().BannerViews().empty());
}

TEST_F(AdControllerTest, BannerDefaultSizesFollowTheScreen) {
    Boot();
    BannerBgManager& bg = *controller->bannerBGScript;
    ads::BannerView flat("kiko/banner", ads::AdSize(320, 0), ads::AdPosition::Bottom);
    bg.SetBannerSize(flat);  // a view reporting no height: the default size
    // The default is 290 by 30 density-independent units, turned into pixels by dpi / 160. At 420
    // dpi that gives 761.25 by 78.75 pixels.
    EXPECT_FLOAT_EQ(bg.bannerWidht, 420 * 290 / 160.0f);
    EXPECT_FLOAT_EQ(bg.bannerHeight, 420 * 30 / 160.0f);
    controller->HasSmartbanner = true;
    bg.SetDefaultBannerSize();
    // A smart banner ignores the 290 units and takes the full 2400 pixels of this screen.
    EXPECT_FLOAT_EQ(bg.bannerWidht, 2400);
}

TEST_F(AdControllerTest, StandardDefaultBannerIs870By90At480Dpi) {
    // 480 dpi means 480 / 160 = 3 pixels per unit, so 290 by 30 units become exactly 870 by 90
    // pixels.
    overlay.Write("phone.json", R"({"screen": {"width": 1080, "height": 1920, "dpi": 480}})");
    StartEngine(overlay.Path() / "phone.json");
    controller = Instantiate(Resources::Load("Ads/AdController")).GetComponent<AdController>();
    controller->bannerBGScript->SetDefaultBannerSize();
    EXPECT_FLOAT_EQ(controller->bannerBGScript->bannerWidht, 870);
    EXPECT_FLOAT_EQ(controller->bannerBGScript->bannerHeight, 90);
    controller->HasSmartbanner = true;
    controller->bannerBGScript->SetDefaultBannerSize();
    EXPECT_FLOAT_EQ(controller->bannerBGScript->bannerWidht, 1080);
}

TEST_F(AdControllerTest, NativeBannerIsMadeOnceThenOnlyShown) {
    Boot();
    controller->showNativeBannerAd();
    Seconds(1.5);
    ASSERT_TRUE(controller->nativeBannerView && controller->nativeBannerView->IsShown());
    controller->hideNativeBannerAd();
    // Kept only to compare addresses: an equal pointer after hiding and showing proves that the
    // view was reused and not made again.
    const ads::BannerView* held = controller->nativeBannerView.get();
    controller->showNativeBannerAd();
    EXPECT_EQ(controller->nativeBannerView.get(), held);
    EXPECT_TRUE(held->IsShown());
    // The request line is logged at each display, even when the existing view is merely shown, so
    // only the loaded line tells how many loads took place.
    EXPECT_EQ(CountLogged("------ REQUESTING NATIVE BANNER AD -------"), 2);
    EXPECT_EQ(CountLogged("------ NATIVE BANNER AD LOADED -------"), 1);
    controller->HideBannerAd();  // the standard banner is not hidden on request
    EXPECT_TRUE(controller->bannerView->IsShown());
}

TEST_F(AdControllerTest, BannersHideDuringFullScreenAdsAndTheMarkerIsDrawn) {
    Boot();
    // The marker is drawn by the GUI once per frame, so at least one frame has to pass before its
    // labels can be read.
    Frames(1);
    ASSERT_EQ(GUI::Labels().size(), 1u);
    EXPECT_EQ(GUI::Labels()[0].text, "AD");
    EXPECT_TRUE(GUI::Labels()[0].style.bold);
    Request(States::OnGameOver);
    Seconds(0.1);
    EXPECT_FALSE(controller->bannerView->IsShown());
    EXPECT_TRUE(GUI::Labels().empty());  // no marker where no banner shows
    // About 5.3 s after the request: the 5 s ad has closed, but the banner's 0.5 s delay is not
    // over. The next 0.5 s leads to 5.8 s, past it.
    Seconds(5.2);
    EXPECT_FALSE(controller->bannerView->IsShown());  // back 0.5 s of game time after the close
    Seconds(0.5);
    EXPECT_TRUE(controller->bannerView->IsShown());
}

TEST_F(AdControllerTest, TheBannerBackgroundFollowsTheSafeArea) {
    Boot();
    BannerBgManager& bg = *controller->bannerBGScript;
    // The area starts 96 pixels from the left edge, which leaves 2400 - 96 = 2304 pixels of width.
    EXPECT_EQ(bg.LastSafeArea, (ScreenRect{96, 0, 2304, 1080}));
    bg.Logging = true;
    bg.LastSafeArea = {};  // as if the phone had turned
    Frames(1);
    EXPECT_EQ(CountLogged("New safe area applied to AdController(Clone): x=96, y=0, w=2304, h=1080 on full extents "
                          "w=2400, h=1080"),
              1);
    // A second frame with an unchanged area must not apply it again, so the count stays at 1.
    Frames(1);
    EXPECT_EQ(CountLogged("New safe area applied to AdController(Clone): x=96, y=0, w=2304, h=1080 on full extents "
                          "w=2400, h=1080"),
              1);
}

// ---- What phones do to ads

TEST_F(AdControllerTest, AnEarnedRewardJustAfterTheCloseStillCountsALaterOneDoesNot) {
    Boot();
    const int& gave = Count(AdController::gaveRewardMethod);
    const int& cancelled = Count(AdController::cancelRewardedAdMethod);
    Network().NextShow().rewardAfterClose = true;
    // The decision falls 0.25 s after the close, so a reward 0.1 s after it is in time, while the
    // 1 s used for the second ad is too late.
    Network().NextShow().rewardDelay = 0.1;
    Request(States::OnRewarded);
    Seconds(6);
    EXPECT_EQ(gave, 1);
    Network().NextShow().rewardAfterClose = true;
    Network().NextShow().rewardDelay = 1;
    Request(States::OnRewarded);
    // 5 s of show and 1 s until the late reward, with a second to spare, so the reward has really
    // arrived before the checks.
    Seconds(7);
    EXPECT_EQ(gave, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(AdConstants::sawRewarded);  // the late reward does not pay the next ad
    // The third ad is closed without a reward. If the late one had been kept, this show would pay
    // and `gave` would reach 2.
    Network().SetNextShowOutcome(ads::ShowOutcome::Close);
    Request(States::OnRewarded);
    Seconds(6);
    EXPECT_EQ(gave, 1);
    EXPECT_EQ(cancelled, 2);
}

TEST_F(AdControllerTest, ClickingThroughToTheStoreAndBackEndsWithTheReward) {
    Boot();
    Instantiate(Resources::Load("Managers/AudioManager"));
    const int& gave = Count(AdController::gaveRewardMethod);
    // Makes the show include a trip out of the app and back, which pauses and resumes the game
    // while the ad is still being handled.
    Network().NextShow().clickThrough = true;
    Request(States::OnRewarded);
    Seconds(6.5);
    EXPECT_EQ(gave, 1);
    EXPECT_TRUE(AudioManager::Instance->main->IsPlaying());
    // The ad, the pause and the return can each affect time, so the test makes sure that the game
    // is left running at normal speed.
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdControllerTest, SwitchingAwayDuringAnAdClosesItOnReturn) {
    Boot();
    Instantiate(Resources::Load("Managers/AudioManager"));
    const int& cancelled = Count(AdController::cancelRewardedAdMethod);
    Network().NextShow().neverCloses = true;  // also: a show that never closes by itself
    Request(States::OnRewarded);
    // Six times the usual 5 s, to show that nothing but the return to the app ends this show.
    Seconds(30);
    EXPECT_TRUE(Network().IsAdOnScreen());
    // Leaving and coming back. The controller closes the ad on return, and as no reward was earned
    // the player gets the cancel answer.
    engine->SetPaused(true);
    engine->SetPaused(false);
    Seconds(1);
    EXPECT_FALSE(Network().IsAdOnScreen());
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(AudioManager::Instance->main->IsPlaying());
}

// ---- One full-screen ad at a time

TEST_F(AdControllerTest, RequestsDuringAStaticAdNeitherEndItNorCoverIt) {
    Boot();
    Instantiate(Resources::Load("Managers/AudioManager"));
    // Without this wait the static request would be refused by the pacing, and there would be no
    // ad on screen to test against.
    Seconds(31);  // past the pacing window that the loading sequence opened
    Request(States::OnPause);
    Seconds(0.1);
    ASSERT_TRUE(Network().IsAdOnScreen());
    // Back from the store while the ad is still up, the game asks again.
    Request(States::OnPause);
    Request(States::OnPause);
    Request(States::OnGameOver);
    // Two static requests and one interstitial request are turned away, each under the name of its
    // own kind.
    EXPECT_EQ(CountLogged("------ STATIC REQUEST IGNORED: AN AD IS ON SCREEN -------"), 2);
    EXPECT_EQ(CountLogged("------ INTERSTITIAL REQUEST IGNORED: AN AD IS ON SCREEN -------"), 1);
    // A static request refused by pacing brings up a cross promotion; one refused because an ad is
    // showing must not, or the promotion would lie over the ad.
    EXPECT_FALSE(CrossPromoManager::instance->CPObbject);
    Seconds(5);
    EXPECT_EQ(CountLogged("(------ CLOSED STATIC AD ------"), 1);
    // Past the 0.5 s after which the banner comes back; the ignored requests must not have upset
    // the restoring of banner and music.
    Seconds(0.6);
    EXPECT_TRUE(AudioManager::Instance->main->IsPlaying());
    EXPECT_TRUE(controller->bannerView->IsShown());
    Seconds(1.5);
    EXPECT_TRUE(controller->IsStaticAdAvailable());  // the close asked for the next one
}

TEST_F(AdControllerTest, ARewardedRequestDuringAnAdGetsOneAnswer) {
    struct Case {
        States first;
        int gave, none;
    };
    // A double tap on watch; a rewarded request under a rewarded interstitial; one under a static
    // ad, which cannot be served.
    for (const Case& c : {Case{States::OnRewarded, 1, 0}, Case{States::OnRewardedInterstitial, 1, 0},
                          Case{States::OnPause, 0, 1}}) {
        SCOPED_TRACE(EnumName(c.first));
        // Each case gets a fresh engine and an empty log, because ads, pacing and log counts of
        // the case before would change the results.
        engine.reset();
        Log::ClearCapture();
        Boot();
        NoCrossPromotion();
        // Needed for the static case, whose first request would otherwise fall into the pacing
        // window.
        Seconds(31);
        const int& gave = Count(AdController::gaveRewardMethod);
        const int& none = Count(AdController::noRewardedVideoMethod);
        Request(c.first);
        // Made in the same frame as the first request, before the ad had any time to run, as a
        // quick double tap would be.
        Request(States::OnRewarded);
        Seconds(0.1);
        EXPECT_TRUE(Network().IsAdOnScreen());
        EXPECT_EQ(CountLogged("------ REWARDED REQUEST IGNORED: AN AD IS ON SCREEN -------"), 1);
        Seconds(6);
        // In the first two cases the ad on screen pays once and the ignored request adds no answer
        // of its own. A static ad pays nothing, so there the player is told that no video is
        // available.
        EXPECT_EQ(gave, c.gave);
        EXPECT_EQ(none, c.none);
    }
}

TEST_F(AdControllerTest, OnDemandRequestsThatCannotBeServedAnswerNoVideo) {
    struct Case {
        const char* device;
        bool fill;
        int none;
    };
    // A failed load; a phone where the rewarded kind is off; a load that fills (the player asks
    // again, and that request shows it).
    for (const Case& c : {Case{"Devices/MidRangePhone.json", false, 1}, Case{"Devices/LowEndPhone.json", true, 1},
                          Case{"Devices/MidRangePhone.json", true, 0}}) {
        SCOPED_TRACE(c.device);
        engine.reset();
        Boot(c.device);
        NoCrossPromotion();
        // With pre-loading off, a rewarded request has to start the load itself, and its answer
        // depends on how that load ends.
        AdConstants::RC_PreCasheRewarded = false;
        controller->rewardedAd = nullptr;  // nothing pre-loaded
        Network().SetUnitFill("kiko/rewarded", c.fill, "No fill.");
        const int& none = Count(AdController::noRewardedVideoMethod);
        Request(States::OnRewarded);
        // Long enough for the load to finish and for the 0.25 s notice that follows when it fails.
        Seconds(1.5);
        EXPECT_EQ(none, c.none);
    }
    // Still uses the controller of the last case, whose load was filled: the first request only
    // loaded the ad, and this one shows it.
    Request(States::OnRewarded);
    Seconds(0.1);
    EXPECT_TRUE(Network().IsAdOnScreen());
}

// Each full-screen kind's loads, show and paid event log its own lines and raise its own events.
TEST_F(AdControllerTest, EachFullScreenKindLogsAndRaisesItsOwn) {
    struct Case {
        AdType type;
        const char* unit;
        // Pointers to the controller's static events, so one loop can subscribe to the right three
        // for each kind.
        Event<>*loaded, *loadFailed, *showing;
        const char *loadedLog, *loadFailedLog, *showingLog, *paidLog;
    };
    using C = AdController;
    const Case cases[] = {
        {AdType::STATIC, "kiko/static", &C::staticAdLoadMethod, &C::staticAdLoadFailedMethod, &C::staticAdShowingMethod,
         "------ STATIC AD LOADED -------", "(------  LOAD FAILED STATIC AD ------", "(------ SHOWING STATIC AD ------",
         "(------ PAID EVENT STATIC AD ------"},
        {AdType::REWARDED, "kiko/rewarded", &C::rewardedAdLoadMethod, &C::rewardedAdLoadFailedMethod,
         &C::rewardedAdShowingMethod, "(------ REWARDED AD LOADED ------", "(------ LOAD FAILED REWARDED AD ------",
         "(------ SHOWING REWARDED AD ------", "(------ PAID EVENT REWARDED AD ------"},
        {AdType::REWARDED_INTERSTITIAL, "kiko/rewarded-interstitial", &C::rewardedInterstitialAdLoadMethod,
         &C::rewardedInterstitialAdLoadFailedMethod, &C::rewardedInterstitialAdShowingMethod,
         "(------ REWARDED INTERSTITIAL AD LOADED ------", "(------ LOAD FAILED REWARDED INTERSTITIAL AD ------",
         "(------ SHOWING REWARDED INTERSTITIAL AD ------", "(------ PAID EVENT REWARDED INTERSTITIAL AD ------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        engine.reset();
        Boot();
        NoCrossPromotion();
        // With pre-loading on, the rewarded kind also loads its next ad after a close, so all
        // three kinds can expect the same counts.
        AdConstants::RC_PreCasheRewarded = true;
        controller->sendAdPaidEvents = true;
        controller->showAdDelay = 0;
        // Start-up has already loaded these kinds. Dropping the ads makes the loads below the only
        // source of an ad to show.
        controller->staticAd = controller->rewardedAd = nullptr;
        controller->rewardedInterstitialAd = nullptr;
        const int &loaded = Count(*c.loaded), &failed = Count(*c.loadFailed), &showing = Count(*c.showing);
        // Start-up logged the same loaded lines, so the capture is cleared before anything is
        // counted.
        Log::ClearCapture();
        Network().SetUnitFill(c.unit, false, "No fill.");
        controller->LoadAd(c.type);
        Seconds(1.5);
        EXPECT_EQ(CountLogged(c.loadFailedLog), 1);
        Network().SetUnitFill(c.unit, true);
        controller->LoadAd(c.type);
        Seconds(1.5);
        // Checked before the show, because the close loads another ad and would log this line a
        // second time.
        EXPECT_EQ(CountLogged(c.loadedLog), 1);
        controller->ShowAd(c.type);
        Seconds(7);
        EXPECT_EQ(CountLogged(c.showingLog), 1);
        EXPECT_EQ(CountLogged(c.paidLog), 1);
        // The close loads the kind's next ad.
        EXPECT_EQ(std::make_tuple(loaded, failed, showing), std::make_tuple(2, 1, 1));
    }
}

TEST_F(AdControllerTest, CallbacksAfterTheControllerIsGoneAreDropped) {
    Boot();
    // A latency of 2 s keeps both loads under way while the controller is destroyed 0.1 s later.
    Network().SetUnitLatency("kiko/rewarded-interstitial", 2);
    Network().SetUnitLatency("kiko/static", 2);
    controller->rewardedInterstitialAd = nullptr;
    controller->LoadAd(AdType::REWARDED_INTERSTITIAL);
    controller->RequestAndLoadStaticlAd();
    Request(States::OnRewarded);  // on screen when the controller goes
    Seconds(0.1);
    // Destroyed at once, not at the end of the frame, with two loads pending and a rewarded ad on
    // screen.
    DestroyImmediate(&controller->gameObject());
    // Outlasts the 2 s loads and the 5 s show, so each of their callbacks has had its chance to
    // reach the destroyed controller.
    Seconds(8);
    EXPECT_FALSE(AdController::instance);
    EXPECT_EQ(CountLogged("(------ REWARDED INTERSTITIAL AD LOADED ------"), 1);  // only the start-up's
}

TEST_F(AdControllerTest, AnInitialisationThatNeverCompletesLeavesRequestsAnswered) {
    StartEngine(std::filesystem::path(KIKO_ASSETS_DIR) / "Devices/MidRangePhone.json");
    Network().SetInitNeverCompletes(true);
    controller = Instantiate(Resources::Load("Ads/AdController")).GetComponent<AdController>();
    controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
    NoCrossPromotion();
    // Far beyond the 12.5 s of a normal start: waiting longer does not make the controller accept
    // ads.
    Seconds(60);
    EXPECT_FALSE(controller->canShowAds);
    const int& none = Count(AdController::noRewardedVideoMethod);
    Request(States::OnRewarded);
    Request(States::OnGameOver);
    Seconds(1);
    // The rewarded request is answered by the notice, since a player waits for the result; the
    // interstitial request passes without an event or an ad.
    EXPECT_EQ(none, 1);
    EXPECT_FALSE(Network().IsAdOnScreen());
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace kiko::test
