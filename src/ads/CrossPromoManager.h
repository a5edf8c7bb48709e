#pragma once
// The cross promotion that stands in when no ad can be shown: opens one dialog at a time with
// the next card of its list, the cards taking turns. Lives on the ad controller's object.

#include "ads/CrossPromoCreater.h"
#include "platform/engine/Behaviour.h"

#include <vector>

namespace kiko {

class CrossPromoManager : public Behaviour {
public:
    /// The template of the dialog, by resource path.
    static constexpr const char* kDialogTemplate = "Cross Promotions/Prefabs/QuonCrossPromotions";

    /// The live manager: every manager writes itself here when created.
    static inline Ref<CrossPromoManager> instance;
    /// The cards, in the order they take turns (set in the controller's template).
    std::vector<Asset<CrossPromoCreater>> crossPromos;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// Index of the next card; kept for the whole process.
        int seq_CrossPromo = 0;
    };
    static ProcessState processState;
    static inline int& seq_CrossPromo = processState.seq_CrossPromo;
    /// Not used by the controller.
    Ref<GameObject> bannerAdObject, nativeAdObject;
    /// The open dialog's object; empty while none is open.
    Ref<GameObject> CPObbject;

    static void Describe(TypeInfo<CrossPromoManager>& t);

    void Awake() override;
    /// Opens the dialog with the next card (a rewarded one grants a reward on close) and moves
    /// on to the following card; does nothing while a dialog is open or without cards.
    void ShowCrossPromotion(bool isRewarded);
    /// Destroys the open dialog, if any.
    void DestroyCrossPromotion();
};

}  // namespace kiko
