#pragma once
// The kickboxing HUD of the gameplay scene (Hud/KickBoxingHud): the timing bar whose marker
// sweeps back and forth, the kick button, both health bars, and whose turn it is. A kick reads
// the marker: the nearer the middle of the sweep, the stronger the attack it starts on the fight
// (Level9). The opponent's attacks come through the same kick, called by the fight.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdint>

namespace kiko {

class KIckBoxingHudManager : public Behaviour {
public:
    enum class State : std::int32_t { PlayerTurn = 0, OpponentTurn = 1, AttackInProgres = 2 };
    friend constexpr auto EnumNames(State) {
        using E = State;
        return std::to_array<EnumEntry<E>>(
            {{E::PlayerTurn, "PlayerTurn"}, {E::OpponentTurn, "OpponentTurn"}, {E::AttackInProgres, "AttackInProgres"}});
    }

    /// The timing bar; its value is the marker's position.
    Ref<Slider> TimeSlider;
    /// The heroine's health bar (fill = health).
    Ref<Image> PlayerHealth;
    /// The opponent's health bar.
    Ref<Image> OpponentHealth;
    /// The kick button; its click calls HitButtonClicked.
    Ref<GameObject> KickButton;
    /// The pointing hand shown until the first kick.
    Ref<GameObject> Tutorial_Hand;
    Ref<Text> PlayerNameText;
    Ref<Text> OpponentNameText;
    /// The live HUD manager.
    static inline Ref<KIckBoxingHudManager> instance;
    /// The marker moves while true.
    bool MoveSlider = true;
    /// The marker's direction: true towards the top end of the bar.
    bool increase = false;
    /// The marker's speed in bar units per second of game time.
    float Factor = 1;
    /// Whose turn it is.
    State CurrentState = State::PlayerTurn;
    /// The turn that made the last attack.
    State PreviousState = State::PlayerTurn;

    static void Describe(TypeInfo<KIckBoxingHudManager>& t);
    /// Registers; the heroine's turn with the bar, the button and both fighters at full health.
    void Awake() override;
    /// Moves the marker by the frame's game time.
    void Update() override;
    /// The kick: hides the controls and starts the attack of whoever's turn it is, of the
    /// quality the marker gives; every attack makes the marker faster. Nothing outside a turn.
    void HitButtonClicked();
    /// Shows or hides the timing bar and the kick button.
    void ShowControls(bool shown);
};

}  // namespace kiko
