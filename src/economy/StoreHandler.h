#pragma once
// The store menu: coin packs and the removal of ads, paid for with rewarded ads only. The 25-coin
// pack pays after every ad; the other two packs and the ad removal count the ads still to watch
// in the preference store, across visits, and show the progress as "watched/needed". A pack
// button sets `currentAdState` and asks for a rewarded ad; the reward router calls back here.

#include "game/RoyalCollectingController.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdint>

namespace kiko {

class StoreHandler : public Behaviour {
public:
    /// The pack whose rewarded ad is pending.
    enum class State : std::int32_t { None = 0, Coin100 = 1, RemoveAds = 2, Coin1000 = 3, Coin500 = 4 };
    friend constexpr auto EnumNames(State) {
        return std::to_array<EnumEntry<State>>({{State::None, "None"},
                                                {State::Coin100, "Coin100"},
                                                {State::RemoveAds, "RemoveAds"},
                                                {State::Coin1000, "Coin1000"},
                                                {State::Coin500, "Coin500"}});
    }

    /// Progress labels of the three counted offers.
    Ref<Text> RemoveAdsText;
    Ref<Text> Coin500Text;
    Ref<Text> Coin1000Text;
    /// Where the coins of the 25-coin pack fly from.
    Ref<Transform> Coin100text;
    Ref<GameObject> RemoveAdsButton;
    /// The open store's coin animator; empty when no store is open.
    static inline Ref<RoyalCollectingController> RC;
    /// This store's coin animator.
    Ref<RoyalCollectingController> Coinmanager;
    /// The open store.
    static inline Ref<StoreHandler> Instance;
    /// The pending pack; None whenever no store ad is pending.
    static inline State currentAdState = State::None;

    static void Describe(TypeInfo<StoreHandler>& t);

    // Ads needed per counted offer ("NUMBER OF ADS TO ..."; never written, so always the default).
    [[nodiscard]] static int adsTo500COins();
    [[nodiscard]] static int adsTo1000COins();
    [[nodiscard]] static int adsToReomveADs();
    // Ads still to watch ("ADsFor..."), one less per watched ad, back to the needed count when paid.
    [[nodiscard]] static int GetAdsFor500Coins();
    [[nodiscard]] static int GetAdsFor1000Coins();
    [[nodiscard]] static int GetAdsForRemoveADs();
    static void UpdateAdsFor500Coins();
    static void UpdateAdsFor1000Coins();
    static void UpdateAdsForRemoveAds();
    static void SetAdsFor500Coins();
    static void SetAdsFor1000Coins();
    static void SetAdsForRemoveADs();

    /// Registers the store, writes the progress labels and hides the remove-ads offer once ads are off.
    void Awake() override;

    void Coin100ClickListener();
    void Coin500ClickListener();
    void Coin1000ClickListener();
    void RemoveAdsClickListener();
    /// Back to customization when opened from there, else to the main menu.
    void Close();
    /// Grants nothing: only logs.
    void Removeads();

    /// One ad of a counted offer was watched: pays the pack when it was the last one needed.
    void Coin500CallBack();
    void Coin1000CallBack();
    void RemoveAdsCallBack();

private:
    void WatchVideoAd(State pack);
    void WriteLabels();
    /// Pays `coins` when the offer's last ad was watched, then rewrites its label.
    void CountedCoinPack(void (*decrement)(), int (*remaining)(), void (*reset)(), int coins, const Ref<Text>& label);
};

}  // namespace kiko
