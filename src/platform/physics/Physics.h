#pragma once
// Queries and settings of the running engine's physics world. Queries see the colliders where
// their transforms are now, including changes made since the last physics step.

#include "platform/engine/Math.h"

#include <limits>
#include <vector>

namespace kiko {

class Collider;

/// Where a ray hit a collider.
struct RaycastHit {
    /// World point of the hit and the surface's unit normal there.
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    /// Metres from the ray's origin.
    float distance = 0;
    Collider* collider = nullptr;
};

namespace Physics {

/// Casts a ray from `origin` along `direction` (any length but zero) for up to `maxDistance`
/// metres and fills `hit` with the nearest collider hit. Colliders that contain the origin are
/// not hit, nor are triggers unless `hitTriggers`. False (and `hit` untouched) when nothing is hit
/// or the arguments are not finite.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), bool hitTriggers = false);

/// Every collider (triggers included) that touches or lies inside the sphere, each once, in a
/// repeatable order; empty for a radius that is not above 0.
[[nodiscard]] std::vector<Collider*> OverlapSphere(Vector3 center, float radius);

/// The acceleration of bodies that use gravity, m/s²; (0, -9.81, 0) at start.
[[nodiscard]] Vector3 gravity();
/// Sets it for the following steps and wakes sleeping bodies; a value that is not finite is
/// logged and ignored.
void SetGravity(Vector3 gravity);

}  // namespace Physics
}  // namespace kiko
