/*
 * Plays out the kicks of the boxing match turn by turn. A hit method chooses the combo values and
 * the damage, Attack starts the kick, and HitSequence times it and ends in CheckHealth, which
 * lowers one health bar and passes the turn or ends the fight. Who loses health is read from the
 * HUD's PreviousState, not from the animators passed in, so the HUD must have set it by then.
 * SubtractionFactor is shared, so one attack must finish before the next begins.
 */
#include "levels/Level9.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "levels/KIckBoxingHudManager.h"
#include "levels/LevelSteps.h"
#include "shared/GameConstants.h"

#include <cmath>

namespace kiko {
namespace {

using Turn = KIckBoxingHudManager::State;

// Particales is described below but not listed here, so a level may leave it empty.
void Check(const Level9& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Player", static_cast<bool>(level.Player)},
                              {"Opponenet", static_cast<bool>(level.Opponenet)},
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                              {"LevelEndCutSceneFail", static_cast<bool>(level.LevelEndCutSceneFail)},
                          });
}

}  // namespace

void Level9::Describe(TypeInfo<Level9>& t) {
    t.Field("Player", &Level9::Player);
    t.Field("Opponenet", &Level9::Opponenet);
    t.Field("P_Health", &Level9::P_Health);
    t.Field("O_Health", &Level9::O_Health);
    t.Field("LevelEndCutScene", &Level9::LevelEndCutScene);
    t.Field("LevelEndCutSceneFail", &Level9::LevelEndCutSceneFail);
    t.Field("Particales", &Level9::Particales);
    t.Field("SubtractionFactor", &Level9::SubtractionFactor);
    t.Validate(&Check);
}

// Runs at every enabling, not just on creation. The result counts as lost until the opponent is
// beaten; both health values are left as they are.
void Level9::OnEnable() {
    GameConstants::LevelWin = false;
    CurrentState = States::GotoArena;
    Instance = this;
}

// From a full bar of 1, four of these end the fight: 0.75, 0.5, 0.25, 0.
void Level9::PerfactHit(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON) {
    Attack(AttackedBy, AttackedON, 0.25f, 0.25f, 0.25f);
}

void Level9::ModrateHit(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON) {
    Attack(AttackedBy, AttackedON, 0.5f, 0.5f, 0.2f);
}

void Level9::HitLow(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON) {
    Attack(AttackedBy, AttackedON, 0.75f, 0.5f, 0.15f);
}

// Even the weakest kick takes 0.1, so every attack brings the fight nearer to its end.
void Level9::MisHit(const Ref<Animator>& AttackedBy, const Ref<Animator>& AttackedON) {
    Attack(AttackedBy, AttackedON, 1.0f, 1.0f, 0.1f);
}

void Level9::Attack(const Ref<Animator>& attacker, const Ref<Animator>& defender, float attackerCombo,
                    float defenderCombo, float damage) {
    attacker->SetBool("Attack", true);
    attacker->SetFloat("Combo", attackerCombo);
    defender->SetFloat("Combo", defenderCombo);
    // Kept in the member because CheckHealth needs it only two seconds later, when this call has
    // long returned.
    SubtractionFactor = damage;
    StartRoutine(HitSequence(attacker, defender));
}

// The animators are taken by value: the routine outlives the call that started it, and references
// to the caller's arguments could dangle after the first wait. The blow lands at 1.25 s and its
// reaction ends at 2 s, when the damage is counted.
Routine Level9::HitSequence(Ref<Animator> attacker, Ref<Animator> defender) {
    co_await WaitForSeconds(1.25);
    defender->SetBool("Hit", true);
    co_await WaitForSeconds(0.75);
    defender->SetBool("Hit", false);
    attacker->SetBool("Attack", false);
    CheckHealth();
}

// The result may fall below zero: 0.1 health less 0.15 damage gives -0.05. CheckHealth therefore
// tests for above 0 and not for equality with it.
float Level9::Damaged(float health) const {
    // Damage comes in steps of 0.05; rounding to thousandths keeps five kicks of 0.2 at exactly
    // 0, where float subtraction would leave a few millionths and one more turn.
    return std::round((health - SubtractionFactor) * 1000.0f) / 1000.0f;
}

void Level9::CheckHealth() {
    GamePlayManager& game = *GamePlayManager::Instance;
    KIckBoxingHudManager& hud = *KIckBoxingHudManager::instance;
    game.KickBoxingPause->SetActive(true);
    // The side that has just attacked decides who is hurt. If PreviousState is neither turn, no
    // health changes and no turn is passed.
    if (hud.PreviousState == Turn::OpponentTurn) {
        P_Health = Damaged(P_Health);
        hud.PlayerHealth->SetFillAmount(P_Health);
        if (P_Health > 0) {
            // The player's turn waits for a tap, so the controls are shown and no attack is
            // scheduled.
            hud.CurrentState = Turn::PlayerTurn;
            hud.MoveSlider = true;
            hud.ShowControls(true);
        } else {
            GameConstants::LevelWin = false;
            game.KickBoxingHud->SetActive(false);
            Player->Play("Sorrow");
        }
    } else if (hud.PreviousState == Turn::PlayerTurn) {
        O_Health = Damaged(O_Health);
        hud.OpponentHealth->SetFillAmount(O_Health);
        if (O_Health > 0) {
            hud.CurrentState = Turn::OpponentTurn;
            hud.MoveSlider = true;
            hud.ShowControls(false);
            // The marker sweeps on unseen: where it is then makes the opponent's attack.
            hud.Invoke("HitButtonClicked", 2);
        } else {
            // No turn is passed and no attack is scheduled here, so the exchange of kicks stops
            // with this one.
            game.KickBoxingHud->SetActive(false);
            GameConstants::LevelWin = true;
            Player->Play("Celbrate");
            AudioManager::Instance->PlaySound(AudioManager::Instance->Dance);
        }
    }
}

KIKO_COMPONENT(Level9);

}  // namespace kiko
