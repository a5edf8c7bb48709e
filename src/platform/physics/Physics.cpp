/*
 * Forwards the free query and gravity functions to the current engine's physics world.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace kiko::Physics {
namespace {
// Looked up on each call and not cached, so a change of current engine cannot leave a stale
// reference.
PhysicsWorld& World() { return Engine::Current().Service<PhysicsWorld>(); }
}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    return World().Raycast(origin, direction, hit, maxDistance, hitTriggers);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius) { return World().OverlapSphere(center, radius); }

Vector3 gravity() { return World().Gravity(); }

void SetGravity(Vector3 gravity) { World().SetGravity(gravity); }

}  // namespace kiko::Physics
