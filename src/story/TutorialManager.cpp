/*
 * Steps the player through the first controls by setting the HUD pieces anew in each Update
 * according to CurrentState. OnEnable hides the pieces, and Update brings back those the current
 * step needs. The move from Jump to Map happens here, once the heroine's animator says she has
 * left the ground.
 */
#include "story/TutorialManager.h"

#include "game/GamePlayManager.h"
#include "platform/engine/AppStatics.h"
#include "platform/input/Input.h"
#include "story/UI2DTextTypeWriter.h"

namespace kiko {

// The manager, the six HUD pieces and Destination are used without a null check, so all must be
// assigned before this is enabled.
void TutorialManager::OnEnable() {
    GamePlayManager& hud = *GamePlayManager::Instance;
    for (const Ref<GameObject>* piece : {&hud.JoyStick, &hud.JoyStickTutorial, &hud.Jump, &hud.JumpTutorial, &hud.Map,
                                         &hud.MapTutorial, &Destination})
        (*piece)->SetActive(false);
}

void TutorialManager::Update() {
    GamePlayManager& hud = *GamePlayManager::Instance;
    switch (CurrentState) {
        case TutorialStates::Joystick: {
            hud.PauseButton->SetActive(false);
            hud.JoyStick->SetActive(true);
            JoystickDestination->SetActive(true);
            const bool held = Input::touchCount() > 0 || Input::GetMouseButton(0);
            hud.JoyStickTutorial->SetActive(!held);
            break;
        }
        case TutorialStates::Jump:
            hud.JoyStickTutorial->SetActive(false);
            hud.Jump->SetActive(true);
            hud.JumpTutorial->SetActive(true);
            // Watches the animator, not the button, so the step ends on an actual jump. The map
            // pieces appear at the next Update, when the switch sees the new state.
            if (HeroineInTheAir()) {
                hud.JumpTutorial->SetActive(false);
                CurrentState = TutorialStates::Map;
            }
            break;
        case TutorialStates::Map:
            hud.JoyStickTutorial->SetActive(false);
            hud.JumpTutorial->SetActive(false);
            // CurrentState is static and outlives this component, so a fresh OnEnable can hide
            // everything with Map already reached; this step therefore shows the earlier controls
            // again itself.
            hud.JoyStick->SetActive(true);
            hud.Jump->SetActive(true);
            hud.Map->SetActive(true);
            Destination->SetActive(true);
            hud.MapIdicator->text = "REACH THE TARGET IN THE MAP";
            if (auto* typewriter = hud.MapIdicator->gameObject().GetComponent<UI2DTextTypeWriter>())
                typewriter->SetEnabled(false);
            hud.MapTutorial->SetActive(true);
            hud.PauseButton->SetActive(true);
            break;
    }
}

// Without a current player or an animator the answer is false, so the Jump step simply waits and
// the search is repeated next frame.
bool TutorialManager::HeroineInTheAir() {
    if (!m_heroineAnimator) {
        const auto& controller = ThirdPersonGameController::Instance;
        GameObject* heroine = controller ? controller->currentPlayer.Get() : nullptr;
        if (!heroine) return false;
        m_heroineAnimator = heroine->GetComponentInChildren<Animator>(true);
        if (!m_heroineAnimator) return false;
    }
    return !m_heroineAnimator->GetBool("IsGrounded");
}

KIKO_COMPONENT(TutorialManager);

KIKO_APP_STATICS(TutorialManager::CurrentState);

}  // namespace kiko
