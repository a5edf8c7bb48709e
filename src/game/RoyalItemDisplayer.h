#pragma once
// A coin counter that shows the balance less the coins still flying to it, and pulses as each
// one lands: an amount just paid counts up from the old balance to the new one.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>

namespace kiko {

class RoyalItemDisplayer : public Behaviour {
public:
    /// The label; the header's coin label when unset.
    Ref<Text> _itemDisplay;
    /// The count shown.
    int _itemQuantity = 0;
    /// Text shown before the count.
    std::string nameItem;

    static void Describe(TypeInfo<RoyalItemDisplayer>& t);

    /// Holds back `quantity` coins of the balance that are about to fly here.
    void Expect(int quantity);
    /// Counts `quantity` arrived coins, shows the count and pulses the counter.
    void AddItem(int quantity);
    /// Counts `quantity` coins that will not fly after all, without a pulse.
    void Landed(int quantity);
    /// Shows the balance less the coins still on their way.
    void Show();

private:
    int m_pending = 0;
};

}  // namespace kiko
