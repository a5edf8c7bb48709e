/*
 * Drives the timed-hit panel shared by the apple-tree, key and treasure stages. Update swings a
 * marker along HitTime, HitNow judges where it stood and adds to HitsRequired, and Restore brings
 * the controls back or, once the bar is full, starts the stage's ending. The tree goes through
 * DropApples, ShowNewDestination and CarryApple; the key and the treasure go through PickKey and
 * TakeKey. Hit freezes the marker between a press and its Restore, and the stored level index
 * selects the stage's branch.
 */
#include "levels/Level2HudController.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "game/PlayerManager.h"
#include "levels/Level2.h"
#include "levels/Level3.h"
#include "levels/Level6.h"
#include "levels/LevelSteps.h"
#include "motion/MapMarker.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

// The stored level indices of the three stages the panel serves.
constexpr int kAppleTree = 1;
// The indices do not follow the class numbers evenly: 2 goes with Level3, 6 with Level6.
constexpr int kKey = 2;
constexpr int kTreasure = 6;

constexpr float kMarkerSpeed = 0.5f;  // bar lengths per second of game time

void Check(const Level2HudController& panel, ReadContext& c) {
    levels::RequireAll(c, {
                              {"HitTime", static_cast<bool>(panel.HitTime)},
                              {"HitsRequired", static_cast<bool>(panel.HitsRequired)},
                              {"HitButton", static_cast<bool>(panel.HitButton)},
                          });
}

void PlaySound(Clip AudioManager::*clip) { AudioManager::Instance->PlaySound((*AudioManager::Instance).*clip); }

}  // namespace

void Level2HudController::Describe(TypeInfo<Level2HudController>& t) {
    t.Field("HitTime", &Level2HudController::HitTime);
    t.Field("HitsRequired", &Level2HudController::HitsRequired);
    t.Field("HitButton", &Level2HudController::HitButton);
    t.Field("increase", &Level2HudController::increase);
    t.Field("Hit", &Level2HudController::Hit);
    t.Method("HitNow", &Level2HudController::HitNow);
    t.Method("PickKey", &Level2HudController::PickKey);
    t.Method("ShowNewDestination", &Level2HudController::ShowNewDestination);
    t.Validate(&Check);
}

// Routines call this after a wait rather than before it, as the heroine may have changed
// meanwhile. A player without an Animator throws here instead of failing later at a parameter
// call.
Animator& Level2HudController::Heroine() {
    auto* animator = levels::RequirePlayer().GetComponent<Animator>();
    if (!animator) throw MissingReference("the heroine has no Animator");
    return *animator;
}

bool Level2HudController::AtStage() {
    // This state is static and can be read with no level loaded; the two below live on an
    // instance, so that is tested first.
    if (Level2::CurrentState == Level2::Level2State::PluckFruit) return true;
    const int level = GameConstants::GetLevel();
    if (level == kKey) return Level3::Instance && Level3::Instance->CurrentState == Level3::Level3States::FindKey;
    if (level == kTreasure) return Level6::Instance && Level6::Instance->CurrentState == Level6::States::DigTressure;
    return false;
}

void Level2HudController::Start() {
    increase = true;
    HitsRequired->SetFillAmount(0);
    // CarryApple turns this back on once the apple is in her hand.
    if (GameConstants::GetLevel() == kAppleTree) Level2::Instance->HomeDestination->SetActive(false);
    Heroine().SetFloat("MoveSet_ID", 1);
}

void Level2HudController::OnDisable() {
    // The panel also goes with the scene, after the heroine may have.
    if (GameObject* heroine = levels::CurrentPlayer())
        if (auto* animator = heroine->GetComponent<Animator>()) animator->SetFloat("MoveSet_ID", 0);
}

void Level2HudController::Update() {
    if (Hit || !AtStage()) return;
    float v = HitTime->value();
    const float step = kMarkerSpeed * Time::deltaTime();
    if (increase && v <= 1) {
        v += step;
        // The marker turns at 0.95 and 0.05, so a sweep of 0.9 at 0.5 per second takes about 1.8
        // s. The test follows the step, so v may pass the turning point by up to one step.
        if (v >= 0.95f) increase = false;
    } else if (!increase && v >= 0) {
        v -= step;
        if (v <= 0.05f) increase = true;
    }
    HitTime->SetValue(v);
}

void Level2HudController::ShowControls(bool shown) {
    HitButton->SetActive(shown);
    HitTime->gameObject().SetActive(shown);
}

// Judges one press: the marker's value decides between good and poor, the level decides the bar
// gain and the animation, and the wait chosen here is handed to Restore, which clears Hit and the
// animation flag again.
void Level2HudController::HitNow() {
    Animator& heroine = Heroine();
    heroine.applyRootMotion = false;
    Hit = true;
    const float v = HitTime->value();
    // The marker exactly on a zone's edge counts for nothing.
    const bool good = v > 0.4f && v < 0.6f;
    const bool poor = v < 0.4f || v > 0.6f;
    const int level = GameConstants::GetLevel();
    // Stays 0 for a press on an edge or in another level, so Restore returns the controls without
    // a real pause.
    double wait = 0;
    if (good || poor) {
        const auto progress = [&](float amount) {
            HitsRequired->SetFillAmount(HitsRequired->fillAmount() + amount);
        };
        if (level == kAppleTree) {
            // Two good hits fill the bar (0.5 + 0.5); poor hits alone need four, as three give
            // 0.9.
            progress(good ? 0.5f : 0.3f);
            heroine.SetFloat("PerfactHit", good ? 1.0f : 2.0f);
            PlaySound(&AudioManager::HitTree);
            heroine.SetBool("Hit", true);
            wait = good ? 2.75 : 1;
        } else if (level == kKey || level == kTreasure) {
            // The treasure takes longer: three good hits give 0.9, so a fourth is needed, against
            // two for the key.
            if (level == kKey) progress(good ? 0.5f : 0.3f);
            else progress(good ? 0.3f : 0.1f);
            PlaySound(&AudioManager::HitTree);
            heroine.SetBool("Dig", true);
            StartRoutine(DigDust());
            wait = 1;
        }
    }
    ShowControls(false);
    StartRoutine(Restore(wait));
}

