#pragma once
// A character that patrols a list of waypoints on its navigation agent until the heroine comes
// near: in the lost-pet level the pet, found within 2 m and then following her home; in the
// robber level the robber, caught within 3 m, which ends the level. It pauses at every
// odd-numbered waypoint but the last until `EnableAgent` (an animation event of its rest) sends
// it on.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/nav/NavMeshAgent.h"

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
    /// The character's own state machine ("Walk", "Idle", "Defeat"), taken on creation.
    Ref<Animator> Anim;
    /// The waypoint being walked to.
    int currentDestination = 0;
    /// The character's own navigation agent, taken on creation.
    Ref<NavMeshAgent> agent;
    /// The indicator over the character, hidden when the pet is found.
    Ref<GameObject> Marker;
    /// Patrolling, or found by the heroine.
    States Currentstate = States::Wondering;

    static void Describe(TypeInfo<DogAI>& t);

    /// Takes its agent and state machine and sends it to the current waypoint.
    void Awake() override;
    void Update() override;
    /// Ends a pause: the agent on again and walking to the current waypoint.
    void EnableAgent();

private:
    void Patrol();
    /// The heroine came within 3 m of the pet: it walks to her and, within 2 m, is found.
    void Approach(const GameObject& heroine);
    /// The heroine came within 3 m of the robber: he is caught and the level ends.
    void Caught(GameObject& heroine);
    void Follow(const GameObject& heroine);
    [[nodiscard]] Vector3 Waypoint() const;
};

}  // namespace kiko
