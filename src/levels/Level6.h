#pragma once
// The treasure level: find the spot where the treasure is buried and dig it out.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level6 : public Behaviour {
public:
    enum class States : std::int32_t { FindTheTressure = 0, DigTressure = 1, ReachHome = 2 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>(
            {{E::FindTheTressure, "FindTheTressure"}, {E::DigTressure, "DigTressure"}, {E::ReachHome, "ReachHome"}});
    }

    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level6> Instance;
    /// The dig spot.
    Ref<GameObject> TressurePosition;
    /// The closing cutscene.
    Ref<GameObject> Level6EndCutscne;
    /// The objective.
    States CurrentState = States::FindTheTressure;

    static void Describe(TypeInfo<Level6>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
    /// The treasure is out: the closing cutscene at once.
    void LevelComepleted();
};

}  // namespace kiko
