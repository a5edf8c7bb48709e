/*
 * Runs full-screen ads against the test network and checks, line by line, what the game hears of
 * them. A test usually sets a unit's latency, its fill or the plan of the next show, loads an ad,
 * steps frames until the load is in, then shows it and steps time until it has gone. The shared
 * transcript is emptied by each Heard(), so a check covers just what came since the last one.
 * Events raised while an ad covers the app are held until the resume, so the order of lines is the
 * order of delivery, not of raising.
 */
#include "AdTest.h"

namespace kiko::ads::test {
namespace {

class FullScreenAdTest : public AdTest {
protected:
    /// A rewarded ad for "unit", loaded (its load callbacks already heard and dropped).
    std::unique_ptr<RewardedAd> LoadedRewarded(const std::string& unit = "unit") {
        // Even with no latency the load needs the one frame stepped below, as it never completes
        // inside LoadAd. The setting stays with the unit, so a test that reloads this ad also
        // waits a single frame.
        Network().SetUnitLatency(unit, 0);
        auto ad = std::make_unique<RewardedAd>(unit);
        Record(*ad);
        ad->LoadAd({});
        Frames(1);
        // An EXPECT because the fatal ASSERT macros return without a value and so cannot be used
        // in a function that returns one.
        EXPECT_TRUE(ad->IsLoaded());
        Heard();
        return ad;
    }
};

TEST_F(FullScreenAdTest, LoadsCompleteOnLaterFramesAfterTheirLatency) {
    Network().SetUnitLatency("filled", 0.5);
    Network().SetUnitFill("empty", false, "Timeout");
    Network().SetUnitLatency("empty", 0);
    InterstitialAd filled("filled");
    InterstitialAd empty("empty");
    Record(filled);
    Record(empty);

    filled.LoadAd({});
    empty.LoadAd({});
    EXPECT_EQ(Heard(), Lines{}) << "a load never completes inside the call";
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"failed to load: Timeout"});
    EXPECT_FALSE(empty.IsLoaded());
    // One frame has already passed, so this stops one frame short of the latency: kFrame + (0.5 -
    // 2 * kFrame) = 0.5 - kFrame. The single frame after it reaches 0.5 s and must bring the ad.
    Seconds(0.5 - 2 * kFrame);
    EXPECT_EQ(Heard(), Lines{});
    EXPECT_FALSE(filled.IsLoaded());
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"loaded"});
    EXPECT_TRUE(filled.IsLoaded());
    EXPECT_EQ(filled.GetResponseInfo()->GetMediationAdapterClassName(), "TestNetworkAdapter");
}

