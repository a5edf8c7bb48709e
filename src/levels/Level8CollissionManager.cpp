/*
 * Brings the robber out when the heroine gets home, then starts the chase after a delay. Until the
 * delay ends the state is still ReachHome, so the active robber is what marks the arrival as
 * handled.
 */
#include "levels/Level8CollissionManager.h"

#include "game/GamePlayManager.h"
#include "levels/Level8.h"

namespace kiko {

void Level8CollissionManager::Reached() {
    Level8& level = *Level8::Instance;
    // The robber out means the wait for the chase is running already.
    if (level.CurrentState != Level8::States::ReachHome || level.Robber->ActiveSelf()) return;
    levels::SetActive({level.Robber, GamePlayManager::Instance->Hud}, true);
    levels::RequirePlayer().transform.SetRotation(level.reachHome->transform.Rotation());
    StartRoutine(StartTheChase());
}

Routine Level8CollissionManager::StartTheChase() {
    co_await WaitForSeconds(4);
    Level8& level = *Level8::Instance;
    level.CurrentState = Level8::States::FindRobber;
    levels::ShowObjective("CHASE THE ROBBER BEFORE HE GETS AWAY.");
    // Last, after the state and the objective are set.
    level.reachHome->SetActive(false);
}

KIKO_COMPONENT(Level8CollissionManager);

}  // namespace kiko
