/*
 * Shows the HUD first and then starts play, both through the GamePlayManager singleton.
 */
#include "levels/PlayStarter.h"

#include "game/GamePlayManager.h"

namespace kiko {

void PlayStarter::OnEnable() {
    GamePlayManager& game = *GamePlayManager::Instance;
    game.Hud->SetActive(true);
    game.StartGamePlay();
}

KIKO_COMPONENT(PlayStarter);

}  // namespace kiko
