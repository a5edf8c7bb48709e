/*
 * Carries game code's calls on a body over to Bullet. Velocity, force, torque and wake calls go
 * through Settled first, so they meet a record that has the latest settings, and then act on the
 * Bullet body at once. Position and rotation moves are only stored and queued for the world. While
 * m_entry is null, velocities are kept in members, moves go straight to the transform, and forces
 * are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorldImpl.h"

#include <fmt/format.h>

namespace kiko {
namespace {

// Bad numbers from game code never reach Bullet.
bool Accept(const Rigidbody& body, const char* what, const Vector3& v) {
    if (detail::Finite(v)) return true;
    Log::Error(fmt::format("Rigidbody on '{}': {} ({}, {}, {}) is not finite and is ignored", body.gameObject().Path(),
                           what, v.x, v.y, v.z));
    return false;
}

}  // namespace

// Refresh has to run before the caller asks Dynamic(), or a body just switched from kinematic
// would still refuse the call.
detail::PhysicsEntry* Rigidbody::Settled() {
    if (!m_entry) return nullptr;
    m_world->m_impl->Refresh(*m_entry);
    m_world->m_impl->Queue(*m_entry);
    return m_entry;
}

// Dereferences m_entry unchecked; Set calls this only while the record exists.
void Rigidbody::SettingsChanged() { m_world->m_impl->Queue(*m_entry); }

// Without a Bullet body this gives back what SetVelocity stored.
Vector3 Rigidbody::velocity() const {
    return m_entry && m_entry->body ? detail::FromBullet(m_entry->body->getLinearVelocity()) : m_velocity;
}

Vector3 Rigidbody::angularVelocity() const {
    return m_entry && m_entry->body ? detail::FromBullet(m_entry->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    const Vector3 v = velocity;
    if (!Accept(*this, "velocity", v)) return;
    detail::PhysicsEntry* entry = Settled();
    // A kinematic body that is already built takes neither branch, so the value is dropped, not
    // kept for later.
    if (!entry || !entry->body) {
        m_velocity = v;  // for when the body is built
    } else if (entry->Dynamic()) {
        // Bullet's setter does not apply the factor, so frozen axes are zeroed here: (3, 4, 0)
        // with factor (1, 0, 1) becomes (3, 0, 0).
        entry->body->setLinearVelocity(detail::ToBullet(v) * entry->body->getLinearFactor());
        // Bullet does not move a sleeping body, so a new velocity needs the wake-up to show.
        entry->body->activate(true);
    }
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    const Vector3 v = angularVelocity;
    if (!Accept(*this, "angular velocity", v)) return;
    detail::PhysicsEntry* entry = Settled();
    if (!entry || !entry->body) {
        m_angularVelocity = v;
    } else if (entry->Dynamic()) {
        entry->body->setAngularVelocity(detail::ToBullet(v) * entry->body->getAngularFactor());
        entry->body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Accept(*this, "force", force)) return;
    detail::PhysicsEntry* entry = Settled();
    if (!entry || !entry->Dynamic()) return;
    btRigidBody& body = *entry->body;
    const btVector3 f = detail::ToBullet(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        // Bullet scales a force by the inverse mass, so dividing by it first cancels the mass: at
        // mass 2 the inverse is 0.5, and an acceleration of 3 becomes a force of 6.
        case ForceMode::Acceleration: body.applyCentralForce(f / body.getInvMass()); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Accept(*this, "torque", torque)) return;
    detail::PhysicsEntry* entry = Settled();
    if (!entry || !entry->Dynamic()) return;
    btRigidBody& body = *entry->body;
    const btVector3 t = detail::ToBullet(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // The same cancelling for rotation, where the world inertia tensor takes the place of the
        // mass.
        case ForceMode::Acceleration: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!Accept(*this, "position", position)) return;
    // Out of the world there is no step to wait for.
    if (m_entry) {
        // A second call before the world takes the value replaces the first.
        m_movePosition = position;
        m_world->m_impl->Queue(*m_entry);
    } else transform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!detail::Finite(rotation)) {
        Log::Error(fmt::format("Rigidbody on '{}': a rotation that is not finite is ignored", gameObject().Path()));
        return;
    }
    if (m_entry) {
        m_moveRotation = rotation;
        m_world->m_impl->Queue(*m_entry);
    } else transform().SetRotation(rotation);
}

// Reads the record as it stands, without Settled, so asking neither applies settings nor queues a
// sync.
bool Rigidbody::IsSleeping() const { return m_entry && m_entry->Dynamic() && !m_entry->body->isActive(); }

void Rigidbody::WakeUp() {
    if (detail::PhysicsEntry* entry = Settled(); entry && entry->Dynamic()) entry->body->activate(true);
}

void Rigidbody::OnEnable() { Engine::Current().Service<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
    if (m_world) m_world->RemoveRigidbody(*this);
}

KIKO_COMPONENT(Rigidbody);

}  // namespace kiko
