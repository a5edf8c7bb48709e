/*
 * Enabling a collider adds it to the physics world, disabling removes it, and a changed setting
 * queues its entry there.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace kiko {

Rigidbody* Collider::attachedRigidbody() const {
    auto* body = gameObject().GetComponent<Rigidbody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().AddCollider(*this); }

// Needs both pointers set; Set calls this only while m_proxy is non-null.
void Collider::ShapeChanged() { m_world->m_impl->Queue(*m_proxy->entry); }

void Collider::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
}

KIKO_COMPONENT(BoxCollider);
KIKO_COMPONENT(SphereCollider);
KIKO_COMPONENT(CapsuleCollider);

}  // namespace kiko
