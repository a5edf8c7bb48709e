#pragma once
// The kickboxing fight, on both fight templates: the fighters and their health, the attack of
// each quality with its hit sequence, the turn that follows, and the two closing cutscenes (won
// and lost). The HUD's kick (KIckBoxingHudManager) starts the attacks; the heroine's "Celbrate"
// or "Sorrow" ends the fight through CharacterVfxAndSoundsManager::LevelComplete.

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

    /// The objective; stays GotoArena (the HUD keeps whose turn it is).
    States CurrentState = States::GotoArena;
    /// The live fight, set whenever enabled and never cleared (a destroyed one reads empty).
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

    // The four qualities of an attack by `AttackedBy` on `AttackedON`: each sets the attacker's
    // "Attack", "Combo" on both fighters and the damage, and starts the hit sequence.
    void PerfactHit(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON);
    void ModrateHit(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON);
    void HitLow(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON);
    void MisHit(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON);
    /// After an attack: takes its damage off the fighter hit, then starts the next turn (the
    /// opponent's attack 2 s of game time later) or ends the fight with "Celbrate" or "Sorrow".
    void CheckHealth();

private:
    void Attack(const Ref<Animator>& attacker, const Ref<Animator>& defender, float attackerCombo, float defenderCombo,
                float damage);
    /// Game time: the defender reacts 1.25 s into the attack; 0.75 s later both stop and the
    /// damage is taken.
    Routine HitSequence(Ref<Animator> attacker, Ref<Animator> defender);
    /// `health` less the damage of the attack in progress.
    [[nodiscard]] float Damaged(float health) const;
};

}  // namespace kiko
