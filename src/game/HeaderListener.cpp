#include "game/HeaderListener.h"

#include "game/RoyalItemDisplayer.h"
#include "shared/GameConstants.h"

namespace kiko {

void HeaderListener::Awake() {
    Instance = this;
    UpdateHeader();
}

void HeaderListener::UpdateHeader() {
    // A coin display on the label holds back the coins still flying to it.
    if (auto* display = Coins->gameObject().GetComponent<RoyalItemDisplayer>())
        display->Show();
    else
        Coins->text = std::to_string(GameConstants::GetCoins());
}

KIKO_COMPONENT(HeaderListener);

}  // namespace kiko