TEST_F(FullScreenAdTest, ShowsEndAsPlannedWithThePauseAroundThem) {
    // What the ad raises while it covers the app reaches the game after the resume.
    const Lines opened{"opening", "pause", "resume", "impression", "paid 2000 USD Estimated"};
    // Puts the lines common to every show that opens in front of a case's own ending. The failed
    // case does without it, since a show that fails neither opens nor pauses the app.
    auto with = [&](Lines tail) {
        Lines all = opened;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    struct Case {
        const char* name;
        ShowPlan plan;
        Lines expected;
    };
    const Case cases[] = {
        {"watched", {ShowOutcome::Watch}, with({"reward coins", "closed"})},
        {"closed early", {ShowOutcome::Close}, with({"closed"})},
        {"failed", {ShowOutcome::Fail}, {"failed to show: The ad failed to show."}},
        {"reward after close", {ShowOutcome::Watch, 5, true}, with({"closed", "reward coins"})},
        // The advertiser's page is the ad's own cover: one pause, ended by the return from it.
        {"click-through", {ShowOutcome::Watch, 6, false, true}, with({"clicked", "reward coins", "closed"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ad for each case, but on the same network, which is why the loop ends by checking
        // that no ad is left on screen to block the next.
        auto ad = LoadedRewarded();
        Network().NextShow() = c.plan;
        ad->Show();
        EXPECT_FALSE(ad->IsLoaded()) << "the loaded flag clears on show";
        // Show itself raises nothing: the opening, or the failure, comes on a later frame.
        EXPECT_EQ(Heard(), Lines{});
        Seconds(10);
        EXPECT_EQ(Heard(), c.expected);
        EXPECT_FALSE(Network().IsAdOnScreen());
    }
}

TEST_F(FullScreenAdTest, TheNextShowsPlanIsForOneShowOnly) {
    auto ad = LoadedRewarded();
    // The plan ends the first show without a reward. The second show sets none and is expected to
    // end in "reward coins", which is the default outcome.
    Network().SetNextShowOutcome(ShowOutcome::Close);
    ad->Show();
    Seconds(6);
    // Showing used up the load, so the same object has to load again before it can be shown again.
    ad->LoadAd({});
    Frames(1);
    // Drops the lines of the first show together with the "loaded" of the second load.
    Heard();
    ad->Show();
    Seconds(6);
    EXPECT_EQ(Heard(), (Lines{"opening", "pause", "resume", "impression", "paid 2000 USD Estimated", "reward coins",
                              "closed"}));
}

TEST_F(FullScreenAdTest, InterstitialsEarnNothing) {
    Network().SetUnitLatency("inter", 0);
    InterstitialAd ad("inter");
    Record(ad);
    ad.LoadAd({});
    Frames(1);
    ad.Show();
    Seconds(6);
    // The transcript was not emptied after the load, so it starts with "loaded". The default plan,
    // which pays a rewarded ad, here goes from the paid event straight to the close.
    EXPECT_EQ(Heard(), (Lines{"loaded", "opening", "pause", "resume", "impression", "paid 2000 USD Estimated",
                              "closed"}));
}

TEST_F(FullScreenAdTest, ShowingWhatCannotBeShownFailsToShow) {
    RewardedAd unloaded("unit");
    Record(unloaded);
    unloaded.Show();
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"failed to show: The ad is not ready to be shown."});

    // Both ads are loaded before either is shown, so the second can fail only because the first is
    // on screen.
    auto first = LoadedRewarded("a");
    auto second = LoadedRewarded("b");
    first->Show();
    Frames(1);
    Heard();
    second->Show();
    Frames(1);
    EXPECT_EQ(Heard(), Lines{}) << "held while the first ad covers the app";

    // The first ad's load was used up by its own show, so this attempt is refused as not ready,
    // not as competing with another ad. Both refusals are held and arrive in the order they were
    // made, after the impression and payment and before the reward.
    first->Show();
    Seconds(6);
    EXPECT_EQ(Heard(), (Lines{"resume", "impression", "paid 2000 USD Estimated",
                              "failed to show: Another ad is already being shown.",
                              "failed to show: The ad is not ready to be shown.", "reward coins", "closed"}))
        << "a shown ad is not shown twice";
}

TEST_F(FullScreenAdTest, SwitchingAwayClosesTheAdOnReturnUnrewarded) {
    auto ad = LoadedRewarded();
    ad->Show();
    Seconds(1);
    Heard();
    // Leaving and returning adds no second "pause" or "resume", because the ad already has the app
    // paused.
    engine->SetPaused(true);
    engine->SetPaused(false);
    EXPECT_EQ(Heard(), Lines{}) << "the ad still covers the app";
    Frames(2);
    EXPECT_EQ(Heard(), (Lines{"resume", "impression", "paid 2000 USD Estimated", "closed"}))
        << "the ad closes on the player's return, and the app resumes once";
    // Runs past the time the ad would have ended by itself, to show that its planned reward and
    // close do not follow later.
    Seconds(10);
    EXPECT_EQ(Heard(), Lines{});
    EXPECT_FALSE(Network().IsAdOnScreen());
}

TEST_F(FullScreenAdTest, AnAdEndingWhileThePlayerIsAwayLeavesTheAppPausedUntilTheReturn) {
    auto ad = LoadedRewarded();
    ad->Show();
    Seconds(1);
    Heard();
    engine->SetPaused(true);  // the player leaves during the ad
    // The ad's time runs on while the engine is paused, so it ends before the player is back. Its
    // reward is therefore kept, unlike when the player returns to an ad still running.
    Seconds(10);
    EXPECT_TRUE(engine->Paused());
    EXPECT_FALSE(Network().IsAdOnScreen());
    EXPECT_EQ(Heard(), Lines{}) << "nothing reaches the game while the player is away";
    engine->SetPaused(false);
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"resume", "impression", "paid 2000 USD Estimated", "reward coins", "closed"}));
}

