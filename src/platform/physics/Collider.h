#pragma once
// Colliders: the shapes of the physics world.
//
// A collider is in the world while it is enabled on an object active in the hierarchy; a disabled
// collider, or one on an inactive object, neither blocks nor reports anything. Its shape sits at
// `center` in the object's local space and follows the object's world position and rotation; its
// sizes scale with the object's world (lossy) scale. A size that is zero, negative or not a number
// (after scaling) is logged as an error and the collider stays out of the world until it is fixed.
//
// Solid colliders of an object with a Rigidbody form that body; every other collider is static and
// is moved from its transform before each physics step. Colliders on child objects are not part of
// a parent's body: they stay static colliders of their own (a warning says so), and never touch
// the body above them.
//
// Contacts are reported only for pairs in which at least one collider is on an object with a
// Rigidbody (kinematic or not). A trigger (isTrigger) blocks nothing and reports OnTriggerEnter
// when an exact overlap starts and OnTriggerExit when it ends, to every live behaviour on both
// objects. Two solid colliders report OnCollisionEnter on both objects in the first physics step in
// which they touch. A collider that leaves the world while it overlaps a trigger sends
// OnTriggerExit at once to the live behaviours of the other object (it is not told itself); this
// covers disabling, deactivation and destruction alike, and a pending enter that was never
// delivered is dropped instead.

#include "platform/engine/Behaviour.h"

namespace kiko {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderProxy;
}

/// The base of the collider shapes; on its own it has no shape and takes no part in the world.
class Collider : public Behaviour {
public:
    /// A trigger blocks nothing and reports overlaps; a solid collider blocks and reports collisions.
    bool isTrigger = false;
    /// The centre of the shape in the object's local space (scaled with the object).
    Vector3 center{0, 0, 0};

    static void Describe(TypeInfo<Collider>& t) {
        t.Field("isTrigger", &Collider::isTrigger);
        t.Field("center", &Collider::center);
    }

    /// The Rigidbody on the same object while it is enabled and active, or nullptr.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    /// Joins the physics world (made on first use).
    void OnEnable() override;
    /// Leaves the physics world, ending its overlaps.
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr;
    detail::ColliderProxy* m_proxy = nullptr;  // owned by the world while this collider is in it
};

/// A box of `size` (metres, before scaling), centred on `center`, aligned with the object's axes.
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    static void Describe(TypeInfo<BoxCollider>& t) {
        t.Inherit<Collider>();
        t.Field("size", &BoxCollider::size);
    }
};

/// A sphere of `radius`; scaled by the largest of the object's three scale factors.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void Describe(TypeInfo<SphereCollider>& t) {
        t.Inherit<Collider>();
        t.Field("radius", &SphereCollider::radius);
    }
};

/// A capsule along the object's y axis: `height` is the whole length, caps included; the radius
/// scales with the larger of the x and z scale factors, the height with y. A height below twice the
/// radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;

    static void Describe(TypeInfo<CapsuleCollider>& t) {
        t.Inherit<Collider>();
        t.Field("radius", &CapsuleCollider::radius);
        t.Field("height", &CapsuleCollider::height);
    }
};

}  // namespace kiko
