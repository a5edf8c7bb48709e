#pragma once
// The bridge run: the heroine runs along the bridge past moving hurdles, with two lives, to the
// finish line where her dog waits. A run button replaces the joystick and her heading is held.
// Each hit (Level7CollissionManager) costs a life and pauses every hurdle for `t` seconds; when
// the hurdles restart with no life left the save-me menu is offered once, and the reward router
// continues the run with one life after a rewarded ad. The dog, called at the finish, ends it.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/physics/Collider.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kiko {

class Level7 : public Behaviour {
public:
    enum class states : std::int32_t { CrossBridge = 0, MeetPet = 1 };
    friend constexpr auto EnumNames(states) {
        using E = states;
        return std::to_array<EnumEntry<E>>({{E::CrossBridge, "CrossBridge"}, {E::MeetPet, "MeetPet"}});
    }

    /// The hurdles' motion; disabled while the hurdles are paused.
    std::vector<Ref<Animator>> Hurldes;
    /// The hurdles' hit volumes; disabled while the hurdles are paused.
    std::vector<Ref<BoxCollider>> HurdlesColliders;
    /// Set at the finish: the dog runs to the heroine.
    bool GotoPlayer = false;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level7> Instance;
    /// The closing cutscene.
    Ref<GameObject> Level7End;
    /// The dog, hidden when the cutscene starts.
    Ref<GameObject> DOGO;
    /// Seconds the hurdles stay paused after a hit.
    float t = 2;
    /// The heroine's fixed heading (yaw, degrees).
    float angle = 1;
    /// Lives left.
    int lives = 2;
    /// The save-me menu was offered for the current loss of every life.
    bool Saveme = false;
    /// The objective.
    states CurrentState = states::CrossBridge;

    static void Describe(TypeInfo<Level7>& t);
    /// On creation: registers, swaps the joystick for the run button, shows the lives and the
    /// objective.
    void Awake() override;
    /// Holds the heroine's heading and shows the run hint while nothing is pressed.
    void Update() override;

    /// A hit: every hurdle stands still (motion and hit volume) for `t` seconds of game time.
    void StopAllHurdles();
    /// The hurdles move again; the run goes on with lives left, else save-me is offered once.
    void StartAllHurdles();
    /// The dog reached the heroine: the closing cutscene.
    void LevelCompleted();

private:
    void SetHurdles(bool moving);
};

}  // namespace kiko
