#pragma once
// The harvest level: go to the field (one goal, Level16CollissionManager). On creation the doors
// open.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level16 : public Behaviour {
public:
    enum class States : std::int32_t { GotoField = 0 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>({{E::GotoField, "GotoField"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level16> Instance;
    /// A companion character.
    Ref<GameObject> Boy;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutscene;
    /// The objective.
    States CurrentState = States::GotoField;

    static void Describe(TypeInfo<Level16>& t);
    /// On creation: opens the doors, registers and shows the objective.
    void Awake() override;
};

}  // namespace kiko
