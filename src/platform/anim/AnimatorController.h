#pragma once
// An animation state machine's data: an asset record named by asset path, shared by every
// animator that uses it. "Animators/Fighter" is assets/Animators/Fighter.json:
//
//   { "parameters": [ { "name": "Attack", "type": "Bool" },
//                     { "name": "Combo", "type": "Float", "defaultFloat": 0.25 } ],
//     "clips": [ { "name": "StepIn", "curves": [ { "property": "Position", "keys": [
//                  { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 0, 1] } ] } ] } ],
//     "states": [
//       { "name": "Idle", "length": 2, "loop": true,
//         "transitions": [ { "to": "Kick", "conditions": [
//                              { "parameter": "Attack", "mode": "If" },
//                              { "parameter": "Combo", "mode": "Less", "threshold": 0.3 } ] } ] },
//       { "name": "Kick", "clip": "StepIn", "behaviours": [ "KickSMB" ],
//         "events": [ { "time": 0.5, "function": "Strike" } ],
//         "transitions": [ { "to": "Idle", "exitTime": 1 } ] } ] }
//
// The first state is the default one. A state lasts `length` seconds, or as long as its `clip`
// (one of "clips", see AnimationClip.h, or of the shared "clipSets"; a state with a clip gives
// no length). A state may instead mix clips by a float parameter:
//
//   { "name": "Locomotion", "loop": true, "blend": { "parameter": "InputMagnitude", "motions": [
//       { "clip": "Idle", "threshold": 0 }, { "clip": "Walk", "threshold": 0.5 },
//       { "clip": "Run", "threshold": 1 } ] } }
//
// which lasts as long as its first clip and plays faster or slower as the mix of the clips'
// lengths says. Between states, what the clip of the state left moved and the new one does not
// returns to where it stood when the animator took the controller on, so a state without a clip
// holds that rest pose. Its `transitions`
// lead to other states when all their conditions hold, and, with an `exitTime`, only in the frame
// whose step reaches that normalised time (or that time plus a whole number of cycles). A
// condition tests one parameter: a bool by "If" (true) or "IfNot", a trigger by "If" (a
// transition taken consumes the triggers it tests), a float by "Greater" or "Less" than
// `threshold`, an int by "Greater", "Less", "Equals" or "NotEqual". `anyStateTransitions` lead
// from whichever state plays (but not into the state already playing) and are tried before the
// current state's own; they take conditions, not exit times. A transition's `duration` (0.15 s
// when not given) cross-fades the poses: over that time each bone moves from where the state
// left had it to where the new state puts it; Animator::Play jumps at once. `behaviours` names state
// handlers (StateMachineBehaviour.h); `events` call a method callable by name, at a normalised
// time of the state, on every component of the animator's object that has one.
//
// Absent keys keep the initial values below. Bad data is a DataError naming the file and the
// path: parameter, state and clip names not unique, a length not above 0, a condition naming no
// parameter of the controller or testing it in a mode its type does not have, a transition to
// no state or with neither conditions nor an exit time, a negative duration, an any-state
// transition with an exit time or without conditions, an event time outside 0..1, a clip or
// handler that does not exist, curves whose keys are not in time order, a blend without a float
// parameter or with thresholds out of order, a state with both a clip and a blend.

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Asset.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiko {

struct StateMachineBehaviourType;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

constexpr auto EnumNames(AnimatorControllerParameterType) {
    using T = AnimatorControllerParameterType;
    return std::to_array<EnumEntry<T>>({{T::Float, "Float"}, {T::Int, "Int"}, {T::Bool, "Bool"}, {T::Trigger, "Trigger"}});
}

/// A named input of the state machine and the value an animator starts with; a trigger starts
/// set when `defaultBool` is true.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Describe(TypeInfo<AnimatorControllerParameter>& t) {
        t.Field("name", &AnimatorControllerParameter::name);
        t.Field("type", &AnimatorControllerParameter::type);
        t.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
        t.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
        t.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
    }
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

constexpr auto EnumNames(AnimatorConditionMode) {
    using T = AnimatorConditionMode;
    return std::to_array<EnumEntry<T>>({{T::If, "If"},
                                        {T::IfNot, "IfNot"},
                                        {T::Greater, "Greater"},
                                        {T::Less, "Less"},
                                        {T::Equals, "Equals"},
                                        {T::NotEqual, "NotEqual"}});
}

/// One test of a transition on one parameter.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    /// What a float or int is compared with.
    float threshold = 0;

    /// Filled when the controller is read: the parameter's index.
    int parameterIndex = -1;

    static void Describe(TypeInfo<AnimatorCondition>& t) {
        t.Field("parameter", &AnimatorCondition::parameter);
        t.Field("mode", &AnimatorCondition::mode);
        t.Field("threshold", &AnimatorCondition::threshold);
    }
};

/// A way out of a state: taken in the first frame in which every condition holds (and, with an
/// exit time, the state's step reaches it).
struct AnimatorStateTransition {
    /// The destination state's name.
    std::string to;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the state at which the transition may be taken, once per cycle from
    /// there on; only when the data gives it (`hasExitTime`).
    float exitTime = 0;
    /// Seconds over which the pose of the state left blends into the destination's, bone by
    /// bone (0: at once). The destination is the current state from the start; only the pose
    /// lags.
    float duration = 0.15f;

    /// Filled when the controller is read: whether "exitTime" was given, the destination's index.
    bool hasExitTime = false;
    int destination = -1;