Routine Level2HudController::DigDust() {
    // Half of the 1 s that Restore waits after a dig, so the dust rises while the controls are
    // still hidden.
    co_await WaitForSeconds(0.5);
    for (const Ref<ParticleSystem>& dust : PlayerManager::Instance->DigVfx)
        if (dust) dust->Play();
}

Routine Level2HudController::Restore(double wait) {
    co_await WaitForSeconds(wait);
    const int level = GameConstants::GetLevel();
    Animator& heroine = Heroine();
    if (level == kAppleTree) {
        // Root motion stays off at the tree; ShowNewDestination switches it back on after the
        // apples fall.
        heroine.SetBool("Hit", false);
    } else if (level == kKey || level == kTreasure) {
        heroine.applyRootMotion = true;
        heroine.SetBool("Dig", false);
    }
    ShowControls(true);
    Hit = false;
    // A bar short of full ends here with the controls back for another hit; a full one hides them
    // again before the ending starts.
    if (HitsRequired->fillAmount() < 1) co_return;
    ShowControls(false);
    if (level == kKey || level == kTreasure) PickKey();
    else if (level == kAppleTree) StartRoutine(DropApples());
}

Routine Level2HudController::DropApples() {
    GamePlayManager& game = *GamePlayManager::Instance;
    // The scene's one camera brain stays on: without it no camera would show the world.
    game.TPSCam4->SetActive(false);
    game.TPSCam2->SetActive(true);
    Level2::CurrentState = Level2::Level2State::PickFruits;
    PlayerManager& props = *PlayerManager::Instance;
    props.Level2Apple->SetActive(true);
    props.Level2Bat->SetActive(false);
    // A copy, so the loop does not depend on the level's own list across its waits.
    const std::vector<Ref<Rigidbody>> apples = Level2::Instance->ApplesOnTree;
    for (const Ref<Rigidbody>& apple : apples) {
        if (apple) {
            apple->SetUseGravity(true);
            apple->SetConstraints(RigidbodyConstraints::None);
        }
        // Missing apples use up their 0.2 s as well: five entries take 1 s, and ShowNewDestination
        // follows 1 s later.
        co_await WaitForSeconds(0.2);
    }
    Invoke("ShowNewDestination", 1);
}

void Level2HudController::ShowNewDestination() {
    levels::ShowObjective("LETS GO BACK TO THE SHELTER");
    Level2::CurrentState = Level2::Level2State::ReachHome;
    PlaySound(&AudioManager::CollecionSound);
    Animator& heroine = Heroine();
    heroine.SetBool("Pick", true);
    heroine.applyRootMotion = true;
    StartRoutine(CarryApple());
}

Routine Level2HudController::CarryApple() {
    co_await WaitForSeconds(1.5);
    Animator& heroine = Heroine();
    heroine.SetBool("Pick", false);
    heroine.SetBool("Joy", true);
    PlayerManager& props = *PlayerManager::Instance;
    props.Level2Apple->SetActive(false);
    props.Level2AppleInHand->SetActive(true);
    co_await WaitForSeconds(1.5);
    const Ref<GameObject> home = Level2::Instance->HomeDestination;
    // The destination was fetched before the panel goes off, and no wait follows, so the last
    // lines run in the same step.
    gameObject().SetActive(false);
    home->SetActive(true);
    // The controls come back with the walk to the shelter.
    GamePlayManager::Instance->Hud->SetActive(true);
}

void Level2HudController::PickKey() {
    PlaySound(&AudioManager::CollecionSound);
    Heroine().SetBool("Pick", true);
    const int level = GameConstants::GetLevel();
    PlayerManager& props = *PlayerManager::Instance;
    if (level == kKey) {
        // Leaving FindKey also makes AtStage false, which stops the marker.
        Level3::Instance->CurrentState = Level3::Level3States::ReachHome;
        props.key->SetActive(true);
    } else if (level == kTreasure) {
        Level6::Instance->LevelComepleted();
    }
    props.Level3Sickle->SetActive(false);
    StartRoutine(TakeKey(level));
}

// The level is passed in from PickKey, so the branch below matches the stage of the pick-up even
// if the stored index changes during the wait.
Routine Level2HudController::TakeKey(int level) {
    co_await WaitForSeconds(2);
    PlayerManager& props = *PlayerManager::Instance;
    props.key->SetActive(false);
    props.keyInHand->SetActive(true);
    Animator& heroine = Heroine();
    heroine.SetBool("Joy", true);
    heroine.SetBool("Pick", false);
    if (level == kKey) {
        Level3& door = *Level3::Instance;
        if (auto* marker = door.Key->GetComponent<MapMarker>()) {
            marker->markerSize = 0;
            marker->isActive = false;
        }
        door.Door->SetActive(true);
        levels::AdBreak();
        levels::ShowObjective("LETS GO OPEN THE DOOR NOW.");
        // The controls come back with the walk to the door.
        GamePlayManager::Instance->Hud->SetActive(true);
    } else if (level == kTreasure) {
        co_await WaitForSeconds(1);
        props.TressureBox->SetActive(false);
    }
    // Comes after the treasure branch's extra second, so the panel goes about 3 s after the
    // pick-up there and about 2 s after it for the key.
    gameObject().SetActive(false);
}

KIKO_COMPONENT(Level2HudController);

}  // namespace kiko
