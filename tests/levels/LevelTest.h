#pragma once
// The shipped game in the gameplay scene on one level: its template instantiated, the opening
// cutscene skipped, the heroine walked by the controller stand-in.

#include "MenuTest.h"

#include "game/GamePlayManager.h"
#include "platform/anim/Timeline.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "story/UI2DTextTypeWriter.h"

#include <string>

namespace kiko::test {

class LevelTest : public MenuTest {
protected:
    /// Enters the gameplay scene on level `index`, with its template past its first frame.
    void Play(int index) {
        GameConstants::SetLevels(index);
        EnterScene(2);
        Frames(2);
    }
    /// The level template's instance.
    [[nodiscard]] static GameObject& Level() {
        return At(MenuManager::Instance->Levels.at(static_cast<std::size_t>(GameConstants::GetLevel())) + "(Clone)");
    }
    [[nodiscard]] static GameObject& InLevel(const std::string& path) { return At(Level().Name() + "/" + path); }
    /// Skips the opening cutscene and lets the heroine land at her start point.
    void SkipOpening() {
        InLevel("OpeningCutscene").GetComponent<Timeline>()->Skip();
        Seconds(0.5);
    }
    [[nodiscard]] static GameObject* Heroine() {
        const auto& controller = ThirdPersonGameController::Instance;
        return controller ? controller->currentPlayer.Get() : nullptr;
    }
    [[nodiscard]] static bool InPlay() {
        GameObject* heroine = Heroine();
        return heroine && heroine->ActiveInHierarchy();
    }
    /// Walks the heroine towards `target` until she is there, the game takes her out of play, or
    /// `patience` seconds pass; true when she got there (or was taken out of play at it).
    bool WalkTo(const GameObject& target, double patience = 60) {
        const Ref<GameObject> heroine = Heroine();
        auto* controller = heroine->GetComponent<ThirdPersonController>();
        const Vector3 goal = target.transform.Position();
        controller->SetDestination(goal);
        lowest = heroine->transform.Position().y;
        for (double t = 0; t < patience && InPlay() && controller->HasDestination(); t += kFrame) {
            Frames(1);
            if (heroine) lowest = std::min(lowest, heroine->transform.Position().y);
        }
        const Vector3 at = heroine->transform.Position();
        return glm::length(Vector2(at.x - goal.x, at.z - goal.z)) < 2.0f;
    }
    /// Puts the heroine into the middle of `trigger`'s volume and runs the frames that report it.
    void Enter(const GameObject& trigger) {
        const auto* volume = trigger.GetComponent<Collider>();
        Heroine()->transform.SetPosition(trigger.transform.TransformPoint(volume->center()));
        Frames(3);
    }
    /// Puts the heroine back at her start point, outside every destination.
    void Leave() {
        Heroine()->transform.SetPosition(
            GamePlayManager::Instance->LevelStartPoints.at(static_cast<std::size_t>(GameConstants::GetLevel()))
                .SpawnPoint->Position());
        Frames(3);
    }
    /// The objective written into the HUD (while it types out, the text being typed).
    [[nodiscard]] static std::string Objective() {
        const Text& label = *GamePlayManager::Instance->MapIdicator;
        const auto* typewriter = label.gameObject().GetComponent<UI2DTextTypeWriter>();
        return typewriter && typewriter->IsActiveAndEnabled() ? typewriter->story : label.text;
    }

    /// The lowest height the heroine's feet reached in the last walk.
    float lowest = 0;
};

}  // namespace kiko::test
