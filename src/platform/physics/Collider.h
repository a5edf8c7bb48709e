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
/// Its settings change through setters, so that the world hears of a change instead of reading
/// every collider before each step; a change takes effect in the next step or query.
class Collider : public Behaviour {
public:
    static void Describe(TypeInfo<Collider>& t) {
        t.Field("isTrigger", &Collider::m_isTrigger);
        t.Field("center", &Collider::m_center);
    }

    /// A trigger blocks nothing and reports overlaps; a solid collider blocks and reports collisions.
    [[nodiscard]] bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger) { Set(m_isTrigger, trigger); }
    /// The centre of the shape in the object's local space (scaled with the object).
    [[nodiscard]] Vector3 center() const { return m_center; }
    void SetCenter(const Vector3& center) { Set(m_center, center); }

    /// The Rigidbody on the same object while it is enabled and active, or nullptr.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    /// Joins the physics world (made on first use).
    void OnEnable() override;
    /// Leaves the physics world, ending its overlaps.
    void OnDisable() override;

protected:
    /// Writes a setting and tells the world, if this collider is in it.
    template <class T>
    void Set(T& setting, const T& value) {
        setting = value;
        if (m_proxy) ShapeChanged();
    }

private:
    friend class PhysicsWorld;

    void ShapeChanged();

    bool m_isTrigger = false;
    Vector3 m_center{0, 0, 0};
    PhysicsWorld* m_world = nullptr;
    detail::ColliderProxy* m_proxy = nullptr;  // owned by the world while this collider is in it
};

/// A box of `size` (metres, before scaling), centred on `center`, aligned with the object's axes.
class BoxCollider : public Collider {
public:
    static void Describe(TypeInfo<BoxCollider>& t) {
        t.Inherit<Collider>();
        t.Field("size", &BoxCollider::m_size);
    }

    [[nodiscard]] Vector3 size() const { return m_size; }
    void SetSize(const Vector3& size) { Set(m_size, size); }

private:
    Vector3 m_size{1, 1, 1};
};

/// A sphere of `radius`; scaled by the largest of the object's three scale factors.
class SphereCollider : public Collider {
public:
    static void Describe(TypeInfo<SphereCollider>& t) {
        t.Inherit<Collider>();
        t.Field("radius", &SphereCollider::m_radius);
    }

    [[nodiscard]] float radius() const { return m_radius; }
    void SetRadius(float radius) { Set(m_radius, radius); }

private:
    float m_radius = 0.5f;
};

/// A capsule along the object's y axis: `height` is the whole length, caps included; the radius
/// scales with the larger of the x and z scale factors, the height with y. A height below twice the
/// radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    static void Describe(TypeInfo<CapsuleCollider>& t) {
        t.Inherit<Collider>();
        t.Field("radius", &CapsuleCollider::m_radius);
        t.Field("height", &CapsuleCollider::m_height);
    }

    [[nodiscard]] float radius() const { return m_radius; }
    void SetRadius(float radius) { Set(m_radius, radius); }
    [[nodiscard]] float height() const { return m_height; }
    void SetHeight(float height) { Set(m_height, height); }

private:
    float m_radius = 0.5f;
    float m_height = 2;
};

}  // namespace kiko
