// The cross promotion that stands in for ads, the ad break and the ads loader.

#include "AdTest.h"

#include "ads/CrossPromotionDialog.h"
#include "ads/WaitForAdManager.h"
#include "platform/device/Device.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Drives cross promotion dialogs, ad breaks and the ads loader in a running engine, frame by
// frame. The set-up writes three cards and one controller prefab into the overlay, starts the
// engine and then counts the plug-in's reward and closed events. Most tests call Promotion()
// first, since Dialog() goes through the static manager instance and the dialog it has open. Waits
// are measured in real time, because an open dialog or ad break holds game time at zero.
class CrossPromotionTest : public test::AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        for (int i = 0; i < 3; ++i)
            overlay.Write("CrossPromos/Test" + std::to_string(i) + ".json",
                          Json{{"game_Title", "Game " + std::to_string(i)},
                               {"bundle_Id", "com.quon.game" + std::to_string(i)}}
                              .dump());
        overlay.Write("Resources/Test/Ads.json",
                      R"({ "components": [ { "type": "AdController",
                                             "selectedInternetMethod": "EngineReachability" } ] })");
        StartEngine();
        // Subscribed after StartEngine, because a new engine starts the plug-in's static state
        // afresh and earlier handlers could be lost.
        AdController::gaveRewardMethod.Subscribe([this] { ++rewards; });
        AdController::staticAdClosedMethod.Subscribe([this] { ++staticClosed; });
        AdController::videoAdClosedMethod.Subscribe([this] { ++videoClosed; });
    }

    /// A controller with cross promotion on (its start-up adds the manager), holding `cards`
    /// test cards. Its internet check asks the engine, never the network.
    CrossPromoManager& Promotion(int cards) {
        GameObject& object = GameObject::Create("AdController");
        // Kept inactive while the fields are set, so that start-up, run by SetActive(true),
        // already sees cross promotion switched on and adds the manager that Require() expects
        // below.
        object.SetActive(false);
        controller = &object.AddComponent<AdController>();
        controller->showCrossPromotions = true;
        controller->selectedInternetMethod = AdController::InternetType::EngineReachability;
        object.SetActive(true);
        CrossPromoManager& manager = controller->crossPromoManager.Require();
        // Cards go in by index, which fixes the order the tests expect. The set-up writes three
        // files, so `cards` may be at most 3.
        for (int i = 0; i < cards; ++i)
            manager.crossPromos.push_back(Asset<CrossPromoCreater>::Load("CrossPromos/Test" + std::to_string(i)));
        return manager;
    }
    [[nodiscard]] static CrossPromotionDialog& Dialog() {
        // Nothing is checked on the way, so a dialog must be open when this is called.
        return *CrossPromoManager::instance->CPObbject->GetComponent<CrossPromotionDialog>();
    }
    // RunUntil subtracts this from a fixed start, so frame rounding does not add up over several
    // waits. With a start of 10, a target of 1.1 and a clock at 10.1, it runs 1.0 second.
    [[nodiscard]] double Realtime() const { return engine->GetClock().realtime; }
    /// Runs frames until `seconds` of real time have passed since `start`.
    void RunUntil(double start, double seconds) { Seconds(start + seconds - Realtime()); }

    Ref<AdController> controller;
    int rewards = 0, staticClosed = 0, videoClosed = 0;
};

TEST_F(CrossPromotionTest, CardsTakeTurnsOneDialogAtATime) {
    CrossPromoManager& manager = Promotion(3);
    const std::vector<Asset<CrossPromoCreater>> cards = manager.crossPromos;
    // Emptied for one call and then put back, so the same manager is seen both without and with
    // cards.
    manager.crossPromos.clear();
    manager.ShowCrossPromotion(true);
    EXPECT_FALSE(manager.CPObbject);  // no cards: nothing to show
    manager.crossPromos = cards;

    std::vector<std::string> shown;
    // Four rounds over three cards, so the last one shows the turn wrapping back to the first
    // card.
    for (int i = 0; i < 4; ++i) {
        manager.ShowCrossPromotion(false);
        GameObject* opened = manager.CPObbject.Get();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->Name(), "QuonCrossPromotions(Clone)");
        EXPECT_EQ(&opened->transform.Parent()->Owner(), &controller->gameObject());
        // Asks for the other kind on purpose: the dialog staying unrewarded shows that the refused
        // call did not alter the open one either.
        manager.ShowCrossPromotion(true);  // ignored while one is open
        EXPECT_EQ(manager.CPObbject.Get(), opened);
        EXPECT_FALSE(Dialog().IsRewarded());
        shown.push_back(Dialog().titleText->text);
        manager.DestroyCrossPromotion();
        // The destroyed dialog is gone from searches only after a frame has run.
        Frames(1);
        EXPECT_TRUE(FindObjectsOfType<CrossPromotionDialog>().empty());
    }
    EXPECT_THAT(shown, ElementsAre("Game 0", "Game 1", "Game 2", "Game 0"));

    // Index 7 is past the end of three cards, so the turn starts over at card 0 and leaves 1 as
    // the next index.
    CrossPromoManager::seq_CrossPromo = 7;  // left by an earlier manager with more cards
    manager.ShowCrossPromotion(false);
    EXPECT_EQ(Dialog().titleText->text, "Game 0");
    EXPECT_EQ(CrossPromoManager::seq_CrossPromo, 1);
}

