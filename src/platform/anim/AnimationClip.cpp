/*
 * Samples keyframe curves and checks the clips that hold them. Sampling relies on what the check
 * enforces, at least one key per curve and strictly rising times, so a clip has to pass CheckClip
 * before its curves are evaluated.
 */
#include "platform/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiko {

Vector3 AnimationCurve::Evaluate(float time) const {
    // The first key after `time`; the value lies between the key before it and it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    // This also protects `next - 1` below, which needs a key before `next`.
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const Keyframe& from = *(next - 1);
    if (interpolation == CurveInterpolation::Step) return from.value;
    // Strictly rising key times keep the divisor above 0. Keys at 1 s and 3 s sampled at 1.5 s
    // give t = 0.25.
    const float t = (time - from.time) / (next->time - from.time);
    return from.value + (next->value - from.value) * t;
}

void CheckClip(AnimationClip& clip, ReadContext& c) {
    if (clip.length < 0) {
        ReadContext::Scope atLength(c, "length");
        c.Fail("a length of 0 seconds or more (0: until the last key)", clip.length);
    }
    float last = 0;
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationCurve& curve = clip.curves[i];
        ReadContext::Scope inCurves(c, "curves");
        ReadContext::Scope atCurve(c, i);
        ReadContext::Scope inKeys(c, "keys");
        if (curve.keys.empty()) c.Fail("at least one key", Json::array());
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            const float time = curve.keys[k].time;
            ReadContext::Scope atKey(c, k);
            ReadContext::Scope atTime(c, "time");
            // Equal times fail too, since Evaluate divides by the gap between neighbours.
            if (k > 0 && time <= curve.keys[k - 1].time)
                c.Fail(fmt::format("a time after the previous key's ({} s)", curve.keys[k - 1].time), time);
            if (time < 0 || (clip.length > 0 && time > clip.length))
                c.Fail(clip.length > 0 ? fmt::format("a time within the clip's length (0 to {} s)", clip.length)
                                       : std::string("a time of 0 seconds or more"),
                       time);
        }
        last = std::max(last, curve.keys.back().time);
    }
    // The curve that ends last decides: last keys at 1 s and 2 s give a length of 2 s.
    if (clip.length == 0) clip.length = last;
    // Still 0 here when no key lies after 0 s, which includes a clip without curves.
    if (clip.length <= 0) {
        ReadContext::Scope atLength(c, "length");
        c.Fail("a length above 0 seconds (or keys after 0 s)", clip.length);
    }
}

}  // namespace kiko
