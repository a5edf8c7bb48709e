// The store: fresh progress labels, the counted packs across ads (and visits), the 25-coin pack,
// cancelled ads, the removal of ads, and where Close leads. Rewards arrive through the router as
// the ad controller raises them.

#include "MenuTest.h"

#include "economy/StoreHandler.h"
#include "game/CharactercutsomizationManager.h"
#include "game/MainMenumanager.h"

namespace kiko {
namespace {

// Both statics cleared in SetUp outlive a test and its engine, so a pack left pending or a
// customization flag left set by one test would otherwise change the next. ToMainMenu comes last
// because it needs what the base SetUp builds.
class Store : public test::MenuTest {
protected:
    void SetUp() override {
        StoreHandler::currentAdState = StoreHandler::State::None;
        CharactercutsomizationManager::FromCustomization = false;
        MenuTest::SetUp();
        ToMainMenu();
    }
    // Goes through the main menu's own button, so the main menu must be in the scene when this is
    // called.
    StoreHandler& OpenStore() {
        engine->FindObjectOfType<MainMenumanager>()->StoreButtonClicked();
        return *StoreHandler::Instance;
    }
    /// Presses a pack's button and answers its ad with `event`.
    static void WatchFor(void (StoreHandler::*button)(), Event<>& event = AdController::gaveRewardMethod) {
        (StoreHandler::Instance.Get()->*button)();
        // The event carries no pack, so the click has to come first: it records in currentAdState
        // which pack the answer belongs to.
        event.Raise();
    }
    static std::string Label(const Ref<Text>& text) { return text->text; }
};

TEST_F(Store, AFreshInstallShowsNoProgress) {
    StoreHandler& store = OpenStore();
    EXPECT_EQ(Label(store.RemoveAdsText), "0/10");
    EXPECT_EQ(Label(store.Coin500Text), "0/3");
    EXPECT_EQ(Label(store.Coin1000Text), "0/5");
    EXPECT_TRUE(store.RemoveAdsButton->ActiveSelf());
    EXPECT_EQ(StoreHandler::RC.Get(), store.Coinmanager.Get());
}

TEST_F(Store, TheThreeAdPackPaysOneHundredFiftyCoinsOnTheThirdAd) {
    StoreHandler& store = OpenStore();
    WatchFor(&StoreHandler::Coin500ClickListener);
    EXPECT_EQ(Label(store.Coin500Text), "1/3");
    // Each answer resets the state, so a stray reward event cannot count twice for this pack.
    EXPECT_EQ(StoreHandler::currentAdState, StoreHandler::State::None);
    WatchFor(&StoreHandler::Coin500ClickListener);
    EXPECT_EQ(Label(store.Coin500Text), "2/3");
    EXPECT_EQ(GameConstants::GetCoins(), 0);
    WatchFor(&StoreHandler::Coin500ClickListener);
    EXPECT_EQ(GameConstants::GetCoins(), 150);
    EXPECT_EQ(Label(store.Coin500Text), "0/3");
    // This getter counts the ads still to watch, while the label counts those watched: after
    // payment they are back at 3 and 0/3.
    EXPECT_EQ(StoreHandler::GetAdsFor500Coins(), 3);
    // The balance is 150 at once, but the header's text is given time to catch up.
    Seconds(4);
    EXPECT_EQ(At("Header(Clone)/Coins").GetComponent<Text>()->text, "150");
}

TEST_F(Store, TheTwentyFiveCoinPackPaysEveryAdAndACancelCountsNothing) {
    OpenStore();
    WatchFor(&StoreHandler::Coin100ClickListener);
    WatchFor(&StoreHandler::Coin100ClickListener);
    EXPECT_EQ(GameConstants::GetCoins(), 50);
    WatchFor(&StoreHandler::Coin1000ClickListener);
    WatchFor(&StoreHandler::Coin1000ClickListener, AdController::cancelRewardedAdMethod);
    // One reward and one cancel leave 5 - 1 = 4 ads to watch, which the label shows as 1/5.
    EXPECT_EQ(StoreHandler::GetAdsFor1000Coins(), 4);
    EXPECT_EQ(StoreHandler::currentAdState, StoreHandler::State::None);
    EXPECT_EQ(Label(StoreHandler::Instance->Coin1000Text), "1/5");
}

TEST_F(Store, TheTenthRemoveAdsAdTurnsAdsOffForGood) {
    StoreHandler& store = OpenStore();
    for (int ad = 1; ad <= 9; ++ad) WatchFor(&StoreHandler::RemoveAdsClickListener);
    EXPECT_EQ(Label(store.RemoveAdsText), "9/10");
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    WatchFor(&StoreHandler::RemoveAdsClickListener);
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    EXPECT_FALSE(store.RemoveAdsButton->ActiveSelf());
    // The counter starts over even though the button is now hidden.
    EXPECT_EQ(Label(store.RemoveAdsText), "0/10");
    store.Close();
    Frames(1);
    EXPECT_FALSE(StoreHandler::RC);
    // A newly opened store must hide the button too, which shows that the choice is read back and
    // not just left over in the old menu.
    EXPECT_FALSE(OpenStore().RemoveAdsButton->ActiveSelf());
}

TEST_F(Store, CloseReturnsToWhereTheStoreWasOpenedFrom) {
    OpenStore().Close();
    Frames(1);
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
    // Set by hand here; customization sets it when a purchase lacks coins.
    CharactercutsomizationManager::FromCustomization = true;
    Open(MenuManager::Instance->Store);
    StoreHandler::Instance->Close();
    Frames(1);
    EXPECT_FALSE(CharactercutsomizationManager::FromCustomization);
    EXPECT_TRUE(Shown("CharacterCustomization(Clone)"));
    EXPECT_FALSE(Shown("Store(Clone)"));
}

}  // namespace
}  // namespace kiko
