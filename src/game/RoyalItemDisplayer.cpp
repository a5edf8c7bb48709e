/*
 * Tracks coins announced but not yet arrived and writes the stored balance less that number to a
 * label. Expect raises the number, Landed lowers it, and both redraw through Show.
 */
#include "game/RoyalItemDisplayer.h"

#include "game/HeaderListener.h"
#include "platform/sdk/tween/Tween.h"
#include "shared/GameConstants.h"

#include <algorithm>

namespace kiko {

void RoyalItemDisplayer::Describe(TypeInfo<RoyalItemDisplayer>& t) {
    t.Field("_itemDisplay", &RoyalItemDisplayer::_itemDisplay);
    t.Field("_itemQuantity", &RoyalItemDisplayer::_itemQuantity);
    t.Field("nameItem", &RoyalItemDisplayer::nameItem);
    t.Method("AddItem", &RoyalItemDisplayer::AddItem);
}

void RoyalItemDisplayer::Expect(int quantity) {
    m_pending += quantity;
    Show();
}

void RoyalItemDisplayer::Landed(int quantity) {
    // Clamped at zero: with 5 pending, landing 8 leaves 0, so a surplus cannot lift the label
    // above the balance.
    m_pending = std::max(0, m_pending - quantity);
    Show();
}

void RoyalItemDisplayer::Show() {
    if (!_itemDisplay) _itemDisplay = HeaderListener::Instance->Coins;
    _itemQuantity = GameConstants::GetCoins() - m_pending;
    _itemDisplay->text = nameItem + std::to_string(_itemQuantity);
}

void RoyalItemDisplayer::AddItem(int quantity) {
    Landed(quantity);
    // The callback runs after the first tween, when the counter may be gone.
    Ref<RoyalItemDisplayer> self = this;
    tween::ScaleTo(transform(), Vector3{1.1f, 1.1f, 1.1f}, 1, tween::Ease::OutElastic, [self] {
        if (self) tween::ScaleTo(self->transform(), Vector3{1, 1, 1}, 1, tween::Ease::OutBack);
    });
}

KIKO_COMPONENT(RoyalItemDisplayer);

}  // namespace kiko
