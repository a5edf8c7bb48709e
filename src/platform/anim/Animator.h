#pragma once
// Runs an AnimatorController on a game object: keeps the values of its parameters and its
// current state with the time spent there. Headless, it poses nothing; it holds the state that
// game code sets and reads. Once a frame, in the animation phase (after Update and the routines,
// before LateUpdate), an animator that is enabled on an active object advances its state by the
// frame's game time × `speed` × the state's speed, so it stands still at time scale 0.
//
// The runtime values are built from the controller the first time they are needed and again
// whenever `runtimeAnimatorController` names another controller: parameters take their
// defaults and the default state starts at time 0. Disabling keeps them as they are.

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiko {

class AnimationSystem;
template <class T>
class SteppedList;

/// A snapshot of an animator's current state, as read.
struct AnimatorStateInfo {
    /// Time in the state divided by its length. It keeps growing past 1, looping or not: the
    /// integer part counts completed cycles.
    float normalizedTime = 0;
    /// The state's length in seconds (0 without a state).
    float length = 0;
    bool loop = false;

    /// True when the state is called `name`.
    [[nodiscard]] bool IsName(std::string_view name) const { return m_name == name; }

private:
    friend class Animator;
    std::string m_name;
};

class Animator final : public Behaviour {
public:
    Asset<AnimatorController> runtimeAnimatorController;
    /// Whether the state's motion moves the object; kept for the game to read and switch.
    bool applyRootMotion = false;
    /// Multiplies the rate at which every state plays.
    float speed = 1;

    static void Describe(TypeInfo<Animator>& t) {
        t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
        t.Field("applyRootMotion", &Animator::applyRootMotion);
        t.Field("speed", &Animator::speed);
    }

    // Parameters by name. An unknown name or a parameter of another type logs one warning and
    // changes nothing; its read gives false or 0.
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    /// Jumps to the state called `stateName` at normalised time 0; an unknown name logs a
    /// warning and keeps the current state.
    void Play(std::string_view stateName);
    [[nodiscard]] bool HasState(std::string_view stateName) const;
    /// The current state of `layer`; controllers have the one layer 0 (another index logs a
    /// warning and reads as no state).
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    friend class SteppedList<Animator>;

    struct ParameterValue {
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
    };
    struct Runtime {
        Asset<AnimatorController> controller;  // the controller the values below belong to
        std::vector<ParameterValue> values;    // by parameter index
        int state = -1;                        // index of the current state, -1 without one
        double time = 0;                       // seconds into the current state, scaled by speed
    };

    /// The frame's step: advances the current state by `deltaTime` seconds of game time.
    void Evaluate(float deltaTime);
    /// The runtime values, rebuilt first when the controller field changed.
    Runtime& Bound() const;
    /// The value of parameter `name` when it has `type`; otherwise warns and gives nullptr.
    ParameterValue* Parameter(std::string_view name, AnimatorControllerParameterType type) const;

    mutable Runtime m_runtime;
    int m_slot = -1;  // index in the animation system's list while live
};

}  // namespace kiko
