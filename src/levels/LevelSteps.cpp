/*
 * Shared steps for level scripts, working on objects looked up through static Instance references
 * at the time of the call, so no lookup is cached here. The player helpers build on one another:
 * CurrentPlayer may give nullptr, RequirePlayer turns that into an exception, and PlayerAnimator
 * and EndLevel go through RequirePlayer. ObjectiveTrigger combines the tag test and the beacon
 * stop before handing over to the level's own Reached.
 */
#include "levels/LevelSteps.h"

#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/sdk/controller/ThirdPersonController.h"

#include <fmt/format.h>

namespace kiko::levels {

GameObject* CurrentPlayer() {
    const ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
    return controller ? controller->currentPlayer.Get() : nullptr;
}

GameObject& RequirePlayer() {
    GameObject* player = CurrentPlayer();
    if (!player) throw MissingReference("there is no current player");
    return *player;
}

Animator& PlayerAnimator() {
    auto* animator = RequirePlayer().GetComponent<Animator>();
    if (!animator) throw MissingReference("the current player has no Animator");
    return *animator;
}

void ShowObjective(const std::string& text) { GamePlayManager::Instance->ShowObjective(text); }

void AdBreak() { MenuManager::Instance->InstantiateMenu(MenuManager::Instance->WaitForAd); }

void SetActive(std::initializer_list<Ref<GameObject>> objects, bool active) {
    for (const Ref<GameObject>& object : objects) object->SetActive(active);
}

bool IsPlayer(const Collider& other) { return other.gameObject().CompareTag("Player"); }

void StopBeacon(const GameObject& trigger) {
    // A trigger at the root of the scene has no parent and so no beacon to stop.
    const Transform* parent = trigger.transform.Parent();
    if (!parent) return;
    if (auto* beacon = parent->Owner().GetComponent<ParticleSystem>()) beacon->Stop();
}

namespace {
ThirdPersonCamera& FollowCamera() {
    auto* camera = GamePlayManager::Instance->TPSCam2->GetComponent<ThirdPersonCamera>();
    if (!camera) throw MissingReference("TPSCam2 has no ThirdPersonCamera");
    return *camera;
}
}  // namespace

void LockCamera(bool locked) { FollowCamera().lockCamera = locked; }

void CameraBehindPlayer() { FollowCamera().Recentre(); }

void EndLevel(const Ref<GameObject>& cutscene) {
    GamePlayManager& game = *GamePlayManager::Instance;
    // The list is built before SetActive runs, so with no current player RequirePlayer throws
    // while everything is still visible.
    SetActive({game.Hud, game.TPSCam2, game.TPSCam, &RequirePlayer()}, false);
    cutscene->SetActive(true);
}

void RequireAll(ReadContext& c, std::initializer_list<Required> references) {
    for (const Required& r : references) {
        if (r.set) continue;
        ReadContext::Scope field(c, r.field);
        c.Fail(fmt::format("a reference for {}, which the level uses", r.field));
    }
}

void ObjectiveTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    // The beacon goes out before Reached looks at the level's state, so it stays stopped even if
    // Reached then does nothing.
    StopBeacon(gameObject());
    Reached();
}

}  // namespace kiko::levels
