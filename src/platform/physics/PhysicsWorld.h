#pragma once
// The physics world of an engine (Bullet inside), reached through
// `Engine::Current().Service<PhysicsWorld>()` or the `Physics` queries.
//
// In each fixed step of the engine (after FixedUpdate):
//   1. static and kinematic colliders are moved to their transforms (unchanged ones are skipped),
//      rigid body settings are read, and colliders whose sizes changed are rebuilt;
//   2. the simulation advances by the fixed delta time, in one substep;
//   3. dynamic bodies write their positions and rotations into their transforms;
//   4. trigger and collision callbacks found in the step are delivered, in a repeatable order
//      (pairs sorted by the order in which their colliders joined the world; the collider that
//      joined first hears of it first).
// Callbacks may create, move, enable, disable and destroy anything; a pair whose collider left
// the world before its turn is skipped, and nothing is delivered to a destroyed object.

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <vector>

namespace kiko {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineService {
public:
    /// Made by `Engine::Service`; registers the simulation step with `engine`.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    /// See `Physics::Raycast` and `Physics::OverlapSphere`.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, bool hitTriggers);
    [[nodiscard]] std::vector<Collider*> OverlapSphere(const Vector3& center, float radius);

    /// Bullet's internals, shared by the physics layer's sources only.
    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace kiko
