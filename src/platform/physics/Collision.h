#pragma once
// What OnCollisionEnter receives. The data is transient: it lives for the callback only; keep
// copies of what is needed, never the reference.

#include "platform/engine/Math.h"

#include <vector>

namespace kiko {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch, in world space.
struct ContactPoint {
    /// The point, halfway between the two surfaces.
    Vector3 point{0, 0, 0};
    /// Unit normal pointing from the other collider towards this one (up for a ball on the ground,
    /// as seen by the ball; down as seen by the ground).
    Vector3 normal{0, 0, 0};
    /// The collider of the object receiving the callback.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A collision as seen by one of the two objects.
struct Collision {
    /// The other collider, its object and its Rigidbody (nullptr when it has none).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// The touching points of the first step of the contact (at least one).
    std::vector<ContactPoint> contacts;
    /// The other object's velocity minus this one's just before the step, in m/s.
    Vector3 relativeVelocity{0, 0, 0};

    /// The contact at `index` (0-based); throws `MissingReference` when out of range.
    [[nodiscard]] const ContactPoint& GetContact(int index) const;
    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace kiko
