#pragma once
// The cross-promotion dialog: shows one card over the paused game, opens the promoted app's store
// page, and on close tells the ad controller how the stand-in "ad" ended (a reward for a rewarded
// card, otherwise the close of the static or interstitial ad it replaced).

#include "ads/CrossPromoCreater.h"
#include "platform/engine/GameTimeStop.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace kiko {

class CrossPromotionDialog : public Behaviour {
public:
    /// The store page of a package id is this prefix followed by the id.
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
    /// Real seconds a rewarded card stays up before it can be closed.
    static constexpr int kRewardSeconds = 5;

    // ---- The layout (the dialog's template); a piece left unset is not shown.
    Ref<Image> backgroundImage, promoImage, iconImage, getButtonImage;
    Ref<Text> titleText, descriptionText, ratingText;
    /// Shows "REWARD IN 5s" … "REWARD IN 1s" on a rewarded card; hidden otherwise.
    Ref<Text> rewardCountdownText;
    Ref<Button> getButton, closeButton;

    static void Describe(TypeInfo<CrossPromotionDialog>& t);

    /// Shows `card` and pauses game time; a rewarded showing grants the reward on close and can
    /// be closed only after the countdown. Keeps the controller's native banner hidden meanwhile.
    void SetCrossPromotion(Asset<CrossPromoCreater> card, bool isRewarded);
    /// The get button: opens the store page of the card's app; coming back from the store shows
    /// no app-open ad.
    void OnGetClicked();
    /// The close button: releases its stop of game time,
    /// reports to the ad controller and closes the dialog. Only the first close counts.
    void OnCloseClicked();
    void OnDestroy() override;

    [[nodiscard]] const Asset<CrossPromoCreater>& Card() const { return m_card; }
    [[nodiscard]] bool IsRewarded() const { return m_isRewarded; }

private:
    Routine RewardCountdown();
    static void HideNativeBanner();

    Asset<CrossPromoCreater> m_card;
    bool m_isRewarded = false;
    bool m_closed = false;
    Event<>::Token m_nativeBannerToken = 0;
    bool m_subscribed = false;
    GameTimeStop m_timeStop;
};

}  // namespace kiko
