#pragma once
// The robber level: at home the robber appears, and the heroine chases him until she is within
// reach.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level8 : public Behaviour {
public:
    enum class States : std::int32_t { ReachHome = 0, FindRobber = 1 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>({{E::ReachHome, "ReachHome"}, {E::FindRobber, "FindRobber"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level8> Instance;
    /// The home destination.
    Ref<GameObject> reachHome;
    /// The robber, inactive until home is reached.
    Ref<GameObject> Robber;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutscene;
    /// The objective.
    States CurrentState = States::ReachHome;

    static void Describe(TypeInfo<Level8>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
