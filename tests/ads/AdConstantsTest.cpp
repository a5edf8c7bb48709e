// The ad switches that persist, the internet status and the log markup.

#include "GameTest.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdsState.h"
#include "ads/AppOpenAdManager.h"
#include "ads/CrossPromoManager.h"
#include "ads/TierBasedAdManager.h"
#include "platform/device/GarbageCollector.h"

namespace kiko {
namespace {

// The internet flag is static and would carry over into the next test, so the fixture clears it
// before the base class tears the engine down.
class AdConstantsTest : public test::GameTest {
protected:
    void TearDown() override {
        AdConstants::isInternetAvaialble = false;
        GameTest::TearDown();
    }
};

TEST_F(AdConstantsTest, RemovedAdsPersistAndOnlyOneShowsThem) {
    EXPECT_TRUE(AdConstants::shouldDisplayAds());  // a fresh install
    // A missing key counts as showing ads, but a stored value must be exactly 1: both 0 and 2
    // refuse.
    for (int stored : {0, 2}) {
        PlayerPrefs::SetInt("ADS_KEY", stored);
        EXPECT_FALSE(AdConstants::shouldDisplayAds()) << stored;
    }
    // Removes the 2 left by the loop, so that the refusal checked at the end can come only from
    // disableAds().
    PlayerPrefs::DeleteKey("ADS_KEY");
    AdConstants::disableAds();
    EXPECT_FALSE(engine->Prefs()->HasPendingWrites());  // saved at once
    // Acts as an app restart: the new engine has to read the choice back from storage, which works
    // only if disableAds() saved it.
    engine.reset();
    SetUp();
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
}

TEST_F(AdConstantsTest, RatingTheAppStopsTheRatePrompt) {
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    AdConstants::userHasRatedApp();
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    EXPECT_FALSE(engine->Prefs()->HasPendingWrites());
}

TEST_F(AdConstantsTest, AFailedStartUpCheckMeansNoInternetWhateverTheNetworkSays) {
    AdConstants::isInternetAvaialble = false;
    EXPECT_FALSE(AdConstants::GetInternetStatus());
    AdConstants::isInternetAvaialble = true;
    // The test does not fix the reachability, so it compares the two calls instead of expecting a
    // certain value.
    EXPECT_EQ(AdConstants::GetInternetStatus(), AdConstants::isInternetReachable());
}

// Everything the plug-in keeps for the app's run goes back with one reset (every engine's start
// runs it): switches and flags of several classes, the live managers, the events' subscribers.
TEST_F(AdConstantsTest, OneResetPutsTheWholePlugInBackAsAtProcessStart) {
    // Each value set here differs from its start value, so a reset that skipped one would be
    // caught below. Both tier indices, for example, must return from 3 and 2 to 1, not to 0.
    AdConstants::currentState = AdConstants::States::OnPause;
    AdConstants::showStaticAd = false;
    AdConstants::curTryForInternet = 2;
    AppOpenAdManager::ConfigResumeApp = false;
    AppOpenAdManager::ResumeFromAds = true;
    CrossPromoManager::seq_CrossPromo = 3;
    AppOpenAdManager::Instance().tierIndex = 3;
    TierBasedAdManager::Instance().tierIndex = 2;
    int heard = 0;
    (void)AdController::gaveRewardMethod.Subscribe([&] { ++heard; });

    AdsState::Reset();
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnGameOver);
    EXPECT_TRUE(AdConstants::showStaticAd);
    EXPECT_EQ(AdConstants::curTryForInternet, 0);
    EXPECT_TRUE(AppOpenAdManager::ConfigResumeApp);
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds);
    EXPECT_EQ(CrossPromoManager::seq_CrossPromo, 0);
    EXPECT_EQ(AppOpenAdManager::Instance().tierIndex, 1);
    EXPECT_EQ(TierBasedAdManager::Instance().tierIndex, 1);
    // Raised after the reset: the subscription made before it must be gone, so the counter stays
    // at 0.
    AdController::gaveRewardMethod.Raise();
    EXPECT_EQ(heard, 0);
}

TEST_F(AdConstantsTest, ColorizePutsBoldInsideTheColour) {
    EXPECT_EQ(AdConstants::Colorize("Ads", "green", false), "<color=green>Ads</color>");
    EXPECT_EQ(AdConstants::Colorize("Ads", "green", true), "<color=green><b>Ads</b></color>");
}

TEST_F(AdConstantsTest, EnableGCHandsReclamationBackAndCollectsAtOnce) {
    // Starting from Disabled makes the change of mode visible.
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled);
    // The count is taken relative to this value, since collections may have happened before the
    // test.
    const auto before = GarbageCollector::CollectionCount().full;
    AdConstants::EnableGC();
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Enabled);
    EXPECT_EQ(GarbageCollector::CollectionCount().full, before + 1);
}

TEST_F(AdConstantsTest, TheDefaultTextsReadAsTheirRecords) {
    EXPECT_EQ(AdConstants::lowEnddevicesDefaulJson, R"({"Devices":["Vivo 1904","Vivo 2026","Vivo 2007","OPPO CPH1853"]})");
    // Parsed and probed at a few places, so the check does not depend on the layout of the text.
    const std::optional<Json> settings = ParseJson(AdConstants::deviceSettingsdefaultJson);
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["androidSettings"][0]["os"], "Android_8_1");
    EXPECT_EQ((*settings)["androidSettings"][1]["deviceHardware"]["threshold_SystemMemory"], 1600);
    EXPECT_EQ((*settings)["lowMemorySettings"]["native"], true);
}

}  // namespace
}  // namespace kiko
