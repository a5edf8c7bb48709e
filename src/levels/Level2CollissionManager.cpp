/*
 * Turns the player's bump into a destination into the next step of the level, chosen by the shared
 * Level2::CurrentState. A bump hides the marker and stops the beacon first, whatever the state. At
 * ReachHome it starts the closing animation; at FindTree it moves the state on, opens the hit
 * panel and places the heroine for the strokes.
 */
#include "levels/Level2CollissionManager.h"

#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "game/PlayerManager.h"
#include "levels/Level2.h"
#include "levels/LevelSteps.h"
#include "motion/MapMarker.h"
#include "platform/anim/Animator.h"
#include "platform/anim/VirtualCamera.h"

namespace kiko {

void Level2CollissionManager::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    const Vector3 contact = collision.GetContact(0).point;
    GameObject& heroine = *collision.gameObject;
    const Transform* parent = transform().Parent();
    if (parent && parent->Owner().GetComponent<MapMarker>()) MenuManager::Instance->HideMarker(gameObject());
    if (auto* animator = heroine.GetComponent<Animator>()) animator->SetFloat("InputMagnitude", 0);
    levels::StopBeacon(gameObject());

    switch (Level2::CurrentState) {
        case Level2::Level2State::ReachHome:
            GamePlayManager::Instance->Hud->SetActive(false);
            Level2::Instance->InitateAnimation(*collision.collider);
            // The parent goes last, since deactivating it takes this object along.
            if (parent) parent->Owner().SetActive(false);
            break;
        case Level2::Level2State::FindTree:
            StartHitting(heroine, contact);
            break;
        // While the hitting or the apple fall is under way, a bump has no effect beyond the shared
        // steps above.
        case Level2::Level2State::PluckFruit:
        case Level2::Level2State::PickFruits:
            break;
    }
}

void Level2CollissionManager::StartHitting(GameObject& heroine, const Vector3& contact) {
    levels::AdBreak();
    // The panel's AtStage looks for this state, so it is set before the panel is activated.
    Level2::CurrentState = Level2::Level2State::PluckFruit;
    GamePlayManager& game = *GamePlayManager::Instance;
    game.Hud->SetActive(false);
    game.PluckFruitController->SetActive(true);
    auto* close = game.TPSCam4->GetComponent<VirtualCamera>();
    if (!close) throw MissingReference("TPSCam4 has no VirtualCamera");
    close->LookAt = &heroine.transform;
    close->Follow = &heroine.transform;
    levels::SetActive({game.Brain, game.TPSCam4}, true);
    game.TPSCam2->SetActive(false);
    PlayerManager::Instance->Level2Bat->SetActive(true);
    if (auto* collider = gameObject().GetComponent<Collider>()) collider->SetEnabled(false);

    Transform& her = heroine.transform;
    const float height = her.Position().y;
    // Contact gives x and z while her own height stays: a touch at (3, 1, 4) with her at height 0
    // puts her at (3, 0, 4). The look target uses the same height, so she turns without tilting.
    her.SetPosition({contact.x, height, contact.z});
    if (const Transform* parent = transform().Parent()) {
        const Vector3 tree = parent->Position();
        her.LookAt({tree.x, height, tree.z});
    }
}

KIKO_COMPONENT(Level2CollissionManager);

}  // namespace kiko
