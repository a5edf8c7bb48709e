#pragma once
// Internal to the physics layer: the Bullet world behind PhysicsWorld and the records that tie
// colliders and rigid bodies to Bullet objects. Only the layer's own sources include this file.
//
// Records: one PhysicsEntry per game object that has colliders or a Rigidbody in the world, one
// ColliderProxy per collider in the world. An entry with a Rigidbody owns one btRigidBody whose
// compound shape holds the object's solid colliders; triggers, and the solid colliders of an
// object without a Rigidbody, are btCollisionObjects of their own. Any change of the object's
// set of colliders, of a collider's shape, of the world scale or of isKinematic tears the
// entry's Bullet objects down and builds them again; a dynamic body keeps its velocity across.
//
// What a step pays for: an entry is synced before a step only when it is queued, which happens
// when its transform (or an ancestor's) changes, a collider or Rigidbody setting is set, game code
// gives its body a velocity, force or move, or the step wrote its body's pose back. Static and
// sleeping bodies are not visited; the step writes back the bodies Bullet left awake.

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace kiko {
namespace detail {

enum class ShapeKind : std::uint8_t { None, Box, Sphere, Capsule };

/// What a collider's shape is built from, in the collider's own units; a change rebuilds it.
struct ShapeParams {
    ShapeKind kind = ShapeKind::None;
    Vector3 size{0, 0, 0};  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
    Vector3 center{0, 0, 0};
    bool isTrigger = false;
};

/// The collider's current shape parameters.
[[nodiscard]] ShapeParams ReadShape(const Collider& collider, ShapeKind kind);
[[nodiscard]] ShapeKind KindOf(const Collider& collider);

struct PhysicsEntry;

/// Bullet's world, except that removing an object first drops the contacts predicted for swept
/// (continuous-collision) bodies in the last step. Bullet keeps those until the next step even
/// when either side leaves, so they would name freed objects in the meantime; the next step
/// predicts them afresh.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void removeRigidBody(btRigidBody* body) override {
        releasePredictiveContacts();
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        releasePredictiveContacts();
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    /// Bullet's pass over its moving bodies after a step, which also lists the dynamic bodies it
    /// left awake, so that writing them back visits no other body.
    void synchronizeMotionStates() override;
    /// Bullet predicts every moving body's motion, sleeping ones included; those stand still.
    void predictUnconstraintMotion(btScalar timeStep) override;

    std::vector<PhysicsEntry*> awake;  // dynamic bodies awake after the last step
};

struct ColliderProxy {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint32_t id = 0;  // order of joining; never reused, so stale pairs and events never match
    PhysicsEntry* entry = nullptr;
    ShapeKind kind = ShapeKind::None;
    ShapeParams params;              // as last built
    bool valid = false;              // false: no shape (none, or bad sizes) and out of Bullet's world
    btVector3 dims{0, 0, 0};         // world half extents (box), (radius) or (radius, half cylinder)
    btTransform local;               // the shape's frame relative to the object's frame (unscaled)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own Bullet object: triggers, static solids
    int child = -1;                             // index in the entry's compound otherwise
};

struct PhysicsEntry final : TransformWatcher {
    PhysicsEntry(PhysicsWorld::Impl& world, GameObject& owner);
    ~PhysicsEntry();
    PhysicsEntry(const PhysicsEntry&) = delete;
    PhysicsEntry& operator=(const PhysicsEntry&) = delete;
    /// Queues the entry for the next sync.
    void TransformChanged() override;

    PhysicsWorld::Impl& impl;
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // live Rigidbody of the object, if any
    std::vector<std::unique_ptr<ColliderProxy>> colliders;  // live colliders, in order of joining
    std::size_t index = 0;                                   // position in Impl::entries
    bool queued = false;  // in Impl::dirty, at `queueSlot`, until the next sync
    std::size_t queueSlot = 0;
    std::size_t awakeSlot = kNoSlot;  // position in the world's list of awake bodies
    static constexpr std::size_t kNoSlot = ~std::size_t{0};

    // Built Bullet state.
    bool inWorld = false;  // false while the transform is not finite
    bool finiteReported = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // the shape of a body without solid colliders
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // compound child index → collider
    btTransform principal;                 // the body's frame (centre of mass) in the object's frame
    btTransform principalInverse;
    btVector3 unitInertia{0, 0, 0};        // principal inertia of the body for a mass of 1
    bool kinematic = false;

    // What was last applied, so unchanged objects and settings are skipped.
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    Vector3 writtenPosition{0, 0, 0};  // a dynamic body's pose as the last step wrote it
    Quaternion writtenRotation{1, 0, 0, 0};
    float mass = 0;
    bool useGravity = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float drag = 0;               // the drags and step that `Damping` last turned into Bullet's
    float angularDrag = 0;
    float dampingStep = 0;
    bool settingsApplied = false;  // false: the next ApplySettings sets everything
    bool massReported = false;
    // A dynamic body's velocity before the step, for the collisions it finds.
    btVector3 preStepVelocity{0, 0, 0};

    [[nodiscard]] bool Dynamic() const { return body && !kinematic; }
};

/// Bullet's user index on our objects, telling what the user pointer points at.
inline constexpr int kProxyTag = 1;
inline constexpr int kEntryTag = 2;

/// True when Bullet did not test `object` in the last step and nothing about it changed since it
/// was last read: it is asleep (or static) and did not fall asleep in `step`, the last one. The
/// step in which a body fell asleep is kept in its Bullet object's second user index.
[[nodiscard]] inline bool Frozen(const btCollisionObject* object, int step) {
    return object && !object->isActive() && object->getUserIndex2() != step;
}

/// The collider of a Bullet object (child `index` of a body's compound), or nullptr.
[[nodiscard]] ColliderProxy* ProxyOf(const btCollisionObject* object, int index);
[[nodiscard]] PhysicsEntry* EntryOf(const btCollisionObject* object);

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
[[nodiscard]] bool Finite(const Vector3& v);
[[nodiscard]] bool Finite(const Quaternion& q);

// Broadphase groups: a pair needs a Rigidbody on at least one side; queries see everything.
inline constexpr int kStaticGroup = 1;
inline constexpr int kBodyGroup = 2;
inline constexpr int kQueryGroup = 4;

/// Bullet's pools of contact manifolds and pair algorithms, sized for a scene of some hundred
/// bodies: its defaults (4,096 of each) write ~5 MiB when the world is made, a 2 ms stall in the
/// frame that first needs physics. Past a pool's end Bullet takes from the heap, only when new
/// pairs begin to touch.
[[nodiscard]] inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

/// Keeps pairs whose groups match and that belong to different objects.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// A touching pair of colliders, `low` being the one that joined first.
struct PairState {
    ColliderProxy* low = nullptr;
    ColliderProxy* high = nullptr;
    bool trigger = false;
};

/// One manifold point of a step, seen as a pair of colliders.
struct ContactRecord {
    ColliderProxy* low = nullptr;
    ColliderProxy* high = nullptr;
    float distance = 0;
    Vector3 pointLow{0, 0, 0};
    Vector3 pointHigh{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from high towards low
    std::uint32_t order = 0;  // Bullet's order of manifolds and points, to break ties
};

/// A touching point kept for a collision event.
struct RawContact {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from high towards low
};

enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

struct PendingEvent {
    EventKind kind = EventKind::TriggerEnter;
    Ref<Collider> low;
    Ref<Collider> high;
    std::uint32_t lowId = 0;
    std::uint32_t highId = 0;
    std::uint32_t firstContact = 0;
    std::uint32_t contactCount = 0;
    Vector3 lowVelocity{0, 0, 0};
    Vector3 highVelocity{0, 0, 0};
    std::uint8_t delivered = 0;  // sides told so far: 1 low, 2 high
    bool cancelled = false;
    bool done = false;
};

/// A trigger exit owed to a collider whose partner left the world.
struct LeaveExit {
    Ref<Collider> receiver;
    Ref<Collider> other;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(Engine& engine);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Membership (PhysicsWorld.cpp).
    detail::PhysicsEntry& EntryFor(GameObject& object);
    /// Forgets the record of an object that has no collider and no Rigidbody left in the world.
    void DropEntry(detail::PhysicsEntry& entry);
    void Rebuild(detail::PhysicsEntry& entry);
    void Teardown(detail::PhysicsEntry& entry);
    /// Builds the collider's shape at the object's world scale, or logs why it cannot.
    void BuildShape(detail::ColliderProxy& proxy, const Vector3& scale);
    void BuildStatic(detail::PhysicsEntry& entry, const btTransform& pose);
    void BuildBody(detail::PhysicsEntry& entry, const btTransform& pose);
    void AddOwnObject(detail::ColliderProxy& proxy, const btTransform& pose, bool moving);
    void WakeTouching(const btCollisionObject& object);
    void WakeAround(const btCollisionObject& object);

    // Each step (PhysicsWorld.cpp).
    void Step();
    void Sync();
    void SyncEntry(detail::PhysicsEntry& entry);
    void ApplySettings(detail::PhysicsEntry& entry);
    /// The Rigidbody's mass, or 1 (logged once) when it is not finite and above 0.
    float UsableMass(detail::PhysicsEntry& entry);
    /// Applies a Rigidbody's changed settings now, so that a velocity or force given right after
    /// (a released stone: isKinematic false, then a throw) acts on the body as it now is.
    void Refresh(detail::PhysicsEntry& entry);
    void Place(detail::PhysicsEntry& entry, const btTransform& pose);
    void WriteBack();
    /// Has the entry synced before the next step or query.
    void Queue(detail::PhysicsEntry& entry);
    void Unqueue(detail::PhysicsEntry& entry);

    // Contacts and callbacks (PhysicsEvents.cpp).
    void GatherContacts();
    void Deliver();
    void DeliverEvent(detail::PendingEvent& event);
    void Leave(detail::ColliderProxy& proxy, std::vector<detail::LeaveExit>& exits);
    void DeliverLeaveExits(const std::vector<detail::LeaveExit>& exits);
    /// Calls `call` on every live behaviour of `receiver`'s object while `other` lives and `event`
    /// (if any) is not cancelled.
    template <class F>
    void Notify(Collider& receiver, const Ref<Collider>& other, const detail::PendingEvent* event, F&& call);
    [[nodiscard]] btVector3 VelocityOf(const detail::ColliderProxy& proxy) const;
    /// True while `ref` is the collider that joined the world as `id` and is still in it.
    [[nodiscard]] static bool InWorld(const Ref<Collider>& ref, std::uint32_t id);


    Engine& engine;
    int systemId = 0;
    btDefaultCollisionConfiguration configuration{detail::PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    detail::PairFilter filter;
    Vector3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<detail::PhysicsEntry>> entries;
    std::uint32_t nextProxyId = 1;
    std::vector<detail::PhysicsEntry*> dirty;  // entries to sync (nullptr: dropped meanwhile)
    std::vector<detail::PhysicsEntry*> wasAwake;  // the bodies awake after the step before the last
    int steps = 0;  // steps taken (wrapping), for Frozen
    float lastStep = 0;  // the fixed delta time of the last step

    // Reused every step, so a steady step allocates nothing.
    std::vector<detail::ContactRecord> records;
    std::vector<detail::PairState> pairs;  // touching pairs after the last step, by (low, high) id
    std::vector<detail::PairState> nextPairs;
    std::vector<detail::PendingEvent> pending;
    std::vector<detail::RawContact> contacts;
    std::deque<std::vector<Ref<Behaviour>>> receivers;  // one list per nesting level of Notify
    int notifyDepth = 0;
};

}  // namespace kiko
