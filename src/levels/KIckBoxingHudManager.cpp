/*
 * Sweeps a marker along a slider and turns its position at the press into an attack by whoever has
 * the turn. Awake resets the HUD, Update moves the marker, and HitButtonClicked freezes it, picks
 * a Level9 method through AttackAt and calls it with the two fighters. After that the marker
 * stands still and presses are ignored until MoveSlider and CurrentState are set again.
 */
#include "levels/KIckBoxingHudManager.h"

#include "game/GamePlayManager.h"
#include "levels/Level9.h"
#include "levels/LevelSteps.h"
#include "platform/engine/AppStatics.h"

namespace kiko {
namespace {

// Awake and HitButtonClicked dereference these without a test, so an unset one has to be caught at
// load.
void Check(const KIckBoxingHudManager& hud, ReadContext& c) {
    levels::RequireAll(c, {
                              {"TimeSlider", static_cast<bool>(hud.TimeSlider)},
                              {"PlayerHealth", static_cast<bool>(hud.PlayerHealth)},
                              {"OpponentHealth", static_cast<bool>(hud.OpponentHealth)},
                              {"KickButton", static_cast<bool>(hud.KickButton)},
                              {"Tutorial_Hand", static_cast<bool>(hud.Tutorial_Hand)},
                          });
}

// The marker's sweep turns at these values, inside the bar's range.
constexpr float kTop = 3.95f;
constexpr float kBottom = 1.05f;
constexpr float kMaxFactor = 4.0f;

// The attack a marker at `v` starts, tested in this order.
using Attack = void (Level9::*)(const Ref<Animator>&, const Ref<Animator>&);
Attack AttackAt(float v) {
    if (v >= 2.33f && v <= 2.67f) return &Level9::PerfactHit;
    if ((v >= 2.0f && v < 2.33f) || (v > 2.67f && v < 3.0f)) return &Level9::ModrateHit;
    if (v >= 3.0f && v < 3.33f) return &Level9::HitLow;
    if (v <= 1.66f) return &Level9::MisHit;
    if (v > 1.66f && v < 2.0f) return &Level9::HitLow;
    return &Level9::MisHit;
}

}  // namespace

void KIckBoxingHudManager::Describe(TypeInfo<KIckBoxingHudManager>& t) {
    t.Field("TimeSlider", &KIckBoxingHudManager::TimeSlider);
    t.Field("PlayerHealth", &KIckBoxingHudManager::PlayerHealth);
    t.Field("OpponentHealth", &KIckBoxingHudManager::OpponentHealth);
    t.Field("KickButton", &KIckBoxingHudManager::KickButton);
    t.Field("Tutorial_Hand", &KIckBoxingHudManager::Tutorial_Hand);
    t.Field("PlayerNameText", &KIckBoxingHudManager::PlayerNameText);
    t.Field("OpponentNameText", &KIckBoxingHudManager::OpponentNameText);
    t.Field("MoveSlider", &KIckBoxingHudManager::MoveSlider);
    t.Field("increase", &KIckBoxingHudManager::increase);
    t.Field("Factor", &KIckBoxingHudManager::Factor);
    t.Method("HitButtonClicked", &KIckBoxingHudManager::HitButtonClicked);
    t.Validate(&Check);
}

void KIckBoxingHudManager::Awake() {
    instance = this;
    CurrentState = State::PlayerTurn;
    // Set here whatever value the registered field was given, as is Factor below; increase keeps
    // its own, so it decides the first direction.
    MoveSlider = true;
    Factor = 1;
    ShowControls(true);
    PlayerHealth->SetFillAmount(1);
    OpponentHealth->SetFillAmount(1);
}

void KIckBoxingHudManager::Update() {
    if (!MoveSlider) return;
    float v = TimeSlider->value();
    // Factor is the speed in slider units per second of game time: at 1, the 2.9 units between the
    // turning points take about 2.9 s, at 4 about 0.7 s.
    const float step = Time::deltaTime() * Factor;
    if (increase && v <= 4.0f) {
        v += step;
        // The marker may pass the turning point by part of a step: from 3.94 a step of 0.04 gives
        // 3.98, and the next frame moves it down.
        if (v >= kTop) increase = false;
    } else if (!increase && v >= 0) {
        v -= step;
        if (v <= kBottom) increase = true;
    }
    TimeSlider->SetValueWithoutNotify(v);
}

void KIckBoxingHudManager::HitButtonClicked() {
    // The button is hidden outside the heroine's turn; a kick from anywhere else (a driver's
    // call) during an attack would leave the fight waiting on a turn that never comes.
    if (CurrentState == State::AttackInProgres) return;
    GamePlayManager::Instance->KickBoxingPause->SetActive(false);
    MoveSlider = false;
    Tutorial_Hand->SetActive(false);
    ShowControls(false);

    Level9& fight = *Level9::Instance;
    const Attack attack = AttackAt(TimeSlider->value());
    // The fighters swap places as arguments when it is not the heroine's turn.
    if (CurrentState == State::PlayerTurn)
        (fight.*attack)(fight.Player, fight.Opponenet);
    else
        (fight.*attack)(fight.Opponenet, fight.Player);

    // Each press speeds up the sweep; from 1, six presses reach the limit of 4.
    if (Factor < kMaxFactor) Factor += 0.5f;
    // Keeps whose turn it was, which CurrentState loses on the next line. Both are written after
    // the attack call, so a CurrentState set during that call would be replaced.
    PreviousState = CurrentState;
    CurrentState = State::AttackInProgres;
}

// Only the slider and the button are switched; the health bars and names stay as they are.
void KIckBoxingHudManager::ShowControls(bool shown) {
    TimeSlider->gameObject().SetActive(shown);
    KickButton->SetActive(shown);
}

KIKO_COMPONENT(KIckBoxingHudManager);

// A fight starts: its fighters' names on the fight HUD.
KIKO_AT_APP_START([] {
    GamePlayManager::showFighters = [](GameObject& hudObject, const LevelRecord& record) {
        auto* hud = hudObject.GetComponent<KIckBoxingHudManager>();
        if (!hud) throw MissingReference("KickBoxingHud has no KIckBoxingHudManager");
        hud->PlayerNameText->text = record.fighters.player;
        hud->OpponentNameText->text = record.fighters.opponent;
    };
});

}  // namespace kiko
