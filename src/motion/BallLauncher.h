#pragma once
// The stone of the throw minigame: picks the aim point for the throw's outcome (the bird on a hit,
// a random point of the chosen miss list otherwise), launches the stone on a ballistic arc that
// rises 4 m above it and comes down on that point under the physics world's gravity, and puts it
// back at its start after a miss.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/physics/Rigidbody.h"

#include <array>
#include <vector>

namespace kiko {

class BallLauncher : public Behaviour {
public:
    enum class targetState {
        TargetDump1 = 0,
        TargetDump2 = 1,
        TargetMiss0 = 2,
        TargetMiss1 = 3,
        TargetMiss2 = 4,
        TargetMiss3 = 5,
        TargetMiss4 = 6,
        TargetMiss5 = 7,
        TargetMiss6 = 8,
    };
    friend constexpr auto EnumNames(targetState) {
        using S = targetState;
        return std::to_array<EnumEntry<S>>({{S::TargetDump1, "TargetDump1"},
                                            {S::TargetDump2, "TargetDump2"},
                                            {S::TargetMiss0, "TargetMiss0"},
                                            {S::TargetMiss1, "TargetMiss1"},
                                            {S::TargetMiss2, "TargetMiss2"},
                                            {S::TargetMiss3, "TargetMiss3"},
                                            {S::TargetMiss4, "TargetMiss4"},
                                            {S::TargetMiss5, "TargetMiss5"},
                                            {S::TargetMiss6, "TargetMiss6"}});
    }

    /// The arc of a launch: the stone's starting velocity and its flight time to the aim point.
    struct LaunchData {
        Vector3 initialVelocity{0, 0, 0};
        float timeToTarget = 0;
    };

    /// The first launcher created.
    static inline Ref<BallLauncher> instance;
    /// The outcome of the last throw.
    static inline targetState TargetState = targetState::TargetDump1;

    /// The throw HUD, shown again after a miss.
    Ref<GameObject> Hud;
    /// The stone.
    Ref<Rigidbody> ball;
    /// Miss points, one list per miss state.
    std::vector<Ref<Transform>> targetMiss0;
    std::vector<Ref<Transform>> targetMiss1;
    std::vector<Ref<Transform>> targetMiss2;
    std::vector<Ref<Transform>> targetMiss3;
    std::vector<Ref<Transform>> targetMiss4;
    std::vector<Ref<Transform>> targetMiss5;
    std::vector<Ref<Transform>> targetMiss6;
    /// Hit targets; the first carries the bird's AI, which stops on a hit.
    Ref<Transform> DumpTarget1;
    Ref<Transform> DumpTarget2;
    /// Apex of the arc above the stone, metres (4 at every launch).
    float heightNew = 0;
    /// Vertical acceleration the arc is computed for, m/s² (the physics world's by default).
    float gravity = -9.81f;
    bool debugBoolPath = false;
    Vector3 displacementXZ{0, 0, 0};
    /// The current aim point.
    Ref<Transform> TargetLocked;
    /// Index of the last random pick.
    int rand = 0;
    /// The thrower's animator ("Throw").
    Ref<Animator> PlayerAnimator;
    /// Where the stone rests before a throw.
    Ref<Transform> StoneStartPoisiton;
    /// The bird (its distance is noted at each launch).
    Ref<Transform> TargetBird;
    float distance = 0;

    static void Describe(TypeInfo<BallLauncher>& t);

    void Awake() override;
    /// Aims at a random point of targetMiss1.
    void Start() override;
    /// Starts DelayLaunch.
    void Launch();
    /// The throw animation, then 0.75 s later the stone flies at the aim point of TargetState.
    Routine DelayLaunch();
    /// The arc from the stone to TargetLocked; a zero launch (with a warning) when none reaches it.
    LaunchData CalculateLaunchData();
    /// 3 s later: the stone back at its start, hidden, and the HUD shown.
    Routine ResetBallPosition();
    /// Switches gravity off on the stone.
    void AssignBall();

private:
    /// The miss list of `state`, or nullptr for the hit states.
    std::vector<Ref<Transform>>* MissList(targetState state);
};

}  // namespace kiko
