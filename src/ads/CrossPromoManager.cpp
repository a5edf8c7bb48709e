/*
 * Opens a cross-promotion dialog for one card at a time, taking the list in turn.
 * ShowCrossPromotion picks the card at seq_CrossPromo, instantiates the dialog under this object
 * and hands it the card. CPObbject then blocks further showings until DestroyCrossPromotion clears
 * it, which the dialog calls for when it is closed.
 */
#include "ads/CrossPromoManager.h"

#include "ads/AdController.h"
#include "ads/CrossPromotionDialog.h"
#include "platform/engine/Engine.h"

namespace kiko {

void CrossPromoManager::Describe(TypeInfo<CrossPromoManager>& t) {
    t.Field("crossPromos", &CrossPromoManager::crossPromos);
    t.Field("bannerAdObject", &CrossPromoManager::bannerAdObject);
    t.Field("nativeAdObject", &CrossPromoManager::nativeAdObject);
    t.Field("CPObbject", &CrossPromoManager::CPObbject);
    t.Method("ShowCrossPromotion", &CrossPromoManager::ShowCrossPromotion);
    t.Method("DestroyCrossPromotion", &CrossPromoManager::DestroyCrossPromotion);
}

void CrossPromoManager::Awake() { instance = this; }

void CrossPromoManager::ShowCrossPromotion(bool isRewarded) {
    if (CPObbject || crossPromos.empty()) return;
    AdController::Analytics(isRewarded ? AdConstants::AdsAnalysisState::ad_cp_rewarded
                                       : AdConstants::AdsAnalysisState::ad_cp_interstitial);
    const int last = static_cast<int>(crossPromos.size()) - 1;
    // The index outlives the manager, so a later manager may hold fewer cards: start over then.
    if (seq_CrossPromo < 0 || seq_CrossPromo > last) seq_CrossPromo = 0;
    const Asset<CrossPromoCreater> card = crossPromos[static_cast<std::size_t>(seq_CrossPromo)];
    // Moves on before the card is checked, so an empty entry loses its turn instead of blocking
    // the list. Three cards give the indices 0, 1, 2, 0.
    seq_CrossPromo = seq_CrossPromo >= last ? 0 : seq_CrossPromo + 1;
    if (!card) return;
    GameObject& dialogObject = Instantiate(Resources::Load(kDialogTemplate), &transform());
    CPObbject = &dialogObject;
    if (CrossPromotionDialog* dialog = dialogObject.GetComponent<CrossPromotionDialog>())
        dialog->SetCrossPromotion(card, isRewarded);
}

void CrossPromoManager::DestroyCrossPromotion() {
    if (GameObject* dialog = CPObbject.Get()) Destroy(dialog);
    // Cleared here so that the next showing does not depend on when the object really goes.
    CPObbject = nullptr;
}

KIKO_COMPONENT(CrossPromoManager);

}  // namespace kiko
