#pragma once
// The phone level: find the phone (one goal, Level10CollisionManager).

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level10 : public Behaviour {
public:
    enum class State : std::int32_t { FindThePhone = 0, PhoneFound = 1 };
    friend constexpr auto EnumNames(State) {
        using E = State;
        return std::to_array<EnumEntry<E>>({{E::FindThePhone, "FindThePhone"}, {E::PhoneFound, "PhoneFound"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level10> instance;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutScene;
    /// The objective.
    State CurrentState = State::FindThePhone;

    static void Describe(TypeInfo<Level10>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
