/*
 * Turns the heroine's contact with a bridge trigger into a hit, a checkpoint or the finish, chosen
 * by the trigger's own tag. It keeps no state of its own: results go to the shared Level7
 * component and the game managers.
 */
#include "levels/Level7CollissionManager.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "levels/Level7.h"
#include "levels/LevelSteps.h"
#include "shared/GameConstants.h"

namespace kiko {

void Level7CollissionManager::OnTriggerEnter(Collider& other) {
    if (!levels::IsPlayer(other)) return;
    levels::StopBeacon(gameObject());
    Level7& level = *Level7::Instance;
    if (level.CurrentState != Level7::states::CrossBridge) return;
    GamePlayManager& game = *GamePlayManager::Instance;
    const GameObject& self = gameObject();
    if (self.CompareTag("Hurdle")) {
        AudioManager& audio = *AudioManager::Instance;
        audio.PlaySound(audio.HitByHurdle);
        game.Hud->SetActive(false);
        audio.PlaySound(audio.TakeDamage);
        // This only schedules the restart, so the life taken below is already counted when
        // StartAllHurdles reads lives.
        level.StopAllHurdles();
        level.lives -= 1;
        Log::Error(" Level7.Instance.lives : " + std::to_string(level.lives));
        game.UpdateLives(level.lives);
        game.MapTutorial->SetActive(false);
    } else if (self.CompareTag("Respawn")) {
        // The last checkpoint touched wins, even if it lies behind an earlier one.
        game.GameController->spawnPoint = &transform();
    } else if (self.CompareTag("Finish")) {
        game.Hud->SetActive(false);
        GameConstants::LevelWin = true;
        // The state stays CrossBridge, which the dog needs to start walking; the dog sets MeetPet
        // itself on arrival.
        level.GotoPlayer = true;
    }
}

KIKO_COMPONENT(Level7CollissionManager);

}  // namespace kiko
