/*
 * Runs a store whose offers are paid for by watching rewarded ads. A button records its offer in
 * currentAdState and asks for an ad; when the reward arrives, the handler registered at the end
 * reads that state, pays the offer or counts it down, and clears the state. Three offers keep
 * their remaining ads in PlayerPrefs, so progress outlasts the menu. Instance and RC are static so
 * that the reward handler can reach the open store.
 */
#include "economy/StoreHandler.h"

#include "ads/AdController.h"
#include "game/CharactercutsomizationManager.h"
#include "game/MenuManager.h"
#include "game/PluginCallBackTest.h"
#include "platform/engine/AppStatics.h"
#include "platform/engine/PrefsStore.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

// The default applies until the key is first written, so a fresh counter starts at the full number
// of ads.
int Stored(const char* key, int initial) { return PlayerPrefs::GetInt(key, initial); }

// Turns ads remaining into ads watched: 3 needed with 2 remaining gives "1/3".
std::string Progress(int needed, int remaining) { return std::to_string(needed - remaining) + "/" + std::to_string(needed); }

}  // namespace

void StoreHandler::Describe(TypeInfo<StoreHandler>& t) {
    t.Field("RemoveAdsText", &StoreHandler::RemoveAdsText);
    t.Field("Coin500Text", &StoreHandler::Coin500Text);
    t.Field("Coin1000Text", &StoreHandler::Coin1000Text);
    t.Field("Coin100text", &StoreHandler::Coin100text);
    t.Field("RemoveAdsButton", &StoreHandler::RemoveAdsButton);
    t.Field("Coinmanager", &StoreHandler::Coinmanager);
    t.Method("Coin100ClickListener", &StoreHandler::Coin100ClickListener);
    t.Method("Coin500ClickListener", &StoreHandler::Coin500ClickListener);
    t.Method("Coin1000ClickListener", &StoreHandler::Coin1000ClickListener);
    t.Method("RemoveAdsClickListener", &StoreHandler::RemoveAdsClickListener);
    t.Method("Close", &StoreHandler::Close);
    t.Method("Removeads", &StoreHandler::Removeads);
    t.Method("Coin500CallBack", &StoreHandler::Coin500CallBack);
    t.Method("Coin1000CallBack", &StoreHandler::Coin1000CallBack);
    t.Method("RemoveAdsCallBack", &StoreHandler::RemoveAdsCallBack);
}

int StoreHandler::adsTo500COins() { return Stored("NUMBER OF ADS TO 500COINs", 3); }
int StoreHandler::adsTo1000COins() { return Stored("NUMBER OF ADS TO 1000COINs", 5); }
int StoreHandler::adsToReomveADs() { return Stored("NUMBER OF ADS TO REMOVE ADS", 10); }
int StoreHandler::GetAdsFor500Coins() { return Stored("ADsFor500Coins", 3); }
int StoreHandler::GetAdsFor1000Coins() { return Stored("ADsFor1000Coins", 5); }
int StoreHandler::GetAdsForRemoveADs() { return Stored("ADsForRemoveADs", 10); }
// On the first call no count is stored, so the default 3 becomes 2 and is written. Nothing stops
// at zero here; the callback tests the count and resets it.
void StoreHandler::UpdateAdsFor500Coins() { PlayerPrefs::SetInt("ADsFor500Coins", GetAdsFor500Coins() - 1); }
void StoreHandler::UpdateAdsFor1000Coins() { PlayerPrefs::SetInt("ADsFor1000Coins", GetAdsFor1000Coins() - 1); }
void StoreHandler::UpdateAdsForRemoveAds() { PlayerPrefs::SetInt("ADsForRemoveADs", GetAdsForRemoveADs() - 1); }
void StoreHandler::SetAdsFor500Coins() { PlayerPrefs::SetInt("ADsFor500Coins", adsTo500COins()); }
void StoreHandler::SetAdsFor1000Coins() { PlayerPrefs::SetInt("ADsFor1000Coins", adsTo1000COins()); }
void StoreHandler::SetAdsForRemoveADs() { PlayerPrefs::SetInt("ADsForRemoveADs", adsToReomveADs()); }

void StoreHandler::Awake() {
    Instance = this;
    // Coins are paid through this static reference; while it is empty the reward handler below
    // pays nothing.
    RC = Coinmanager;
    WriteLabels();
    if (!AdConstants::shouldDisplayAds()) RemoveAdsButton->SetActive(false);
}

void StoreHandler::WriteLabels() {
    Coin500Text->text = Progress(adsTo500COins(), GetAdsFor500Coins());
    Coin1000Text->text = Progress(adsTo1000COins(), GetAdsFor1000Coins());
    RemoveAdsText->text = Progress(adsToReomveADs(), GetAdsForRemoveADs());
}