TEST_F(CrossPromotionTest, RewardedCardClosesAfterFiveRealSecondsAndRewardsOnce) {
    CrossPromoManager& manager = Promotion(1);
    manager.ShowCrossPromotion(true);
    const double opened = Realtime();
    const float gameTime = Time::time();
    CrossPromotionDialog& dialog = Dialog();
    Button& close = dialog.closeButton.Require();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_EQ(dialog.titleText->text, "Game 0");

    // The label is the time left, rounded up: at 1.1 seconds 3.9 remain, shown as 4. The sample
    // times keep a tenth of a second away from each change, more than the length of one frame, so
    // frame rounding cannot flip a label.
    const std::pair<double, const char*> countdown[] = {{0.1, "REWARD IN 5s"},
                                                        {1.1, "REWARD IN 4s"},
                                                        {2.1, "REWARD IN 3s"},
                                                        {3.1, "REWARD IN 2s"},
                                                        {4.9, "REWARD IN 1s"}};
    for (const auto& [at, label] : countdown) {
        RunUntil(opened, at);
        EXPECT_EQ(dialog.rewardCountdownText->text, label) << at;
        // Click() returning false means the button refuses the press until the countdown is over.
        EXPECT_FALSE(close.Click()) << at;
    }
    RunUntil(opened, 5.1);
    EXPECT_EQ(Time::time(), gameTime);  // the countdown ran while game time stood still
    EXPECT_FALSE(dialog.rewardCountdownText->gameObject().ActiveSelf());
    // Sitting through the countdown earns nothing yet; the reward is given on closing.
    EXPECT_EQ(rewards, 0);

    EXPECT_TRUE(close.Click());
    // Called directly, past the button, so the dialog itself has to keep the reward to one.
    dialog.OnCloseClicked();  // a second close in the same frame
    Frames(1);
    EXPECT_EQ(rewards, 1);
    // A rewarded card reports only the reward, not the closing of a static or video ad.
    EXPECT_EQ(staticClosed + videoClosed, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(manager.CPObbject);
    EXPECT_TRUE(FindObjectsOfType<CrossPromotionDialog>().empty());
}

TEST_F(CrossPromotionTest, PlainCardCloseReportsTheAdItStoodInFor) {
    struct Case {
        AdController::AdType adType;
        int staticClosed, videoClosed;
    };
    // The controller's current ad type decides which closed event a plain card raises: STATIC
    // gives one static event and INTERSTITIAL one video event.
    const Case cases[] = {{AdController::AdType::STATIC, 1, 0}, {AdController::AdType::INTERSTITIAL, 0, 1}};
    CrossPromoManager& manager = Promotion(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        staticClosed = videoClosed = 0;
        controller->cur_AdType = cases[i].adType;
        manager.ShowCrossPromotion(false);
        CrossPromotionDialog& dialog = Dialog();
        EXPECT_FALSE(dialog.rewardCountdownText->gameObject().ActiveSelf());
        EXPECT_TRUE(dialog.getButton->Click());
        // Round i shows card i because the turn moves on with each dialog, so the second round
        // must open the store page of game1.
        EXPECT_EQ(Application::OpenedURLs().back(),
                  "https://play.google.com/store/apps/details?id=com.quon.game" + std::to_string(i));
        EXPECT_TRUE(dialog.closeButton->Click());  // at once: no countdown
        Frames(1);
        EXPECT_EQ(staticClosed, cases[i].staticClosed);
        EXPECT_EQ(videoClosed, cases[i].videoClosed);
        EXPECT_EQ(Time::timeScale(), 1);
    }
    EXPECT_EQ(rewards, 0);
}

TEST_F(CrossPromotionTest, DialogKeepsTheNativeBannerHiddenWhileOpen) {
    CrossPromoManager& manager = Promotion(1);
    auto banner =
        std::make_shared<ads::BannerView>("native", ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft);
    banner->LoadAd({});
    controller->nativeBannerView = banner;
    // Gives the test network time to deliver the banner, without which the hiding below would
    // prove nothing.
    Seconds(1.5);
    ASSERT_TRUE(banner->IsShown());

    manager.ShowCrossPromotion(false);
    EXPECT_FALSE(banner->IsShown());
    banner->Show();  // a native banner loads meanwhile
    // The event tells the open dialog that a banner came up, and the dialog hides it again. After
    // the dialog has closed, the same two steps leave the banner visible.
    AdController::nativeBannerShowMethod.Raise();
    EXPECT_FALSE(banner->IsShown());

    EXPECT_TRUE(Dialog().closeButton->Click());
    Frames(1);
    banner->Show();
    AdController::nativeBannerShowMethod.Raise();
    EXPECT_TRUE(banner->IsShown());
}

TEST_F(CrossPromotionTest, AdBreaksStopGameTimeUntilJustAfterTheirRequest) {
    // Two opened in the same frame, with no ad controller to ask.
    Instantiate(Resources::Load("Menus/WaitForAd"));
    // The second break starts with game time already at zero. If it took that zero as the scale to
    // give back, the game would stay frozen after both had ended.
    Instantiate(Resources::Load("Menus/WaitForAd"));
    const double opened = Realtime();
    const float gameTime = Time::time();
    EXPECT_EQ(Time::timeScale(), 0);

    // With no controller, the request shows only in currentState, which changes at about 2
    // seconds. The breaks outlive it by about a tenth of a second, hence the checks at 2.05 and
    // 2.15.
    RunUntil(opened, 1.95);
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnGameOver);
    RunUntil(opened, 2.05);
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnHalfSummaryMenu);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(FindObjectsOfType<WaitForAdManager>().size(), 2U);

    RunUntil(opened, 2.15);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(FindObjectsOfType<WaitForAdManager>().empty());
}

