#include "game/HeaderListener.h"

#include "game/GameConstants.h"

namespace kiko {

void HeaderListener::Awake() {
    Instance = this;
    UpdateHeader();
}

void HeaderListener::UpdateHeader() { Coins->text = std::to_string(GameConstants::GetCoins()); }

KIKO_COMPONENT(HeaderListener);

}  // namespace kiko