    static void Describe(TypeInfo<AnimatorStateTransition>& t) {
        t.Field("to", &AnimatorStateTransition::to);
        t.Field("conditions", &AnimatorStateTransition::conditions);
        t.Field("exitTime", &AnimatorStateTransition::exitTime);
        t.Field("duration", &AnimatorStateTransition::duration);
    }
};

/// A call made when a state's normalised time reaches `time` (0..1), once per cycle of a
/// looping state and once in a state that does not loop.
struct AnimationEvent {
    float time = 0;
    /// The method callable by name (taking no argument) called on the animator's object.
    std::string function;

    static void Describe(TypeInfo<AnimationEvent>& t) {
        t.Field("time", &AnimationEvent::time);
        t.Field("function", &AnimationEvent::function);
    }
};

/// One clip of a blend and the parameter value at which it plays alone.
struct BlendMotion {
    std::string clip;
    float threshold = 0;

    /// Filled when the controller is read: the clip's index.
    int clipIndex = -1;

    static void Describe(TypeInfo<BlendMotion>& t) {
        t.Field("clip", &BlendMotion::clip);
        t.Field("threshold", &BlendMotion::threshold);
    }
};

/// Clips mixed by the value of a float parameter: between two neighbouring thresholds the two
/// clips are weighted linearly, below the first or above the last that clip plays alone. The
/// clips play in step, at the same normalised time.
struct BlendTree {
    std::string parameter;
    /// In increasing threshold order.
    std::vector<BlendMotion> motions;

    /// Filled when the controller is read: the parameter's index.
    int parameterIndex = -1;

    static void Describe(TypeInfo<BlendTree>& t) {
        t.Field("parameter", &BlendTree::parameter);
        t.Field("motions", &BlendTree::motions);
    }
};

/// A state of the machine: its length, the clip it plays, the ways out, handlers and events.
struct AnimatorState {
    std::string name;
    /// Seconds of the state's motion at speed 1 (its clip's length when it has one).
    float length = 1;
    /// Whether the motion repeats; normalised time keeps growing either way.
    bool loop = false;
    /// Multiplies the animator's own speed while this state plays.
    float speed = 1;
    /// The name of the clip of the controller that this state plays, or "".
    std::string clip;
    /// Instead of one clip, clips mixed by a parameter (no motions: none).
    BlendTree blend;
    /// Tried in order; the first that holds is taken.
    std::vector<AnimatorStateTransition> transitions;
    /// Registered state handler types, in call order.
    std::vector<std::string> behaviours;
    /// Sorted by time when read.
    std::vector<AnimationEvent> events;

    /// Filled when the controller is read: the clip's index (-1 without one), the index of the
    /// first handler among all handlers of the controller's states in order, the handler types
    /// and the hash of the name (AnimatorStateInfo::IsName).
    int clipIndex = -1;
    std::size_t firstBehaviour = 0;
    std::vector<const StateMachineBehaviourType*> behaviourTypes;
    std::size_t nameHash = 0;

    static void Describe(TypeInfo<AnimatorState>& t) {
        t.Field("name", &AnimatorState::name);
        t.Field("length", &AnimatorState::length);
        t.Field("loop", &AnimatorState::loop);
        t.Field("speed", &AnimatorState::speed);
        t.Field("clip", &AnimatorState::clip);
        t.Field("blend", &AnimatorState::blend);
        t.Field("transitions", &AnimatorState::transitions);
        t.Field("behaviours", &AnimatorState::behaviours);
        t.Field("events", &AnimatorState::events);
    }
};

/// Clips shared by several controllers (the moves of one skeleton), e.g.
/// assets/Animators/Clips/Heroine.json = { "clips": [ { "name": "Walk", ... } ] }.
struct AnimationClipSet {
    std::vector<AnimationClip> clips;

    static void Describe(TypeInfo<AnimationClipSet>& t) { t.Field("clips", &AnimationClipSet::clips); }
};

/// Reads the clips and checks each (CheckClip).
template <>
struct Codec<AnimationClipSet> {
    static void Read(const Json& j, AnimationClipSet& v, ReadContext& c);
};

struct AnimatorController {
    std::vector<AnimatorControllerParameter> parameters;
    /// Shared clips, added after the controller's own "clips" (their names must differ).
    std::vector<Asset<AnimationClipSet>> clipSets;
    std::vector<AnimationClip> clips;
    /// The states of the single layer; the first is the default state.
    std::vector<AnimatorState> states;
    /// Ways from any state into another, tried before the current state's own transitions.
    std::vector<AnimatorStateTransition> anyStateTransitions;

    /// Filled when the controller is read: handlers and curves over all states and clips.
    std::size_t behaviourCount = 0;
    std::size_t curveCount = 0;

    static void Describe(TypeInfo<AnimatorController>& t) {
        t.Field("parameters", &AnimatorController::parameters);
        t.Field("clipSets", &AnimatorController::clipSets);
        t.Field("clips", &AnimatorController::clips);
        t.Field("states", &AnimatorController::states);
        t.Field("anyStateTransitions", &AnimatorController::anyStateTransitions);
    }

    /// The index of the parameter or state called `name`, or -1 (a hash lookup).
    [[nodiscard]] int ParameterIndex(std::string_view name) const;
    [[nodiscard]] int StateIndex(std::string_view name) const;

private:
    friend struct Codec<AnimatorController>;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    NameIndex m_parameterIndex;
    NameIndex m_stateIndex;
};

/// Reads the described fields, then checks them and fills the derived members (see the file
/// comment for what is checked).
template <>
struct Codec<AnimatorController> {
    static void Read(const Json& j, AnimatorController& v, ReadContext& c);
};

}  // namespace kiko
