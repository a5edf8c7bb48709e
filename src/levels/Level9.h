#pragma once
// The kickboxing fight, on both fight templates: the fighters, their health and the two closing
// cutscenes (won and lost).

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kiko {

class Level9 : public Behaviour {
public:
    enum class States : std::int32_t { GotoArena = 0, PlayerTurn = 1, OppnentTurn = 2 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>(
            {{E::GotoArena, "GotoArena"}, {E::PlayerTurn, "PlayerTurn"}, {E::OppnentTurn, "OppnentTurn"}});
    }

    /// The objective; stays GotoArena.
    States CurrentState = States::GotoArena;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level9> Instance;
    /// The heroine's animator in the fight.
    Ref<Animator> Player;
    /// The opponent's animator.
    Ref<Animator> Opponenet;
    /// The heroine's health, 0 to 1.
    float P_Health = 1;
    /// The opponent's health, 0 to 1.
    float O_Health = 1;
    /// The cutscene of a won fight.
    Ref<GameObject> LevelEndCutScene;
    /// The cutscene of a lost fight.
    Ref<GameObject> LevelEndCutSceneFail;
    /// Effects of the fight.
    std::vector<Ref<GameObject>> Particales;
    /// The damage of the attack in progress.
    float SubtractionFactor = 0;

    static void Describe(TypeInfo<Level9>& t);
    /// Whenever enabled: the fight is not won yet; registers.
    void OnEnable() override;
};

}  // namespace kiko
