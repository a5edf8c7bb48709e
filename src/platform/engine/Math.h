#pragma once
// Vector and rotation helpers in the engine's convention: left-handed, y up, z forward, angles in
// degrees, Euler angles applied in the order z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kiko {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

/// An RGBA colour with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 right{1, 0, 0};

/// The identity rotation.
[[nodiscard]] Quaternion Identity();
/// The rotation of Euler angles in degrees: z about the forward axis, then x, then y.
[[nodiscard]] Quaternion Euler(const Vector3& degrees);
/// The Euler angles in degrees (each in 0..360) of a rotation, inverse of `Euler`.
[[nodiscard]] Vector3 EulerAngles(const Quaternion& rotation);
/// The rotation that looks along `forward` with `up` as near as possible to up.
[[nodiscard]] Quaternion LookRotation(const Vector3& forward, const Vector3& up = math::up);
/// The shortest rotation that turns direction `from` into direction `to`.
[[nodiscard]] Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// The angle in degrees between two rotations.
[[nodiscard]] float Angle(const Quaternion& a, const Quaternion& b);
/// Spherical interpolation between rotations, t clamped to 0..1.
[[nodiscard]] Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Moves `current` towards `target` by at most `maxDistance`.
[[nodiscard]] Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
/// a / b per component, leaving a component of `a` as it is where b's is 0.
[[nodiscard]] Vector3 SafeDivide(const Vector3& a, const Vector3& b);
/// Linear interpolation, t clamped to 0..1.
[[nodiscard]] float Lerp(float a, float b, float t);
[[nodiscard]] Vector3 Lerp(const Vector3& a, const Vector3& b, float t);

}  // namespace math
}  // namespace kiko
