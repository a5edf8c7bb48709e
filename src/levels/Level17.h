#pragma once
// The bridge-date level: the heroine dresses up (for a rewarded ad) or goes as she is, then walks
// to the bridge (one goal, Level17CollissionManager). The dress-up panel's buttons call Option1
// (as she is: play starts at once) and Option2 (the ad); the reward router calls
// DressedUpCallBack when the ad was watched, and play starts after the dressing scene.

#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>

namespace kiko {

class Level17 : public Behaviour {
public:
    enum class States : std::int32_t { GoToTheBridge = 0 };
    friend constexpr auto EnumNames(States) {
        using E = States;
        return std::to_array<EnumEntry<E>>({{E::GoToTheBridge, "GoToTheBridge"}});
    }

    /// The objective.
    States CurretState = States::GoToTheBridge;
    /// The bridge destination, inactive until play starts.
    Ref<GameObject> DestinationPoint;
    /// The dress-up choice panel.
    Ref<GameObject> DressUp;
    /// The scene of the heroine dressing up.
    Ref<GameObject> DressedUpCutScene;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// A dress-up rewarded ad is pending; outlives the level.
        bool DressedUp = false;
        /// The heroine wears the outfit in this level; reset on creation.
        bool DressUpPlayer = false;
    };
    static ProcessState processState;
    static inline bool& DressedUp = processState.DressedUp;
    static inline bool& DressUpPlayer = processState.DressUpPlayer;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level17> Instance;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutscene;

    static void Describe(TypeInfo<Level17>& t);
    /// On creation: registers, the outfit off, and shows the objective.
    void Awake() override;

    /// Goes as she is: the panel closes and play starts.
    void Option1();
    /// Dresses up: asks for a rewarded ad (the panel stays until it is watched).
    void Option2();
    /// The dress-up ad was watched: the special outfit is unlocked and worn, the dressing scene
    /// plays and play starts when it ends.
    void DressedUpCallBack();
    /// The HUD shows, the heroine spawns and the bridge destination appears.
    void StartGamePlay();
};

}  // namespace kiko
