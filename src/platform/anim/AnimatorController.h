#pragma once
// An animation state machine's data: an asset record named by asset path, shared by every
// animator that uses it. "Animators/Heroine" is assets/Animators/Heroine.json:
//
//   { "parameters": [ { "name": "Joy", "type": "Bool" },
//                     { "name": "Combo", "type": "Float", "defaultFloat": 0.25 } ],
//     "states": [ { "name": "Idle", "length": 2, "loop": true },
//                 { "name": "Throw", "length": 1.5, "speed": 1.2 } ] }
//
// The first state is the default one. Absent keys keep the initial values below; parameter and
// state names are unique and lengths are above 0, or the file is a DataError.

#include "platform/engine/Asset.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kiko {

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

/// A state of the machine: the motion it plays, reduced to what game code reads.
struct AnimatorState {
    std::string name;
    /// Seconds of the state's motion at speed 1.
    float length = 1;
    /// Whether the motion repeats; normalised time keeps growing either way.
    bool loop = false;
    /// Multiplies the animator's own speed while this state plays.
    float speed = 1;

    static void Describe(TypeInfo<AnimatorState>& t) {
        t.Field("name", &AnimatorState::name);
        t.Field("length", &AnimatorState::length);
        t.Field("loop", &AnimatorState::loop);
        t.Field("speed", &AnimatorState::speed);
    }
};

struct AnimatorController {
    std::vector<AnimatorControllerParameter> parameters;
    /// The states of the single layer; the first is the default state.
    std::vector<AnimatorState> states;

    static void Describe(TypeInfo<AnimatorController>& t) {
        t.Field("parameters", &AnimatorController::parameters);
        t.Field("states", &AnimatorController::states);
    }

    /// The index of the parameter or state called `name`, or -1.
    [[nodiscard]] int ParameterIndex(std::string_view name) const;
    [[nodiscard]] int StateIndex(std::string_view name) const;
};

/// Reads the described fields, then checks that names are unique and lengths positive.
template <>
struct Codec<AnimatorController> {
    static void Read(const Json& j, AnimatorController& v, ReadContext& c);
};

}  // namespace kiko