TEST_F(CrossPromotionTest, GameTimeGoesBackToWhoeverStoppedItBefore) {
    CrossPromoManager& manager = Promotion(1);
    // Under the pause menu, which stopped game time itself and gives it back itself.
    Time::SetTimeScale(0);
    manager.ShowCrossPromotion(false);
    EXPECT_TRUE(Dialog().closeButton->Click());
    Frames(1);
    // The dialog found the scale at 0 when it opened, so 0 is what it leaves behind.
    EXPECT_EQ(Time::timeScale(), 0);

    // Opened by the request of an ad break: the break ends under the dialog, which gives game
    // time back when it closes.
    Time::SetTimeScale(1);
    Instantiate(Resources::Load("Menus/WaitForAd"));
    const double opened = Realtime();
    // Falls between the request at 2 seconds and the end of the break shortly after, so the dialog
    // opens while the break still holds game time.
    RunUntil(opened, 2.05);
    manager.ShowCrossPromotion(false);
    ASSERT_TRUE(manager.CPObbject);
    RunUntil(opened, 2.2);
    EXPECT_TRUE(FindObjectsOfType<WaitForAdManager>().empty());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Dialog().closeButton->Click());
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);

    // Game code that sets the time scale meanwhile owns it.
    manager.ShowCrossPromotion(false);
    // The scale is no longer the zero the dialog set, so closing must leave 0.5 alone and not put
    // back 1.
    Time::SetTimeScale(0.5f);
    EXPECT_TRUE(Dialog().closeButton->Click());
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(CrossPromotionTest, ComingBackFromTheStoreOfACardShowsNoAppOpenAd) {
    CrossPromoManager& manager = Promotion(1);
    ASSERT_TRUE(AppOpenAdLauncher::Instance());  // as remote configuration starts it
    manager.ShowCrossPromotion(false);
    EXPECT_TRUE(Dialog().getButton->Click());
    // Pausing and resuming stands for leaving the app and returning. After the card's store button
    // this return counts as coming from an ad, so no app open ad is tried.
    engine->SetPaused(true);  // in the store
    engine->SetPaused(false);
    EXPECT_TRUE(Log::Contains("!ResumeFromAds = False"));
    EXPECT_EQ(CountLogged("Showing App Open Ads if Available."), 0);
    EXPECT_TRUE(Dialog().closeButton->Click());
    engine->SetPaused(true);  // away from the game, as any time
    engine->SetPaused(false);
    // The count covers the whole log since set-up, so 1 means that only this second return tried
    // to show an ad.
    EXPECT_EQ(CountLogged("Showing App Open Ads if Available."), 1);
}

TEST_F(CrossPromotionTest, OnlyTheFirstLoaderWithATemplateCreatesTheController) {
    const auto loader = [](const std::string& prefab) {
        GameObject& object = GameObject::Create("LoadAdsController");
        // Inactive until AdsPrefab is set, because the loader reads it when it starts.
        object.SetActive(false);
        object.AddComponent<LoadAdsController>().AdsPrefab = prefab;
        object.SetActive(true);
    };
    loader("");
    // A loader that created nothing must not claim the spawn, or the later ones would be turned
    // away.
    EXPECT_FALSE(LoadAdsController::isSpawned);
    EXPECT_TRUE(FindObjectsOfType<AdController>().empty());
    // The second pass acts as a later scene with its own loader: it finds isSpawned set and adds
    // no second controller.
    for (int scene = 0; scene < 2; ++scene) {
        loader("Test/Ads");
        EXPECT_TRUE(LoadAdsController::isSpawned);
        EXPECT_EQ(FindObjectsOfType<AdController>().size(), 1U) << scene;
    }
    EXPECT_NE(GameObject::Find("Ads(Clone)"), nullptr);
    // The next run of the app (a new engine in this process) makes its own.
    engine.reset();
    // isSpawned is static and was true in the last run; the new engine has to clear it for this
    // loader to create anything.
    StartEngine();
    loader("Test/Ads");
    EXPECT_EQ(FindObjectsOfType<AdController>().size(), 1U);
}

}  // namespace
}  // namespace kiko
