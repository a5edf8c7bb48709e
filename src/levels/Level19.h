#pragma once
// The hut level: find a place to build the hut (one goal, Level19collissionManager).

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level19 : public Behaviour {
public:
    enum class State : std::int32_t { FindPalce = 0 };
    friend constexpr auto EnumNames(State) {
        using E = State;
        return std::to_array<EnumEntry<E>>({{E::FindPalce, "FindPalce"}});
    }

    /// The objective.
    State currentState = State::FindPalce;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutScene;
    /// A companion character.
    Ref<GameObject> AnimeBoy;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level19> Instance;

    static void Describe(TypeInfo<Level19>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
