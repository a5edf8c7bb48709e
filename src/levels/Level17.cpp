/*
 * Runs the choice before the walk to the bridge: Awake announces the objective, then a panel
 * button either starts play directly or asks for a rewarded ad. A watched ad comes back through
 * the rewarded-feature entry at the bottom, which calls DressedUpCallBack; that path also ends in
 * StartGamePlay, after a timed scene. DressedUp marks the pending request, while DressUpPlayer
 * records the result for the outfit code.
 */
#include "levels/Level17.h"

#include "ads/AdController.h"
#include "game/CharactercutsomizationManager.h"
#include "game/GamePlayManager.h"
#include "game/PluginCallBackTest.h"
#include "levels/LevelSteps.h"

namespace kiko {
namespace {

constexpr int kDateOutfit = 10;          // the character unlocked and worn by the dress-up
constexpr double kDressingSeconds = 15.75;  // the dressing scene, before play starts

void Check(const Level17& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"DestinationPoint", static_cast<bool>(level.DestinationPoint)},
                              {"DressUp", static_cast<bool>(level.DressUp)},
                              {"DressedUpCutScene", static_cast<bool>(level.DressedUpCutScene)},
                              {"LevelEndCutscene", static_cast<bool>(level.LevelEndCutscene)},
                          });
}

}  // namespace

void Level17::Describe(TypeInfo<Level17>& t) {
    t.Field("DestinationPoint", &Level17::DestinationPoint);
    t.Field("DressUp", &Level17::DressUp);
    t.Field("DressedUpCutScene", &Level17::DressedUpCutScene);
    t.Field("LevelEndCutscene", &Level17::LevelEndCutscene);
    t.Method("Option1", &Level17::Option1);
    t.Method("Option2", &Level17::Option2);
    t.Method("DressedUpCallBack", &Level17::DressedUpCallBack);
    t.Method("StartGamePlay", &Level17::StartGamePlay);
    t.Validate(&Check);
}

void Level17::Awake() {
    Instance = this;
    CurretState = States::GoToTheBridge;
    DressUpPlayer = false;
    levels::ShowObjective("REACH THE BRIDGE.");
}

void Level17::Option1() {
    DressUpPlayer = false;
    DressUp->SetActive(false);
    StartGamePlay();
}

void Level17::Option2() {
    // Raised before ChangeState, because the rewarded-feature entry below recognises this ad by
    // the flag.
    DressedUp = true;
    AdConstants::currentState = AdConstants::States::OnRewarded;
    AdController::instance->ChangeState();
}

void Level17::DressedUpCallBack() {
    CharactercutsomizationManager::UnlockPlayer(kDateOutfit);
    CharactercutsomizationManager::SetSelectedPlayer(kDateOutfit);
    // Set before StartGamePlay brings the heroine in: the outfit code reads this flag when she is
    // enabled and leaves her jacket on if it is false.
    DressUpPlayer = true;
    DressUp->SetActive(false);
    DressedUpCutScene->SetActive(true);
    // The string has to match the name registered in Describe.
    Invoke("StartGamePlay", kDressingSeconds);
}

void Level17::StartGamePlay() {
    GamePlayManager& game = *GamePlayManager::Instance;
    game.Hud->SetActive(true);
    game.StartGamePlay();
    DestinationPoint->SetActive(true);
}

KIKO_COMPONENT(Level17);

// Unwatched, the dress-up panel stays up: the player can choose again.
KIKO_REWARDED_FEATURE(DressUp, {[] { return Level17::DressedUp; },
                                [] {
                                    // A level destroyed during the ad reads as null here, and then
                                    // no outfit is unlocked.
                                    if (Level17* date = Level17::Instance.Get()) {
                                        // Cleared before the callback, so one reward is used once.
                                        Level17::DressedUp = false;
                                        date->DressedUpCallBack();
                                    }
                                },
                                [] { Level17::DressedUp = false; }});

}  // namespace kiko
