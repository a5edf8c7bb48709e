/*
 * Runs a routine on enabling that switches the listed objects off in order.
 */
#include "levels/HidePumpkins.h"

namespace kiko {

void HidePumpkins::Describe(TypeInfo<HidePumpkins>& t) { t.Field("Pumpkins", &HidePumpkins::Pumpkins); }

void HidePumpkins::OnEnable() { StartRoutine(HideOneByOne()); }

Routine HidePumpkins::HideOneByOne() {
    for (std::size_t i = 0; i < Pumpkins.size(); ++i) {
        // Three pumpkins vanish at 0, 0.25 and 0.5 s.
        if (i > 0) co_await WaitForSeconds(0.25);
        Pumpkins[i]->SetActive(false);
    }
}

KIKO_COMPONENT(HidePumpkins);

}  // namespace kiko
