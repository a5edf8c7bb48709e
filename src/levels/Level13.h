#pragma once
// The bird-hunt level: pick up stones, go to the hunting point and hit a bird with the stone
// throw. It shows no objective of its own until the stones are picked.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level13 : public Behaviour {
public:
    enum class States : std::int32_t { PickStones = 0, HuntBirds = 1, Starthunting = 2 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>(
            {{E::PickStones, "PickStones"}, {E::HuntBirds, "HuntBirds"}, {E::Starthunting, "Starthunting"}});
    }

    /// The stones destination.
    Ref<GameObject> StonePoint;
    /// The hunting point.
    Ref<GameObject> HuntingPoint;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutScene;
    /// The stone-throwing minigame.
    Ref<GameObject> throwController;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level13> Instance;
    /// The objective.
    States CurrentState = States::PickStones;

    static void Describe(TypeInfo<Level13>& t);
    /// On creation: registers and starts at the stones (no objective is written).
    void Awake() override;
    /// A bird was hit: 4 s of game time later the closing cutscene plays and the throw minigame goes.
    /// Run by the throw control.
    Routine LevelComplete();
};

}  // namespace kiko
