#pragma once
// One promoted app of the same maker, shown by the cross-promotion dialog when no ad can be:
// a card is a read-only asset record, e.g. assets/CrossPromos/Card1.json.

#include "platform/engine/Asset.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace kiko {

struct CrossPromoCreater {
    /// Identifier of the promoted app.
    std::string game_id;
    /// Title and description shown in the dialog.
    std::string game_Title;
    std::string game_Discription;
    /// Store package id of the promoted app, used for its store link.
    std::string bundle_Id;
    /// The app's id on the other platform's store.
    std::string ios_GameID;
    /// Store ratings shown with the card (0 to 5).
    float ratings_Android = 0;
    float ratings_IOS = 0;
    /// The flag stored with the card. Cards are shared, so each showing hands the dialog its own
    /// flag (CrossPromotionDialog::SetCrossPromotion) instead of writing it here.
    bool isRewarded = false;
    Asset<Sprite> sprite_Icon;
    Asset<Sprite> sprite_Icon_IOS;
    Asset<Sprite> sprite_BG;
    Asset<Sprite> sprite_Promo;
    Asset<Sprite> sprite_button;
    /// Asset path of the video for video widgets ("" when the card has none).
    std::string adVideo;

    static void Describe(TypeInfo<CrossPromoCreater>& t) {
        t.Field("game_id", &CrossPromoCreater::game_id);
        t.Field("game_Title", &CrossPromoCreater::game_Title);
        t.Field("game_Discription", &CrossPromoCreater::game_Discription);
        t.Field("bundle_Id", &CrossPromoCreater::bundle_Id);
        t.Field("ios_GameID", &CrossPromoCreater::ios_GameID);
        t.Field("ratings_Android", &CrossPromoCreater::ratings_Android);
        t.Field("ratings_IOS", &CrossPromoCreater::ratings_IOS);
        t.Field("isRewarded", &CrossPromoCreater::isRewarded);
        t.Field("sprite_Icon", &CrossPromoCreater::sprite_Icon);
        t.Field("sprite_Icon_IOS", &CrossPromoCreater::sprite_Icon_IOS);
        t.Field("sprite_BG", &CrossPromoCreater::sprite_BG);
        t.Field("sprite_Promo", &CrossPromoCreater::sprite_Promo);
        t.Field("sprite_button", &CrossPromoCreater::sprite_button);
        t.Field("adVideo", &CrossPromoCreater::adVideo);
    }
};

}  // namespace kiko
