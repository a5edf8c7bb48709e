#pragma once
// The bridge run: the heroine runs along the bridge past moving hurdles, with two lives, to the
// finish line where her dog waits.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/physics/Collider.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kiko {

class Level7 : public Behaviour {
public:
    enum class states : std::int32_t { CrossBridge = 0, MeetPet = 1 };
    friend constexpr auto EnumNames(states) {
        using E = states;
        return std::to_array<EnumEntry<E>>({{E::CrossBridge, "CrossBridge"}, {E::MeetPet, "MeetPet"}});
    }

    /// The hurdles' motion; disabled while the hurdles are paused.
    std::vector<Ref<Animator>> Hurldes;
    /// The hurdles' hit volumes; disabled while the hurdles are paused.
    std::vector<Ref<BoxCollider>> HurdlesColliders;
    /// Set at the finish: the dog runs to the heroine.
    bool GotoPlayer = false;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level7> Instance;
    /// The closing cutscene.
    Ref<GameObject> Level7End;
    /// The dog, hidden when the cutscene starts.
    Ref<GameObject> DOGO;
    /// Seconds the hurdles stay paused after a hit.
    float t = 2;
    /// The heroine's fixed heading (yaw, degrees).
    float angle = 1;
    /// Lives left.
    int lives = 2;
    /// The save-me menu was offered for the current loss of every life.
    bool Saveme = false;
    /// The objective.
    states CurrentState = states::CrossBridge;

    static void Describe(TypeInfo<Level7>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
};

}  // namespace kiko
