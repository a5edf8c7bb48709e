/*
 * Prepares the field level and holds the objects its steps switch on and off. Awake publishes the
 * component and sets the first state; from then on Level12CollissionManager advances the state and
 * runs its delayed routines on this component.
 */
#include "levels/Level12.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

// The trigger uses these references without testing them, so a new reference needs an entry both
// here and in Describe.
void Check(const Level12& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"SeedsCollectionPoint", static_cast<bool>(level.SeedsCollectionPoint)},
                              {"FieldDestination", static_cast<bool>(level.FieldDestination)},
                              {"CleanFieldDestionation", static_cast<bool>(level.CleanFieldDestionation)},
                              {"PloughSeeds", static_cast<bool>(level.PloughSeeds)},
                              {"Pumpkins", static_cast<bool>(level.Pumpkins)},
                              {"DirtyField", static_cast<bool>(level.DirtyField)},
                              {"CleanField", static_cast<bool>(level.CleanField)},
                              {"PloughField", static_cast<bool>(level.PloughField)},
                              {"AnimeBoy", static_cast<bool>(level.AnimeBoy)},
                          });
}

}  // namespace

void Level12::Describe(TypeInfo<Level12>& t) {
    t.Field("SeedsCollectionPoint", &Level12::SeedsCollectionPoint);
    t.Field("FieldDestination", &Level12::FieldDestination);
    t.Field("CleanFieldDestionation", &Level12::CleanFieldDestionation);
    t.Field("PloughSeeds", &Level12::PloughSeeds);
    t.Field("Pumpkins", &Level12::Pumpkins);
    t.Field("DirtyField", &Level12::DirtyField);
    t.Field("CleanField", &Level12::CleanField);
    t.Field("PloughField", &Level12::PloughField);
    t.Field("AnimeBoy", &Level12::AnimeBoy);
    t.Validate(&Check);
}

void Level12::Awake() {
    for (GameObject* door : GameObject::FindGameObjectsWithTag("DOOR")) door->SetActive(false);
    Instance = this;
    levels::ShowObjective("GATHER SEEDS");
    CurrentState = State::GatherSeeds;
    // SeedsCollectionPoint is left out because it is the first destination; TurnOnObjects brings
    // in the other three one at a time.
    levels::SetActive({FieldDestination, CleanFieldDestionation, PloughSeeds}, false);
    // Found by tag rather than through the Pumpkins field, and a scene without such an object is
    // accepted.
    if (GameObject* pumpkins = GameObject::FindWithTag("Pumpkins")) pumpkins->SetActive(false);
}

KIKO_COMPONENT(Level12);

}  // namespace kiko
