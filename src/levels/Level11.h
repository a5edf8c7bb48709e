#pragma once
// The charger level: take the phone home and put it on the charger (one goal,
// Level11CollissionManager).

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level11 : public Behaviour {
public:
    enum class State : std::int32_t { TakePhoneHome = 0, PutPhoneOnChargeing = 1 };
    friend constexpr auto EnumNames(State) {
        using E = State;
        return std::to_array<EnumEntry<E>>(
            {{E::TakePhoneHome, "TakePhoneHome"}, {E::PutPhoneOnChargeing, "PutPhoneOnChargeing"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level11> Instance;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutScene;
    /// The objective.
    State CurrentState = State::TakePhoneHome;

    static void Describe(TypeInfo<Level11>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
