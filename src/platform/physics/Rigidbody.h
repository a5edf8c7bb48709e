#pragma once
// A rigid body: the object's solid colliders move as one body under gravity, forces and contacts,
// or, when kinematic, follow the object's transform and push dynamic bodies out of the way.
//
// The settings change through setters, which tell the world; a change takes effect in the next
// step (and wakes a sleeping body), and a velocity, force or torque given right after a change
// (isKinematic false, then a throw) already acts on the body as changed. A dynamic
// body writes its position and rotation into the transform after each step; setting the transform
// of a dynamic body moves (teleports) it. The body turns about its centre of mass (the middle of
// its one collider, or the volume-weighted middle of several). It falls asleep after 2 s slower
// than 0.05 m/s and 0.05 rad/s, and rests 1 mm deep in what holds it. While the Rigidbody is
// disabled or its object inactive, the object's colliders are static.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Enum.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kiko {

class PhysicsWorld;

namespace detail {
struct PhysicsEntry;
}

/// Axes along which a body does not move or about which it does not turn (world axes); flags.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
/// Data names one member; combinations other than the named ones are made in code with `|`.
constexpr auto EnumNames(RigidbodyConstraints) {
    using C = RigidbodyConstraints;
    return std::to_array<EnumEntry<C>>({{C::None, "None"},
                                        {C::FreezePositionX, "FreezePositionX"},
                                        {C::FreezePositionY, "FreezePositionY"},
                                        {C::FreezePositionZ, "FreezePositionZ"},
                                        {C::FreezeRotationX, "FreezeRotationX"},
                                        {C::FreezeRotationY, "FreezeRotationY"},
                                        {C::FreezeRotationZ, "FreezeRotationZ"},
                                        {C::FreezePosition, "FreezePosition"},
                                        {C::FreezeRotation, "FreezeRotation"},
                                        {C::FreezeAll, "FreezeAll"}});
}
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) & 126);
}
/// True when every flag of `flags` is set in `set`.
[[nodiscard]] constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

/// How AddForce and AddTorque apply their argument: a force (N, or N·m) or an acceleration
/// (m/s², rad/s²) over the next step, or at once an impulse (N·s) or a change of velocity.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
constexpr auto EnumNames(ForceMode) {
    return std::to_array<EnumEntry<ForceMode>>({{ForceMode::Force, "Force"},
                                                {ForceMode::Acceleration, "Acceleration"},
                                                {ForceMode::Impulse, "Impulse"},
                                                {ForceMode::VelocityChange, "VelocityChange"}});
}

class Rigidbody : public Behaviour {
public:
    static void Describe(TypeInfo<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::m_mass);
        t.Field("useGravity", &Rigidbody::m_useGravity);
        t.Field("isKinematic", &Rigidbody::m_isKinematic);
        t.Field("drag", &Rigidbody::m_drag);
        t.Field("angularDrag", &Rigidbody::m_angularDrag);
        t.Field("constraints", &Rigidbody::m_constraints);
    }

    /// Kilograms; a value that is not above 0 is logged and 1 is used instead.
    [[nodiscard]] float mass() const { return m_mass; }
    void SetMass(float mass) { Set(m_mass, mass); }
    [[nodiscard]] bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity) { Set(m_useGravity, useGravity); }
    /// A kinematic body is moved only by its transform (or MovePosition), never by the simulation.
    [[nodiscard]] bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool isKinematic) { Set(m_isKinematic, isKinematic); }
    /// Linear and angular damping per second (0: none); negative values count as 0.
    [[nodiscard]] float drag() const { return m_drag; }
    void SetDrag(float drag) { Set(m_drag, drag); }
    [[nodiscard]] float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag) { Set(m_angularDrag, angularDrag); }
    [[nodiscard]] RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints) { Set(m_constraints, constraints); }

    /// World velocity in m/s; for a kinematic body, that of its last step's motion.
    [[nodiscard]] Vector3 velocity() const;
    /// Sets the world velocity of a dynamic body (frozen axes stay 0); kept for later while the
    /// body is out of the world.
    void SetVelocity(Vector3 velocity);
    /// World angular velocity in radians per second.
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    /// Pushes a dynamic body through its centre of mass (ignored while kinematic or out of the world).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Turns a dynamic body about world axes (ignored while kinematic or out of the world).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to a world position at the next step: a kinematic body travels there (and
    /// pushes what is in the way), a dynamic one is placed there.
    void MovePosition(Vector3 position);
    /// Turns the body to a world rotation at the next step, as MovePosition.
    void MoveRotation(Quaternion rotation);
    /// True while a dynamic body rests and is not simulated; forces, settings and contacts wake it.
    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();

    /// Joins the physics world: the object's colliders become this body.
    void OnEnable() override;
    /// Leaves it: the object's colliders become static.
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    /// The world's record with this body's changed settings applied, or nullptr out of the world;
    /// the record is synced before the next step.
    detail::PhysicsEntry* Settled();
    template <class T>
    void Set(T& setting, const T& value) {
        setting = value;
        if (m_entry) SettingsChanged();
    }
    void SettingsChanged();

    float m_mass = 1;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    float m_drag = 0;
    float m_angularDrag = 0.05f;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

    PhysicsWorld* m_world = nullptr;
    detail::PhysicsEntry* m_entry = nullptr;  // the world's record of this object while the body is in it
    // Motion kept while there is no body (not yet built, or out of the world).
    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
    std::optional<Vector3> m_movePosition;
    std::optional<Quaternion> m_moveRotation;
};

}  // namespace kiko
