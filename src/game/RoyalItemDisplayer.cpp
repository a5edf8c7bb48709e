#include "game/RoyalItemDisplayer.h"

#include "game/GameConstants.h"
#include "game/HeaderListener.h"
#include "game/LevelCompleteManager.h"
#include "platform/sdk/tween/Tween.h"

namespace kiko {

void RoyalItemDisplayer::Describe(TypeInfo<RoyalItemDisplayer>& t) {
    t.Field("_itemDisplay", &RoyalItemDisplayer::_itemDisplay);
    t.Field("_itemQuantity", &RoyalItemDisplayer::_itemQuantity);
    t.Field("nameItem", &RoyalItemDisplayer::nameItem);
    t.Method("AddItem", &RoyalItemDisplayer::AddItem);
}

void RoyalItemDisplayer::Start() {
    if (!LevelCompleteManager::LevelCompleted) _itemQuantity = GameConstants::GetCoins() - 10;
}

void RoyalItemDisplayer::AddItem(int quantity) {
    if (!_itemDisplay) _itemDisplay = HeaderListener::Instance->Coins;
    _itemQuantity += quantity;
    if (!LevelCompleteManager::LevelCompleted) _itemDisplay->text = nameItem + std::to_string(_itemQuantity);
    Ref<RoyalItemDisplayer> self = this;
    tween::ScaleTo(transform(), Vector3{1.1f, 1.1f, 1.1f}, 1, tween::Ease::OutElastic, [self] {
        if (self) tween::ScaleTo(self->transform(), Vector3{1, 1, 1}, 1, tween::Ease::OutBack);
    });
}

KIKO_COMPONENT(RoyalItemDisplayer);

}  // namespace kiko
