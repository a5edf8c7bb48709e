#pragma once
// The locked-door level: the heroine finds the home's door locked, digs out the key at a marked
// spot and comes back to open the door.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level3 : public Behaviour {
public:
    enum class Level3States : std::int32_t { FindHome = 0, FindKey = 1, DigItOut = 2, ReachHome = 3 };
    friend constexpr auto EnumNames(Level3States) {
        using E = Level3States;
        return std::to_array<EnumEntry<E>>({{E::FindHome, "FindHome"},
                                            {E::FindKey, "FindKey"},
                                            {E::DigItOut, "DigItOut"},
                                            {E::ReachHome, "ReachHome"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level3> Instance;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutScene;
    /// The objective.
    Level3States CurrentState = Level3States::FindHome;
    /// Where and how the heroine stands at the door.
    Ref<Transform> DoorOpneninPosiiton;
    /// The key's dig spot, inactive until the door was found locked.
    Ref<GameObject> Key;
    /// The door destination of the second visit, inactive until the key is out.
    Ref<GameObject> Door;

    static void Describe(TypeInfo<Level3>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
