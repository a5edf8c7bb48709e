#pragma once
// The character customization menu: a card per character (an outfit of the heroine, id 0 up),
// bought with coins or earned with rewarded ads counted per character across visits; the chosen
// one is applied to the heroine model through its listener. Opened by Play it also offers Next,
// which starts play at the furthest unlocked level. The unlock and selection keys of the
// preference store are reached through the static operations, which other menus use too.

#include "game/CharacterCustiomizationListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelPicture.h"
#include "platform/ui/Text.h"

#include <array>
#include <vector>

namespace kiko {

class CharactercutsomizationManager : public Behaviour {
public:
    /// How a locked character is unlocked.
    enum class State { COINS = 0, ADS = 1 };
    friend constexpr auto EnumNames(State) {
        return std::to_array<EnumEntry<State>>({{State::COINS, "COINS"}, {State::ADS, "ADS"}});
    }

    /// One character's card; its position in `PlayerData` is its id.
    struct PlayerCustomization {
        int Id = 0;
        Ref<GameObject> Lock;
        Ref<GameObject> Selected;
        /// The large preview of the character.
        Ref<Image> Renderer;
        Ref<GameObject> Unlocked;
        Ref<Text> CoinsText;
        Ref<Text> AdsText;
        State CurrentState = State::COINS;
        int Coins = 0;
        int NumberOfAds = 0;
        /// The card's own picture of the character (the heroine model in its outfit), a
        /// silhouette while it is locked; optional.
        Ref<ModelPicture> Picture;

        static void Describe(TypeInfo<PlayerCustomization>& t);
    };

    std::vector<PlayerCustomization> PlayerData;
    /// An ad for the card `RewardedId` is pending; the reward router calls RewardedCallBack.
    bool CustomizationRewardedAds = false;
    int RewardedId = 0;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// The store was opened from here, so that closing it comes back.
        bool FromCustomization = false;
    };
    static ProcessState processState;
    static inline bool& FromCustomization = processState.FromCustomization;
    static inline Ref<CharactercutsomizationManager> Instance;
    Ref<CharacterCustiomizationListener> Listener;
    Ref<GameObject> NextButton;

    static void Describe(TypeInfo<CharactercutsomizationManager>& t);
    /// Rejects card lists whose ids are not 0..n-1 in order, negative prices, ad cards needing
    /// fewer than one ad and a first character that is not a free coin card.
    static void Validate(const CharactercutsomizationManager& menu, ReadContext& c);

    // "UnlockPlayer" + id, "SelectedPlayer".
    [[nodiscard]] static int IsPlayerUnlock(int ID);
    static void UnlockPlayer(int ID);
    static void SetSelectedPlayer(int ID);
    [[nodiscard]] static int GetSelectedPlayer();
    /// The selected character when it is below `count`; otherwise (an older or edited profile)
    /// logs a warning, stores character 0 as selected and returns 0.
    static int SelectedPlayerWithin(std::size_t count);

    /// "ADsToUnlockPlayer" + id: rewarded ads watched toward the character.
    [[nodiscard]] int GetAdstoUnlockPlayer(int ID) const;
    void UpdateAdsToUnlockPlayer(int ID);

    /// Registers and shows the cards; a fresh install gets character 0 through the purchase path.
    void Awake() override;
    /// Shows Next only when the menu was opened by Play.
    void OnEnable() override;
    /// Shows each card's lock, price or ad progress, and the selected character's preview.
    void SetUI();
    /// A card's button: selects an owned character, asks for an ad, opens the store when coins
    /// are short, or buys.
    void BuyClickListener(int ID);
    /// One rewarded ad was watched for `RewardedId`.
    void RewardedCallBack();
    void Next();
    /// Starts play at the furthest unlocked level.
    void SwitchScene();
    void BackButton();

private:
    void ShowOnlyPreview(int ID, const Color& tint);
};

}  // namespace kiko
