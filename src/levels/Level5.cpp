/*
 * Sets up the fish-feeding level: Check requires the scene objects when the template is read, and
 * Awake publishes the component through Instance, starts at the FindFood state and shows the
 * matching objective. No later step of the level is driven from here.
 */
#include "levels/Level5.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

// EatNow is described as a field below but not required here, so a template that leaves it out
// still passes this check.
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
    // State and message are set together, so the objective on screen matches the state the level
    // starts in.
    CurrentState = States::FindFood;
    levels::ShowObjective("GET THE FISH FOOD.");
}

KIKO_COMPONENT(Level5);

}  // namespace kiko
