#pragma once
// The first level's tutorial: joystick, then jump, then the map. It drives the gameplay
// controller's HUD pieces every frame by `CurrentState`:
//   Joystick  the joystick and the spot to walk to show; the joystick hint shows only while no
//             finger or primary mouse button is down (the pause button is hidden)
//   Jump      the jump button and its hint show; the first time the heroine is in the air the
//             hint goes and the map step begins
//   Map       the controls, the minimap, the level's goal and the objective panel show, with
//             "REACH THE TARGET IN THE MAP" written at once (its typewriter switched off)
// The first level's trigger at `JoystickDestination` moves Joystick → Jump; Map is final.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class TutorialManager : public Behaviour {
public:
    enum class TutorialStates : std::int32_t { Joystick = 0, Jump = 1, Map = 2 };
    friend constexpr auto EnumNames(TutorialStates) {
        using T = TutorialStates;
        return std::to_array<EnumEntry<T>>({{T::Joystick, "Joystick"}, {T::Jump, "Jump"}, {T::Map, "Map"}});
    }

    /// The level's goal marker, shown in the map step.
    Ref<GameObject> Destination;
    /// The spot the joystick step asks to walk to.
    Ref<GameObject> JoystickDestination;
    /// Process-wide; nothing here resets it.
    static inline TutorialStates CurrentState = TutorialStates::Joystick;

    static void Describe(TypeInfo<TutorialManager>& t) {
        t.Field("Destination", &TutorialManager::Destination);
        t.Field("JoystickDestination", &TutorialManager::JoystickDestination);
    }

    /// Hides the controls, hints, minimap, objective panel and goal until their step comes.
    void OnEnable() override;
    void Update() override;

private:
    /// True once the current player's "IsGrounded" reads false.
    bool HeroineInTheAir();

    Ref<Animator> m_heroineAnimator;  // the current player's, found when first needed
};

}  // namespace kiko
