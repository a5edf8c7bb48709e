#pragma once
// A character that patrols a list of waypoints until the heroine comes near: the lost pet, which
// is then found and follows her, or the robber, who is caught. It holds its waypoints, its marker
// and whether the heroine has found it.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kiko {

class DogAI : public Behaviour {
public:
    enum class States : std::int32_t { Wondering = 0, FoundBythePlayer = 1 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>({{E::Wondering, "Wondering"}, {E::FoundBythePlayer, "FoundBythePlayer"}});
    }

    /// The waypoints, visited in order and then from the first again.
    std::vector<Ref<Transform>> DestinationPoints;
    /// The waypoint being walked to.
    int currentDestination = 0;
    /// The indicator over the character, hidden when the pet is found.
    Ref<GameObject> Marker;
    /// Patrolling, or found by the heroine.
    States Currentstate = States::Wondering;

    static void Describe(TypeInfo<DogAI>& t);
};

}  // namespace kiko
