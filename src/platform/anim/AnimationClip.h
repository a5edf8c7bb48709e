#pragma once
// Keyframed motion of transforms, played by the states of an animator controller. A clip holds
// curves; each moves one local property (position, rotation as Euler angles in degrees, or scale)
// of the object at a slash path below the animator's object ("" or absent: that object itself).
// Between two keys a curve's value is interpolated linearly (Euler angles component by
// component, so a key at 0 and one at 360 spin once round) or held at the earlier key (Step);
// before the first key it is the first key's value, after the last the last's. In a controller's
// "clips":
//
//   { "name": "Swing", "length": 2,
//     "curves": [ { "path": "Blade", "property": "Rotation",
//                   "keys": [ { "time": 0, "value": [0, 0, -40] }, { "time": 1, "value": [0, 0, 40] },
//                             { "time": 2, "value": [0, 0, -40] } ] },
//                 { "property": "Scale", "interpolation": "Step",
//                   "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 1, "value": [1.2, 1.2, 1.2] } ] } ] }
//
// Key times are seconds from the clip's start, increasing, within 0..length; a clip without a
// length (or with 0) lasts until its last key. Anything else is a DataError.

#include "platform/engine/GameObject.h"
#include "platform/engine/Types.h"

#include <array>
#include <string>
#include <vector>

namespace kiko {

/// The local property of a transform that a curve moves.
enum class AnimatedProperty { Position, Rotation, Scale };

constexpr auto EnumNames(AnimatedProperty) {
    using T = AnimatedProperty;
    return std::to_array<EnumEntry<T>>({{T::Position, "Position"}, {T::Rotation, "Rotation"}, {T::Scale, "Scale"}});
}

enum class CurveInterpolation { Linear, Step };

constexpr auto EnumNames(CurveInterpolation) {
    using T = CurveInterpolation;
    return std::to_array<EnumEntry<T>>({{T::Linear, "Linear"}, {T::Step, "Step"}});
}

/// A curve's value at `time` seconds from the clip's start.
struct Keyframe {
    float time = 0;
    Vector3 value{0, 0, 0};

    static void Describe(TypeInfo<Keyframe>& t) {
        t.Field("time", &Keyframe::time);
        t.Field("value", &Keyframe::value);
    }
};

struct AnimationCurve {
    /// The moved object, by slash path from the animator's object ("" for that object).
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    /// At least one, in increasing time order.
    std::vector<Keyframe> keys;

    static void Describe(TypeInfo<AnimationCurve>& t) {
        t.Field("path", &AnimationCurve::path);
        t.Field("property", &AnimationCurve::property);
        t.Field("interpolation", &AnimationCurve::interpolation);
        t.Field("keys", &AnimationCurve::keys);
    }

    /// The value at `time` seconds (a binary search over the keys; allocates nothing).
    [[nodiscard]] Vector3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    /// Seconds of the clip; 0 when read means until the last key (set so by CheckClip).
    float length = 0;
    std::vector<AnimationCurve> curves;

    /// Filled when the controller is read: the index of this clip's first curve among all the
    /// curves of the controller's clips, in order.
    std::size_t firstCurve = 0;

    static void Describe(TypeInfo<AnimationClip>& t) {
        t.Field("name", &AnimationClip::name);
        t.Field("length", &AnimationClip::length);
        t.Field("curves", &AnimationClip::curves);
    }
};

/// Checks a clip just read (the context points at it) and sets a missing length from its last
/// key: fails on a curve without keys, keys out of time order or beyond the length, and a clip
/// that lasts no time.
void CheckClip(AnimationClip& clip, ReadContext& c);

}  // namespace kiko