TEST_F(FullScreenAdTest, AShowThatNeverClosesKeepsTheAppCoveredUntilThePlayerLeaves) {
    auto ad = LoadedRewarded();
    // Changes this one field and leaves the rest of the default plan as it is.
    Network().NextShow().neverCloses = true;
    ad->Show();
    // Far beyond the 6 to 10 seconds in which the other shows end. The impression and payment stay
    // held all this time and come only with the resume.
    Seconds(600);
    EXPECT_EQ(Heard(), (Lines{"opening", "pause"}));
    EXPECT_TRUE(Network().IsAdOnScreen());
    engine->SetPaused(true);
    engine->SetPaused(false);
    Frames(2);
    EXPECT_EQ(Heard(), (Lines{"resume", "impression", "paid 2000 USD Estimated", "closed"}));
}

TEST_F(FullScreenAdTest, CallbacksOfAGoneAdAreDroppedButTheAppIsStillResumed) {
    Network().SetUnitLatency("unit", 0.5);
    auto loading = std::make_unique<InterstitialAd>("unit");
    Record(*loading);
    loading->LoadAd({});
    // Gone with its load still pending. The wait of 1 s passes the 0.5 s latency, so the load
    // falls due when there is no object left to call.
    loading.reset();
    Seconds(1);

    auto destroyed = LoadedRewarded();
    // Loading again before Destroy leaves a load in flight for it to cancel. The later Show is
    // expected to stay silent too, where an ad that was merely never loaded reports a failure.
    destroyed->LoadAd({});
    destroyed->Destroy();
    Seconds(2);
    destroyed->Show();
    Seconds(1);
    EXPECT_EQ(Heard(), Lines{});

    auto onScreen = LoadedRewarded();
    onScreen->Show();
    Frames(1);
    // By now "opening" and "pause" have been delivered. The pause belongs to the app and not to
    // the ad, so the resume must still come or the game would stay paused for good.
    onScreen.reset();
    Seconds(6);
    EXPECT_EQ(Heard(), (Lines{"opening", "pause", "resume"})) << "what it raised while on screen finds it gone";
    EXPECT_FALSE(Network().IsAdOnScreen());
}

TEST_F(FullScreenAdTest, ACallbackMayReplaceItsOwnAd) {
    std::unique_ptr<RewardedAd> ad = LoadedRewarded();
    std::string unit = "next";
    // Replaces the callback set by Record, hence no "closed" line. The assignment destroys the old
    // ad and the function stored in it, yet the next statement still reads the captured `unit` and
    // `this`. This holds only if the caller keeps the callback alive until it returns.
    ad->OnAdClosed = [this, &ad, unit] {
        ad = std::make_unique<RewardedAd>(unit);  // destroys the object whose callback this is
        heard.push_back("replaced by " + unit);
    };
    ad->Show();
    Seconds(6);
    EXPECT_EQ(Heard().back(), "replaced by next");
    EXPECT_EQ(ad->AdUnitId(), "next");
}

TEST_F(FullScreenAdTest, StaticLoadsHandOverLoadedAdsOrErrors) {
    Network().SetUnitLatency("ri", 0.25);
    Network().SetUnitFill("open", false, "No fill.");
    std::shared_ptr<RewardedInterstitialAd> ri;
    std::optional<AdError> openError;
    bool openCompleted = false;
    RewardedInterstitialAd::Load("ri", {}, [&](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> e) {
        EXPECT_FALSE(e);
        ri = std::move(ad);
    });
    AppOpenAd::Load("open", ScreenOrientation::LandscapeLeft, {},
                    [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
                        EXPECT_FALSE(ad);
                        openError = std::move(e);
                        openCompleted = true;
                    });
    // One frame is shorter than the 0.25 s latency, so no ad may have been handed over yet.
    Frames(1);
    EXPECT_FALSE(ri);
    Seconds(1);
    ASSERT_TRUE(ri);
    ASSERT_TRUE(openCompleted);
    EXPECT_EQ(openError->GetMessage(), "No fill.");

    // A static load hands over an ad that is already loaded, so callbacks attached here never hear
    // a "loaded".
    Record(*ri);
    EXPECT_TRUE(ri->CanShowAd());
    // The reward comes through the function given to Show; Record attaches none for this type. The
    // amount is a floating-point number, which std::to_string prints with six decimals: "reward
    // 1.000000".
    ri->Show([&](const Reward& r) { heard.push_back("reward " + std::to_string(r.amount)); });
    EXPECT_FALSE(ri->CanShowAd());
    Seconds(6);
    EXPECT_EQ(Heard(), (Lines{"opening", "pause", "resume", "impression", "paid 2000 USD Estimated",
                              "reward 1.000000", "closed"}));
}

}  // namespace
}  // namespace kiko::ads::test
