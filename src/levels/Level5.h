#pragma once
// The fish level: fetch the fish food, throw it into the lake, catch a fish and take it home to
// the dog.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level5 : public Behaviour {
public:
    enum class States : std::int32_t { FindFood = 0, FeedFishes = 1, HuntFishes = 2, ReachHome = 3, FeedThePet = 4 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>({{E::FindFood, "FindFood"},
                                            {E::FeedFishes, "FeedFishes"},
                                            {E::HuntFishes, "HuntFishes"},
                                            {E::ReachHome, "ReachHome"},
                                            {E::FeedThePet, "FeedThePet"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level5> Instance;
    /// The fish-food pickup destination.
    Ref<GameObject> FishFood;
    /// The lake destination; its rotation is the throwing direction.
    Ref<GameObject> FeedFish;
    /// The home destination, inactive until a fish is caught.
    Ref<GameObject> ReachHome;
    /// The fish in the lake, shown once food is thrown.
    Ref<GameObject> Fishes;
    /// The fish-catching destination.
    Ref<GameObject> FisheHuntingPostion;
    /// The food floating on the water.
    Ref<GameObject> ThrowFishFood;
    /// The fish placed for the dog to eat.
    Ref<GameObject> FishToEat;
    /// The dog may go and eat `FishToEat`.
    bool EatNow = false;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutscne;
    /// The objective.
    States CurrentState = States::FindFood;

    static void Describe(TypeInfo<Level5>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
