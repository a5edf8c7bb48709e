#pragma once
// The level-complete menu: decides the outcome, pays the level reward, reports it, advances the
// furthest unlocked level after a win and asks for an interstitial. It offers a multiplied
// reward by rewarded ad while a ten-second countdown (real time) shrinks it, and on every third
// level a gift character. The reward router pays what needs an ad through the static fields.

#include "game/RoyalCollectingController.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <optional>
#include <vector>

namespace kiko {

class LevelCompleteManager : public Behaviour {
public:
    /// "x 10" after a win, "x 5" after a failure; Next reads the outcome back from it.
    Ref<Text> RewardText;
    /// The countdown, "X " + value.
    Ref<Text> TimerTxt;
    Ref<Text> Header;
    /// Claims the multiplied reward by a rewarded ad.
    Ref<Button> ClaimButton;
    /// The countdown ring.
    Ref<Image> TimerImage;
    /// Play the level reward and the multiplied reward.
    Ref<RoyalCollectingController> CoinManager1;
    Ref<RoyalCollectingController> CoinManager2;
    /// The animator the reward router plays the multiplied reward on.
    static inline Ref<RoyalCollectingController> CoinManagerFinal;
    Ref<GameObject> NextButton;
    Ref<GameObject> Level9Complete;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// A multiplied-reward ad is pending.
        bool LevelCompleted = false;
        /// The countdown's value when the claim was pressed.
        int Multiplier = 0;
        /// A gift ad is pending.
        bool GiftClaimed = false;
    };
    static ProcessState processState;
    static inline bool& LevelCompleted = processState.LevelCompleted;
    static inline int& Multiplier = processState.Multiplier;
    static inline bool& GiftClaimed = processState.GiftClaimed;
    /// The outcome of the choice level being played, if one is (filled by the levels above this
    /// folder at every engine's start).
    static inline std::function<std::optional<bool>()> choiceWon;
    int time = 10;
    bool isClaimed = false;
    /// The gift offer panel.
    Ref<GameObject> GiftSystem;
    /// A preview per character id, shown when that character is given.
    std::vector<Ref<GameObject>> Skins;
    /// The closed gift box (its parent carries an image).
    Ref<GameObject> Gift;
    /// The reward panel: coins, countdown, buttons.
    Ref<GameObject> Dialoge;
    Ref<GameObject> GiftAdImage;
    Ref<GameObject> NothanksButton;
    /// The open menu, for the reward router.
    static inline Ref<LevelCompleteManager> Instancce;
    /// Light rays behind a given gift.
    Ref<GameObject> rays;

    static void Describe(TypeInfo<LevelCompleteManager>& t);

    /// Decides and pays the outcome, offers the gift or the multiplied reward, advances progress.
    void OnEnable() override;
    void OnDestroy() override;

    void ShowLevelCompleteAd();
    /// The gift's claim: free at the first level, by rewarded ad elsewhere.
    void ClaimClickListener();
    /// Gives the lowest locked character; the reward panel follows 5 s later.
    void GiftClaimCallBack();
    /// Closes the gift offer and shows the reward panel with its countdown.
    void NothanksListener();
    /// Claims the multiplied reward by a rewarded ad.
    void LevelCompleteClaim();
    void NextClickListener();
    void RestartClickListener();
    void Home();
    /// Starts the journey over.
    void Level9Completed();

private:
    Routine Timer();
    [[nodiscard]] static int LevelCount();

    /// The coins the level paid (10 for a win, 5 for a failure), which the reward panel flies.
    int m_reward = 10;
};

}  // namespace kiko
