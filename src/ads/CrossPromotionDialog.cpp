#include "ads/CrossPromotionDialog.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/CrossPromoManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"

#include <fmt/format.h>

namespace kiko {

void CrossPromotionDialog::Describe(TypeInfo<CrossPromotionDialog>& t) {
    t.Field("backgroundImage", &CrossPromotionDialog::backgroundImage);
    t.Field("promoImage", &CrossPromotionDialog::promoImage);
    t.Field("iconImage", &CrossPromotionDialog::iconImage);
    t.Field("getButtonImage", &CrossPromotionDialog::getButtonImage);
    t.Field("titleText", &CrossPromotionDialog::titleText);
    t.Field("descriptionText", &CrossPromotionDialog::descriptionText);
    t.Field("ratingText", &CrossPromotionDialog::ratingText);
    t.Field("rewardCountdownText", &CrossPromotionDialog::rewardCountdownText);
    t.Field("getButton", &CrossPromotionDialog::getButton);
    t.Field("closeButton", &CrossPromotionDialog::closeButton);
    t.Method("OnGetClicked", &CrossPromotionDialog::OnGetClicked);
    t.Method("OnCloseClicked", &CrossPromotionDialog::OnCloseClicked);
}

namespace {
// An unset widget is skipped, so a template may leave out any piece.
void ShowSprite(const Ref<Image>& image, const Asset<Sprite>& sprite) {
    if (Image* target = image.Get()) target->sprite = sprite;
}
void ShowText(const Ref<Text>& label, std::string text) {
    if (Text* target = label.Get()) target->text = std::move(text);
}
}  // namespace

void CrossPromotionDialog::SetCrossPromotion(Asset<CrossPromoCreater> card, bool isRewarded) {
    m_card = std::move(card);
    m_isRewarded = isRewarded;
    m_timeStop.Take();
    HideNativeBanner();
    // Subscribes once even if the dialog is given another card; a second token would overwrite the
    // first, and OnDestroy could then remove only one of the two.
    if (!m_subscribed) {
        // A native banner that loads while the dialog is up would cover it.
        m_nativeBannerToken = AdController::nativeBannerShowMethod.Subscribe([self = Ref<CrossPromotionDialog>(this)] {
            // The capture is a Ref, not a raw pointer, so a call that comes after the component is
            // gone does nothing.
            if (self) HideNativeBanner();
        });
        m_subscribed = true;
    }
    AdConstants::IsAdWasShowing = true;

    const CrossPromoCreater& shown = m_card.Require();
    ShowSprite(backgroundImage, shown.sprite_BG);
    ShowSprite(promoImage, shown.sprite_Promo);
    ShowSprite(iconImage, shown.sprite_Icon);
    ShowSprite(getButtonImage, shown.sprite_button);
    ShowText(titleText, shown.game_Title);
    ShowText(descriptionText, shown.game_Discription);
    // One decimal is kept for whole ratings too: 4 is shown as 4.0.
    ShowText(ratingText, fmt::format("{:.1f}", shown.ratings_Android));

    // A rewarded card starts with its close button disabled, and RewardCountdown enables it. Other
    // cards can be closed at once and hide the countdown.
    if (Button* close = closeButton.Get()) close->interactable = !m_isRewarded;
    if (Text* countdown = rewardCountdownText.Get()) countdown->gameObject().SetActive(m_isRewarded);
    if (m_isRewarded) StartRoutine(RewardCountdown());
}

Routine CrossPromotionDialog::RewardCountdown() {
    // Shows 5 down to 1, one second each, so closing becomes possible after five seconds. The wait
    // uses real time because the dialog itself holds game time stopped.
    for (int n = kRewardSeconds; n > 0; --n) {
        ShowText(rewardCountdownText, "REWARD IN " + std::to_string(n) + "s");
        co_await WaitForSecondsRealtime(1);
    }
    // The widgets are looked up again after the waits, since they may have gone in the meantime.
    if (Text* countdown = rewardCountdownText.Get()) countdown->gameObject().SetActive(false);
    if (Button* close = closeButton.Get()) close->interactable = true;
}

void CrossPromotionDialog::HideNativeBanner() {
    // Either the controller or its native banner may be absent; then there is nothing to hide.
    if (AdController* controller = AdController::instance.Get())
        if (controller->nativeBannerView) controller->nativeBannerView->Hide();
}

void CrossPromotionDialog::OnGetClicked() {
    if (!m_card) return;
    // The player leaves for the store; the resume that brings them back is ours, like the return
    // from one of the controller's ads.
    AppOpenAdManager::ResumeFromAds = true;
    // Opened last, so the resume flag is already set when the player leaves the game.
    Application::OpenURL(kStorePage + m_card->bundle_Id);
}

void CrossPromotionDialog::OnCloseClicked() {
    // Two presses in one frame would otherwise report twice before the dialog goes.
    if (m_closed) return;
    m_closed = true;
    if (Button* close = closeButton.Get()) close->interactable = false;
    // Released before the report, so the controller's handlers run after this dialog's stop has
    // ended.
    m_timeStop.Release();
    if (AdController* controller = AdController::instance.Get()) {
        // A rewarded card grants its reward whatever cur_AdType says. Otherwise that type selects
        // which close is reported, and a type other than these two reports nothing.
        if (m_isRewarded)
            controller->GaveReward();
        else if (controller->cur_AdType == AdController::AdType::STATIC)
            controller->StaticAdClosed();
        else if (controller->cur_AdType == AdController::AdType::INTERSTITIAL)
            controller->VideoAdClosed();
    }
    // Comes last because it destroys the object this dialog lives on.
    if (CrossPromoManager* manager = CrossPromoManager::instance.Get())
        manager->DestroyCrossPromotion();
}

void CrossPromotionDialog::OnDestroy() {
    m_timeStop.Release();
    // The event is static and outlives the dialog, so the handler must be removed here. The token
    // means something only once m_subscribed is set.
    if (m_subscribed) AdController::nativeBannerShowMethod.Unsubscribe(m_nativeBannerToken);
    m_subscribed = false;
}

KIKO_COMPONENT(CrossPromotionDialog);

}  // namespace kiko
