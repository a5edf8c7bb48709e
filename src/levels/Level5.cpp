/*
 * Sets up the fish level and reacts to the food being thrown. Awake publishes the component
 * through Instance and resets the objective; the destination triggers and the dog then work on
 * that shared object. The hook installed at app start is the one step between feeding and hunting
 * that no destination trigger makes, and it needs a live Level5 when the food lands.
 */
#include "levels/Level5.h"

#include "game/GamePlayManager.h"
#include "levels/LevelSteps.h"
#include "platform/engine/AppStatics.h"

namespace kiko {
namespace {

// The triggers, the dog and the throw hook use these references without testing them, so each is
// listed by name. EatNow is a plain flag and has no entry.
void Check(const Level5& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"FishFood", static_cast<bool>(level.FishFood)},
                              {"FeedFish", static_cast<bool>(level.FeedFish)},
                              {"ReachHome", static_cast<bool>(level.ReachHome)},
                              {"Fishes", static_cast<bool>(level.Fishes)},
                              {"FisheHuntingPostion", static_cast<bool>(level.FisheHuntingPostion)},
                              {"ThrowFishFood", static_cast<bool>(level.ThrowFishFood)},
                              {"FishToEat", static_cast<bool>(level.FishToEat)},
                              {"LevelEndCutscne", static_cast<bool>(level.LevelEndCutscne)},
                          });
}

}  // namespace

void Level5::Describe(TypeInfo<Level5>& t) {
    t.Field("FishFood", &Level5::FishFood);
    t.Field("FeedFish", &Level5::FeedFish);
    t.Field("ReachHome", &Level5::ReachHome);
    t.Field("Fishes", &Level5::Fishes);
    t.Field("FisheHuntingPostion", &Level5::FisheHuntingPostion);
    t.Field("ThrowFishFood", &Level5::ThrowFishFood);
    t.Field("FishToEat", &Level5::FishToEat);
    t.Field("EatNow", &Level5::EatNow);
    t.Field("LevelEndCutscne", &Level5::LevelEndCutscne);
    t.Validate(&Check);
}

void Level5::Awake() {
    Instance = this;
    // CurrentState is not a described field, so its start value is set here.
    CurrentState = States::FindFood;
    levels::ShowObjective("GET THE FISH FOOD.");
}

KIKO_COMPONENT(Level5);

// The fish food's throw: the heroine throws, and when the food lands the fish come to be caught.
KIKO_AT_APP_START([] {
    // Called with false at the throw, which only turns the throwing animation on, and with true at
    // the landing, which turns it off and moves the level on.
    GamePlayManager::fishFoodThrown = [](bool landed) {
        levels::PlayerAnimator().SetBool("FeedFish", !landed);
        if (!landed) return;
        Level5& level = *Level5::Instance;
        level.CurrentState = Level5::States::HuntFishes;
        level.FisheHuntingPostion->SetActive(true);
        levels::SetActive({level.ThrowFishFood, level.Fishes}, true);
        // The triggers act on the level's state, not on their own identity: a lake spot left
        // active in HuntFishes could start the catch from there.
        level.FeedFish->SetActive(false);
        levels::ShowObjective("CATCH THE FISH NOW.");
    };
});

}  // namespace kiko
