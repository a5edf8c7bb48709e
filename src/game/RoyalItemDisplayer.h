#pragma once
// A coin counter that counts arriving coins one by one and pulses as each one lands. In the
// level-complete flow it starts ten below the balance, so the level reward counts up to it.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>

namespace kiko {

class RoyalItemDisplayer : public Behaviour {
public:
    /// The label; the header's coin label when unset.
    Ref<Text> _itemDisplay;
    int _itemQuantity = 0;
    /// Text shown before the count.
    std::string nameItem;

    static void Describe(TypeInfo<RoyalItemDisplayer>& t);

    /// Starts ten coins below the balance unless a store is open or a multiplied reward is pending.
    void Start() override;
    /// Counts `quantity` arrived coins, shows the count and pulses the counter.
    void AddItem(int quantity);
};

}  // namespace kiko
