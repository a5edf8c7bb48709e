#pragma once
// The fire level: reach home, then light the fire, skewer the food and cook it in the staged
// minigame.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class level14 : public Behaviour {
public:
    enum class States : std::int32_t { LitFire = 0, CookFood = 1, PutFoodOnStick = 2, UnplugPhone = 3 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>({{E::LitFire, "LitFire"},
                                            {E::CookFood, "CookFood"},
                                            {E::PutFoodOnStick, "PutFoodOnStick"},
                                            {E::UnplugPhone, "UnplugPhone"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<level14> Instance;
    /// The objective.
    States CurrentState = States::LitFire;
    /// The staged fire minigame.
    Ref<GameObject> LitFireController;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutScene;

    static void Describe(TypeInfo<level14>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