void StoreHandler::WatchVideoAd(State pack) {
    // Both states are set before ChangeState runs, so the pack is on record however soon the
    // reward comes.
    currentAdState = pack;
    AdConstants::currentState = AdConstants::States::OnRewarded;
    AdController::instance->ChangeState();
}

void StoreHandler::Coin100ClickListener() {
    // Set at the click because the reward handler pays this pack directly, without
    // CountedCoinPack, which sets popPosition for the other coin packs.
    RC->popPosition = Coin100text;
    WatchVideoAd(State::Coin100);
}
void StoreHandler::Coin500ClickListener() { WatchVideoAd(State::Coin500); }
void StoreHandler::Coin1000ClickListener() { WatchVideoAd(State::Coin1000); }
void StoreHandler::RemoveAdsClickListener() { WatchVideoAd(State::RemoveAds); }

// The three functions must belong to the same offer's counter. For the Coin500 offer with 3 ads
// left, a reward writes 2 and only the label changes, to "1/3"; with 1 left it writes 0, pays,
// resets to 3, and the label returns to "0/3". RC is used unchecked here, so the caller must make
// sure it is set, as the reward handler does.
void StoreHandler::CountedCoinPack(void (*decrement)(), int (*remaining)(), void (*reset)(), int coins,
                                   const Ref<Text>& label) {
    decrement();
    if (remaining() <= 0) {
        RC->StopIntraction();
        GameConstants::SetCoins(coins);
        RC->popPosition = &label->transform();
        RC->CollectItem(coins);
        reset();
    }
    WriteLabels();
}

void StoreHandler::Coin500CallBack() {
    CountedCoinPack(&UpdateAdsFor500Coins, &GetAdsFor500Coins, &SetAdsFor500Coins, 150, Coin500Text);
}

void StoreHandler::Coin1000CallBack() {
    CountedCoinPack(&UpdateAdsFor1000Coins, &GetAdsFor1000Coins, &SetAdsFor1000Coins, 500, Coin1000Text);
}

void StoreHandler::RemoveAdsCallBack() {
    UpdateAdsForRemoveAds();
    if (GetAdsForRemoveADs() <= 0) {
        AdConstants::disableAds();
        // Asks again instead of simply hiding, so the button follows the state that disableAds
        // leaves.
        RemoveAdsButton->SetActive(AdConstants::shouldDisplayAds());
        SetAdsForRemoveADs();
    }
    WriteLabels();
}

void StoreHandler::Close() {
    MenuManager& menus = *MenuManager::Instance;
    if (CharactercutsomizationManager::FromCustomization) {
        // Cleared once used, so the next close leads to the main menu unless the flag is set
        // again.
        CharactercutsomizationManager::FromCustomization = false;
        menus.InstantiateMenu(menus.CharacterCustomization);
    } else {
        menus.InstantiateMenu(menus.MainMenu);
    }
    // From here on a late reward finds no coin animator and is not paid.
    RC = {};
    Destroy(gameObject());
}

void StoreHandler::Removeads() { Log::Error("ads removed"); }

KIKO_COMPONENT(StoreHandler);

KIKO_APP_STATICS(StoreHandler::currentAdState);

// The open store takes every reward; it pays the pack whose button asked, when its coin
// animator is there.
KIKO_REWARDED_FEATURE(Store, {[] { return static_cast<bool>(StoreHandler::Instance); },
                              [] {
                                  using Store = StoreHandler::State;
                                  RoyalCollectingController* coins = StoreHandler::RC.Get();
                                  if (!coins || StoreHandler::currentAdState == Store::None) return;
                                  StoreHandler& store = *StoreHandler::Instance;
                                  switch (StoreHandler::currentAdState) {
                                      case Store::Coin100:
                                          coins->StopIntraction();
                                          GameConstants::SetCoins(25);
                                          coins->CollectItem(25);
                                          break;
                                      case Store::RemoveAds: store.RemoveAdsCallBack(); break;
                                      case Store::Coin1000: store.Coin1000CallBack(); break;
                                      case Store::Coin500: store.Coin500CallBack(); break;
                                      case Store::None: break;
                                  }
                                  // One click earns one reward: a second one without a new click
                                  // stops at the None check above.
                                  StoreHandler::currentAdState = Store::None;
                              },
                              [] {
                                  // Drops the pending pack without touching its counter, so no ad
                                  // is counted towards the offer.
                                  if (StoreHandler::Instance) StoreHandler::currentAdState = StoreHandler::State::None;
                              }});

}  // namespace kiko
