#include "game/RoyalItemDisplayer.h"

#include "game/GameConstants.h"
#include "game/HeaderListener.h"
#include "economy/StoreHandler.h"
#include "game/LevelCompleteManager.h"
#include "platform/sdk/tween/Tween.h"

namespace kiko {

void RoyalItemDisplayer::Describe(TypeInfo<RoyalItemDisplayer>& t) {
    t.Field("_itemDisplay", &RoyalItemDisplayer::_itemDisplay);
    t.Field("_itemQuantity", &RoyalItemDisplayer::_itemQuantity);
    t.Field("nameItem", &RoyalItemDisplayer::nameItem);
    t.Method("AddItem", &RoyalItemDisplayer::AddItem);
}

namespace {

// The display shows its own count only for the level reward: with a store open or a multiplied
// reward pending, the header shows the balance, which was written before the coins fly.
bool ShowsOwnCount() { return !StoreHandler::RC && !LevelCompleteManager::LevelCompleted; }

}  // namespace

void RoyalItemDisplayer::Start() {
    if (ShowsOwnCount()) _itemQuantity = GameConstants::GetCoins() - 10;
}

void RoyalItemDisplayer::AddItem(int quantity) {
    if (!_itemDisplay) _itemDisplay = HeaderListener::Instance->Coins;
    _itemQuantity += quantity;
    if (ShowsOwnCount()) _itemDisplay->text = nameItem + std::to_string(_itemQuantity);
    Ref<RoyalItemDisplayer> self = this;
    tween::ScaleTo(transform(), Vector3{1.1f, 1.1f, 1.1f}, 1, tween::Ease::OutElastic, [self] {
        if (self) tween::ScaleTo(self->transform(), Vector3{1, 1, 1}, 1, tween::Ease::OutBack);
    });
}

KIKO_COMPONENT(RoyalItemDisplayer);

}  // namespace kiko
