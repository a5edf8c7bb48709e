#pragma once
// The field level: gather seeds, go to the field, clean it and plough the seeds, with scenes that
// play between the steps. On creation the doors open (every object tagged "DOOR" goes) and only
// the seeds are a destination.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level12 : public Behaviour {
public:
    enum class State : std::int32_t { GatherSeeds = 0, GoToField = 1, CleanField = 2, PloughSeed = 3 };
    friend constexpr auto EnumNames(State) {
        using E = State;
        return std::to_array<EnumEntry<E>>({{E::GatherSeeds, "GatherSeeds"},
                                            {E::GoToField, "GoToField"},
                                            {E::CleanField, "CleanField"},
                                            {E::PloughSeed, "PloughSeed"}});
    }

    /// The objective.
    State CurrentState = State::GatherSeeds;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level12> Instance;
    /// The seeds destination.
    Ref<GameObject> SeedsCollectionPoint;
    /// The field destination.
    Ref<GameObject> FieldDestination;
    /// The clean-field destination.
    Ref<GameObject> CleanFieldDestionation;
    /// The plough destination.
    Ref<GameObject> PloughSeeds;
    /// The level's pumpkins.
    Ref<GameObject> Pumpkins;
    /// The scene of the dirty field.
    Ref<GameObject> DirtyField;
    /// The scene of the cleaning.
    Ref<GameObject> CleanField;
    /// The closing scene.
    Ref<GameObject> PloughField;
    /// A companion character.
    Ref<GameObject> AnimeBoy;

    static void Describe(TypeInfo<Level12>& t);
    /// On creation: opens the doors, registers, shows the first objective and hides the later destinations.
    void Awake() override;
};

}  // namespace kiko
