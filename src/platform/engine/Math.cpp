/*
 * Builds, takes apart, compares and interpolates rotations on top of glm, with a few vector
 * helpers. The functions keep no state, and zero-length directions are caught before they would be
 * normalised.
 */
#include "platform/engine/Math.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace kiko::math {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 stays -90 and becomes 270 here.
    if (d < 0) d += 360.0f;
    // Values a hair under 360 come from rounding; report them as 0.
    return d >= 359.9999f ? 0.0f : d;
}

}  // namespace

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, right);
    const Quaternion qy = glm::angleAxis(r.y, up);
    const Quaternion qz = glm::angleAxis(r.z, forward);
    return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& rotation) {
    // R = Ry * Rx * Rz; its third column is R * forward and its second row holds x and z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm matrices are column-major: m[col][row].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // x lands in -90..90, so Euler(120, 0, 0) reads back as (60, 180, 180), the same rotation.
    const float x = std::asin(sx);
    float y = 0;
    float z = 0;
    // Near x = ±90° the matrix terms used for y and z vanish. Euler(90, 30, 10) then reads back as
    // about (90, 20, 0).
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is ±90°, fold all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& fwd, const Vector3& upward) {
    if (glm::length(fwd) < 1e-6f) return Identity();
    const Vector3 f = glm::normalize(fwd);
    Vector3 u = upward;
    // With `upward` parallel to f there is no sideways axis; world up replaces it, or forward when
    // f itself is nearly vertical.
    if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.y) < 0.99f ? up : forward;
    return glm::quatLookAtLH(f, u);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return Identity();
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence abs; min keeps acos in range. The dot is the cosine of
    // half the angle, so 0.7071 gives 90.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative maxDistance, where the first test fails and the
    // division below would be by 0.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y, b.z != 0 ? a.z / b.z : a.z};
}

// Lerp(10, 20, 1.5) gives 20, not 25.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace kiko::math
