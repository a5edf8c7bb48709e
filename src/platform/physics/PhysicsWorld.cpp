// Sections: helpers; life of the world; membership; building Bullet objects; each step.

#include "platform/physics/PhysicsWorldImpl.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kiko {
namespace detail {

// ---- Helpers ------------------------------------------------------------------------------

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

ShapeKind KindOf(const Collider& collider) {
    if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
    return ShapeKind::None;
}

ShapeParams ReadShape(const Collider& collider, ShapeKind kind) {
    ShapeParams p;
    p.kind = kind;
    p.center = collider.center();
    p.isTrigger = collider.isTrigger();
    switch (kind) {
        case ShapeKind::Box: p.size = static_cast<const BoxCollider&>(collider).size(); break;
        case ShapeKind::Sphere: p.size.x = static_cast<const SphereCollider&>(collider).radius(); break;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            p.size = {capsule.radius(), capsule.height(), 0};
            break;
        }
        case ShapeKind::None: break;
    }
    return p;
}

ColliderProxy* ProxyOf(const btCollisionObject* object, int index) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kProxyTag) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != kEntryTag) return nullptr;
    const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
    const auto& children = entry->children;
    if (index >= 0 && static_cast<std::size_t>(index) < children.size()) return children[static_cast<std::size_t>(index)];
    return children.size() == 1 ? children.front() : nullptr;
}

PhysicsEntry* EntryOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kProxyTag) return static_cast<ColliderProxy*>(object->getUserPointer())->entry;
    if (object->getUserIndex() == kEntryTag) return static_cast<PhysicsEntry*>(object->getUserPointer());
    return nullptr;
}

PhysicsEntry::PhysicsEntry(PhysicsWorld::Impl& world, GameObject& owner) : impl(world), object(&owner) {
    owner.transform.SetWatcher(this);
}

PhysicsEntry::~PhysicsEntry() { object->transform.SetWatcher(nullptr); }

void PhysicsEntry::TransformChanged() { impl.Queue(*this); }

void DynamicsWorld::synchronizeMotionStates() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive()) continue;
        synchronizeSingleMotionState(body);
        if (!body->isStaticOrKinematicObject() && body->getUserIndex() == kEntryTag)
            awake.push_back(static_cast<PhysicsEntry*>(body->getUserPointer()));
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const PhysicsEntry* x = EntryOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const PhysicsEntry* y = EntryOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // The colliders of one object never touch each other (a body's triggers and its solids), nor
    // does a body touch the colliders of the objects below it, which ride along with it.
    if (!x || !y || x == y) return false;
    if (x->rigidbody && y->object->transform.IsChildOf(x->object->transform)) return false;
    if (y->rigidbody && x->object->transform.IsChildOf(y->object->transform)) return false;
    return true;
}

}  // namespace detail

namespace {

using detail::ColliderProxy;
using detail::PhysicsEntry;
using detail::ShapeKind;

// A body slower than this for two seconds falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Cached values are compared bit for bit, so that a NaN compares equal to itself and bad data is
// reported once instead of in every step.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const Quaternion& a, const Quaternion& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
bool Same(const detail::ShapeParams& a, const detail::ShapeParams& b) {
    return a.kind == b.kind && a.isTrigger == b.isTrigger && Same(a.size, b.size) && Same(a.center, b.center);
}

std::string Text(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

// Bullet damps by (1 - d)^dt per step; a drag of k per second slows by 1 / (1 + k·dt) per step.
btScalar Damping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasConstraint(c, x) ? 0.0f : 1.0f, HasConstraint(c, y) ? 0.0f : 1.0f, HasConstraint(c, z) ? 0.0f : 1.0f};
}

float Volume(const ColliderProxy& p) {
    constexpr float pi = 3.14159265f;
    const btVector3& d = p.dims;
    switch (p.kind) {
        case ShapeKind::Box: return 8 * d.x() * d.y() * d.z();
        case ShapeKind::Sphere: return 4.0f / 3 * pi * d.x() * d.x() * d.x();
        case ShapeKind::Capsule: return pi * d.x() * d.x() * (2 * d.y() + 4.0f / 3 * d.x());
        case ShapeKind::None: break;
    }
    return 0;
}

// The smallest extent of a shape, for continuous collision of fast bodies.
float Thickness(const ColliderProxy& p) {
    const btVector3& d = p.dims;
    return p.kind == ShapeKind::Box ? std::min({d.x(), d.y(), d.z()}) : d.x();
}

}  // namespace

// ---- Life of the world --------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    world.setGravity(detail::ToBullet(gravity));
    // Motion states then hold the bodies' poses as the step left them, not interpolated ones.
    world.setLatencyMotionStateInterpolation(false);
    // Static colliders are moved by hand (with their bounds); only moving bodies need the update.
    world.setForceUpdateAllAabbs(false);
    // Resting bodies settle 1 mm into what holds them instead of exactly on it: at exactly zero
    // a body made of several colliders keeps losing and regaining its contacts.
    world.getSolverInfo().m_linearSlop = 0.001f;
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& entry : entries) Teardown(*entry);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {
    m_impl->systemId = engine.AddSystem(FramePhase::PhysicsSimulation, [this] { m_impl->Step(); });
}

// The engine destroys its services after its objects, so no component is in the world by now.
PhysicsWorld::~PhysicsWorld() { m_impl->engine.RemoveSystem(m_impl->systemId); }

Vector3 PhysicsWorld::Gravity() const { return m_impl->gravity; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!detail::Finite(gravity)) {
        Log::Error(fmt::format("Physics gravity {} is not finite; it stays {}", Text(gravity), Text(m_impl->gravity)));
        return;
    }
    m_impl->gravity = gravity;
    m_impl->world.setGravity(detail::ToBullet(gravity));
    for (auto& entry : m_impl->entries) {
        if (!entry->Dynamic()) continue;
        entry->body->activate(true);
        m_impl->Queue(*entry);
    }
}

// ---- Membership ---------------------------------------------------------------------------

PhysicsEntry& PhysicsWorld::Impl::EntryFor(GameObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->m_proxy) return *c->m_proxy->entry;
        if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->m_entry) return *r->m_entry;
    }
    auto entry = std::make_unique<PhysicsEntry>(*this, object);
    entry->index = entries.size();
    entries.push_back(std::move(entry));
    return *entries.back();
}

void PhysicsWorld::Impl::DropEntry(PhysicsEntry& entry) {
    Teardown(entry);
    Unqueue(entry);
    const std::size_t index = entry.index;
    std::swap(entries[index], entries.back());
    entries[index]->index = index;
    entries.pop_back();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& impl = *m_impl;
    collider.m_world = this;
    PhysicsEntry& entry = impl.EntryFor(collider.gameObject());
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->ref = &collider;
    proxy->id = impl.nextProxyId++;
    proxy->entry = &entry;
    proxy->kind = detail::KindOf(collider);
    const bool shaped = proxy->kind != ShapeKind::None;
    collider.m_proxy = proxy.get();
    entry.colliders.push_back(std::move(proxy));
    if (shaped) {
        for (const Transform* t = collider.transform().Parent(); t; t = t->Parent()) {
            const Rigidbody* above = t->Owner().GetComponent<Rigidbody>();
            if (above && above->IsActiveAndEnabled()) {
                Log::Warning(fmt::format("{} on '{}' is not part of the Rigidbody on '{}': only colliders on the "
                                         "body's own object are; it is a static collider",
                                         collider.Type().name, collider.gameObject().Path(), t->Owner().Path()));
                break;
            }
        }
    }
    impl.Rebuild(entry);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& impl = *m_impl;
    ColliderProxy* proxy = collider.m_proxy;
    if (!proxy) return;
    std::vector<detail::LeaveExit> exits;
    impl.Leave(*proxy, exits);
    PhysicsEntry& entry = *proxy->entry;
    // Bullet's objects point at the proxy and its shape, so they go first.
    impl.Teardown(entry);
    std::erase_if(entry.colliders, [proxy](const auto& p) { return p.get() == proxy; });
    collider.m_proxy = nullptr;
    if (entry.colliders.empty() && !entry.rigidbody)
        impl.DropEntry(entry);
    else
        impl.Rebuild(entry);
    // Game code runs only once the world is consistent again.
    impl.DeliverLeaveExits(exits);
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
    Impl& impl = *m_impl;
    body.m_world = this;
    PhysicsEntry& entry = impl.EntryFor(body.gameObject());
    if (entry.rigidbody) {
        Log::Warning(fmt::format("'{}' has more than one Rigidbody; only the first one moves it", body.gameObject().Path()));
        return;
    }
    entry.rigidbody = &body;
    body.m_entry = &entry;
    impl.Rebuild(entry);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) {
    Impl& impl = *m_impl;
    if (!body.m_entry) return;
    PhysicsEntry& entry = *body.m_entry;
    if (entry.Dynamic()) {
        body.m_velocity = detail::FromBullet(entry.body->getLinearVelocity());
        body.m_angularVelocity = detail::FromBullet(entry.body->getAngularVelocity());
    }
    impl.Teardown(entry);
    entry.rigidbody = nullptr;
    body.m_entry = nullptr;
    if (entry.colliders.empty())
        impl.DropEntry(entry);
    else
        impl.Rebuild(entry);
}

// ---- Building Bullet objects ----------------------------------------------------------------

void PhysicsWorld::Impl::Teardown(PhysicsEntry& entry) {
    // Bodies that rested on what goes away must fall.
    if (entry.body) {
        WakeTouching(*entry.body);
        world.removeRigidBody(entry.body.get());
    }
    if (entry.awakeSlot != PhysicsEntry::kNoSlot) {
        wasAwake[entry.awakeSlot] = nullptr;
        entry.awakeSlot = PhysicsEntry::kNoSlot;
    }
    entry.body.reset();
    entry.motion.reset();
    entry.compound.reset();
    entry.empty.reset();
    entry.children.clear();
    for (auto& proxy : entry.colliders) {
        if (proxy->object) {
            WakeTouching(*proxy->object);
            world.removeCollisionObject(proxy->object.get());
            proxy->object.reset();
        }
        proxy->shape.reset();
        proxy->child = -1;
        proxy->valid = false;
    }
    entry.inWorld = false;
}

void PhysicsWorld::Impl::Rebuild(PhysicsEntry& entry) {
    if (entry.Dynamic() && entry.rigidbody) {
        entry.rigidbody->m_velocity = detail::FromBullet(entry.body->getLinearVelocity());
        entry.rigidbody->m_angularVelocity = detail::FromBullet(entry.body->getAngularVelocity());
    }
    Teardown(entry);
    const Transform& t = entry.object->transform;
    entry.position = t.Position();
    entry.rotation = t.Rotation();
    entry.scale = t.LossyScale();
    for (auto& proxy : entry.colliders) proxy->params = detail::ReadShape(*proxy->collider, proxy->kind);
    if (!detail::Finite(entry.position) || !detail::Finite(entry.rotation) || !detail::Finite(entry.scale)) {
        if (!entry.finiteReported)
            Log::Error(fmt::format("'{}' has a position, rotation or scale that is not finite; its colliders are left "
                                   "out of the physics world",
                                   entry.object->Path()));
        entry.finiteReported = true;
        return;
    }
    entry.finiteReported = false;
    for (auto& proxy : entry.colliders) BuildShape(*proxy, entry.scale);
    const btTransform pose(detail::ToBullet(entry.rotation), detail::ToBullet(entry.position));
    if (entry.rigidbody)
        BuildBody(entry, pose);
    else
        BuildStatic(entry, pose);
    entry.inWorld = true;
}

void PhysicsWorld::Impl::BuildShape(ColliderProxy& proxy, const Vector3& scale) {
    const detail::ShapeParams& p = proxy.params;
    if (p.kind == ShapeKind::None) return;
    const Vector3 s = glm::abs(scale);
    auto reject = [&](const std::string& what) {
        Log::Error(fmt::format("{} on '{}' has {} at world scale {}: sizes must be finite and above 0, so it is left "
                               "out of the physics world",
                               proxy.collider->Type().name, proxy.collider->gameObject().Path(), what, Text(scale)));
    };
    if (!detail::Finite(p.center)) return reject("center " + Text(p.center));
    switch (p.kind) {
        case ShapeKind::Box: {
            const Vector3 half = 0.5f * p.size * s;
            if (!(half.x > 0 && half.y > 0 && half.z > 0) || !detail::Finite(half)) return reject("size " + Text(p.size));
            auto box = std::make_unique<btBoxShape>(detail::ToBullet(half));
            // The margin lies inside the box; a thin box needs a thinner one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            proxy.dims = detail::ToBullet(half);
            proxy.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            const float r = p.size.x * std::max({s.x, s.y, s.z});
            if (!(r > 0) || !std::isfinite(r)) return reject(fmt::format("radius {}", p.size.x));
            proxy.dims = {r, 0, 0};
            proxy.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeKind::Capsule: {
            const float r = p.size.x * std::max(s.x, s.z);
            const float h = p.size.y * s.y;
            if (!(r > 0 && h > 0) || !std::isfinite(r) || !std::isfinite(h))
                return reject(fmt::format("radius {} and height {}", p.size.x, p.size.y));
            const float cylinder = h - 2 * r;
            proxy.dims = {r, std::max(cylinder, 0.0f) / 2, 0};
            if (cylinder > 0)
                proxy.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                proxy.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeKind::None: break;
    }
    proxy.local = btTransform(btQuaternion::getIdentity(), detail::ToBullet(p.center * scale));
    proxy.valid = true;
}

void PhysicsWorld::Impl::AddOwnObject(ColliderProxy& proxy, const btTransform& pose, bool moving) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(proxy.shape.get());
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (proxy.params.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(pose * proxy.local);
    object->setUserPointer(&proxy);
    object->setUserIndex(detail::kProxyTag);
    // A moving collider is always tested; a static one only against awake bodies.
    object->setActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const int group = moving ? detail::kBodyGroup : detail::kStaticGroup;
    const int mask = detail::kBodyGroup | detail::kQueryGroup | (moving ? detail::kStaticGroup : 0);
    world.addCollisionObject(object.get(), group, mask);
    // Bullet pads the bounds of what it moves by the contact threshold, but not of what it adds;
    // without the padding a ball resting exactly on a static box loses its pair now and then.
    world.updateSingleAabb(object.get());
    proxy.object = std::move(object);
    if (!moving) WakeAround(*proxy.object);
}

void PhysicsWorld::Impl::BuildStatic(PhysicsEntry& entry, const btTransform& pose) {
    for (auto& proxy : entry.colliders)
        if (proxy->valid) AddOwnObject(*proxy, pose, false);
}

void PhysicsWorld::Impl::BuildBody(PhysicsEntry& entry, const btTransform& pose) {
    Rigidbody& rb = *entry.rigidbody;
    entry.kinematic = rb.m_isKinematic;
    std::vector<ColliderProxy*> solids;
    for (auto& proxy : entry.colliders)
        if (proxy->valid && !proxy->params.isTrigger) solids.push_back(proxy.get());

    btCollisionShape* shape = nullptr;
    if (solids.empty()) {
        // A body without solid colliders still moves (and carries its triggers); it touches nothing.
        entry.empty = std::make_unique<btEmptyShape>();
        shape = entry.empty.get();
        entry.principal.setIdentity();
        entry.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of 0.5 m radius
    } else if (solids.size() == 1) {
        // One shape needs no compound; the body's frame sits at the shape's centre.
        shape = solids[0]->shape.get();
        solids[0]->child = 0;
        entry.principal = solids[0]->local;
        shape->calculateLocalInertia(1, entry.unitInertia);
        entry.children = solids;
    } else {
        entry.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (std::size_t i = 0; i < solids.size(); ++i) {
            entry.compound->addChildShape(solids[i]->local, solids[i]->shape.get());
            solids[i]->child = static_cast<int>(i);
        }
        // The body turns about its centre of mass, with the masses in proportion to the volumes.
        std::vector<btScalar> masses;
        float total = 0;
        for (const ColliderProxy* s : solids) total += Volume(*s);
        for (const ColliderProxy* s : solids) masses.push_back(Volume(*s) / total);
        entry.compound->calculatePrincipalAxisTransform(masses.data(), entry.principal, entry.unitInertia);
        const btTransform toPrincipal = entry.principal.inverse();
        for (int i = 0; i < entry.compound->getNumChildShapes(); ++i)
            entry.compound->updateChildTransform(i, toPrincipal * entry.compound->getChildTransform(i), false);
        entry.compound->recalculateLocalAabb();
        shape = entry.compound.get();
        entry.children = solids;
    }
    entry.principalInverse = entry.principal.inverse();

    const float mass = entry.kinematic ? 0.0f : UsableMass(entry);
    entry.motion = std::make_unique<btDefaultMotionState>(pose * entry.principal);
    btRigidBody::btRigidBodyConstructionInfo info(mass, entry.motion.get(), shape, entry.unitInertia * mass);
    entry.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *entry.body;
    body.setUserPointer(&entry);
    body.setUserIndex(detail::kEntryTag);
    // Gravity is set per body whenever the body is synced (useGravity).
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (entry.kinematic) {
        // A kinematic body's motion comes from its transform alone; it starts afresh when it is released.
        rb.m_velocity = Vector3(0);
        rb.m_angularVelocity = Vector3(0);
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's defaults (0.8 m/s, 1 rad/s) would stop a slowly drifting or turning body dead.
        body.setSleepingThresholds(kSleepLinear, kSleepAngular);
        float thinnest = 0;
        for (const ColliderProxy* s : solids) thinnest = thinnest > 0 ? std::min(thinnest, Thickness(*s)) : Thickness(*s);
        if (thinnest > 0) {
            // Fast small bodies (a thrown stone) are swept instead of passing through thin walls.
            body.setCcdMotionThreshold(thinnest);
            body.setCcdSweptSphereRadius(0.8f * thinnest);
        }
    }
    const int mask = solids.empty() ? 0 : (detail::kStaticGroup | detail::kBodyGroup | detail::kQueryGroup);
    world.addRigidBody(&body, detail::kBodyGroup, mask);
    entry.writtenPosition = entry.position;
    entry.writtenRotation = entry.rotation;
    if (!entry.kinematic) {
        entry.settingsApplied = false;
        ApplySettings(entry);
        body.setLinearVelocity(detail::ToBullet(rb.m_velocity) * body.getLinearFactor());
        body.setAngularVelocity(detail::ToBullet(rb.m_angularVelocity) * body.getAngularFactor());
        entry.preStepVelocity = body.getLinearVelocity();
    }
    for (auto& proxy : entry.colliders)
        if (proxy->valid && proxy->params.isTrigger) AddOwnObject(*proxy, pose, true);
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject& object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &object ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    for (auto& entry : entries) {
        if (!entry->Dynamic() || entry->body->isActive()) continue;
        btVector3 bodyMin;
        btVector3 bodyMax;
        entry->body->getAabb(bodyMin, bodyMax);
        if (TestAabbAgainstAabb2(min, max, bodyMin, bodyMax)) entry->body->activate(true);
    }
}

// ---- Each step ------------------------------------------------------------------------------

void PhysicsWorld::Impl::Step() {
    const auto dt = static_cast<btScalar>(engine.GetClock().fixedDeltaTime);
    if (!Same(dt, lastStep)) {
        // The drags are turned into Bullet's damping per step.
        lastStep = dt;
        for (auto& entry : entries)
            if (entry->Dynamic()) Queue(*entry);
    }
    Sync();
    // Bullet keeps a manifold's points from step to step, which suits the solver; pairs that do not
    // respond (triggers, kinematic against static) sink deep into each other, and their old points
    // would outlive the overlap. Their points are made afresh in each step that tests them.
    // Pairs whose sides both sleep are not tested, which is the cheapest check, so it comes first.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if ((a->isActive() || b->isActive()) && !dispatcher.needsResponse(a, b) && dispatcher.needsCollision(a, b))
            m->clearManifold();
    }
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
    Deliver();
}

void PhysicsWorld::Impl::Queue(PhysicsEntry& entry) {
    if (entry.queued) return;
    entry.queued = true;
    entry.queueSlot = dirty.size();
    dirty.push_back(&entry);
}

void PhysicsWorld::Impl::Unqueue(PhysicsEntry& entry) {
    if (!entry.queued) return;
    dirty[entry.queueSlot] = nullptr;
    entry.queued = false;
}

void PhysicsWorld::Impl::Sync() {
    // Syncing an entry may queue others (a body moved by MovePosition moves the colliders below
    // it): they join the end of the list and are synced in the same pass.
    for (std::size_t i = 0; i < dirty.size(); ++i) {  // NOLINT(modernize-loop-convert): the list grows
        PhysicsEntry* entry = dirty[i];
        if (!entry) continue;
        SyncEntry(*entry);
        entry->queued = false;
    }
    dirty.clear();
}

void PhysicsWorld::Impl::SyncEntry(PhysicsEntry& entry) {
    Transform& t = entry.object->transform;
    Rigidbody* rb = entry.rigidbody;
    if (rb && rb->m_movePosition) t.SetPosition(*std::exchange(rb->m_movePosition, std::nullopt));
    if (rb && rb->m_moveRotation) t.SetRotation(*std::exchange(rb->m_moveRotation, std::nullopt));
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    bool rebuild = !Same(t.LossyScale(), entry.scale) || (rb && rb->m_isKinematic != entry.kinematic);
    for (const auto& proxy : entry.colliders)
        rebuild = rebuild || !Same(detail::ReadShape(*proxy->collider, proxy->kind), proxy->params);
    if (entry.inWorld)
        rebuild = rebuild || !detail::Finite(position) || !detail::Finite(rotation);
    else  // left out for a transform that was not finite: try again once it changes
        rebuild = rebuild || !Same(position, entry.position) || !Same(rotation, entry.rotation);
    if (rebuild) {
        Rebuild(entry);
        return;
    }
    if (!entry.inWorld) return;

    const btTransform pose(detail::ToBullet(rotation), detail::ToBullet(position));
    const bool moved = !Same(position, entry.position) || !Same(rotation, entry.rotation);
    if (entry.Dynamic()) {
        ApplySettings(entry);
        btRigidBody& body = *entry.body;
        if (!Same(position, entry.writtenPosition) || !Same(rotation, entry.writtenRotation)) {
            // Game code placed the object: the body jumps there, keeping its velocity.
            const btTransform bodyPose = pose * entry.principal;
            body.setWorldTransform(bodyPose);
            body.setInterpolationWorldTransform(bodyPose);
            entry.motion->setWorldTransform(bodyPose);
            body.activate(true);
            world.updateSingleAabb(&body);
            entry.writtenPosition = position;
            entry.writtenRotation = rotation;
        }
        if (moved) {
            for (auto& proxy : entry.colliders) {
                if (!proxy->object) continue;
                proxy->object->setWorldTransform(pose * proxy->local);
                world.updateSingleAabb(proxy->object.get());
            }
        }
        entry.preStepVelocity = body.getLinearVelocity();
    } else if (moved) {
        Place(entry, pose);
    }
    entry.position = position;
    entry.rotation = rotation;
}

float PhysicsWorld::Impl::UsableMass(PhysicsEntry& entry) {
    const float mass = entry.rigidbody->m_mass;
    const bool ok = mass > 0 && std::isfinite(mass);
    if (!ok && !entry.massReported)
        Log::Error(fmt::format("Rigidbody on '{}' has mass {}: a mass must be finite and above 0; 1 is used",
                               entry.object->Path(), mass));
    entry.massReported = !ok;
    entry.mass = mass;
    return ok ? mass : 1.0f;
}

void PhysicsWorld::Impl::ApplySettings(PhysicsEntry& entry) {
    Rigidbody& rb = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    const bool all = !entry.settingsApplied;  // a new body: set everything
    entry.settingsApplied = true;
    bool wake = false;
    if (!all && !Same(rb.m_mass, entry.mass)) {
        const float mass = UsableMass(entry);
        body.setMassProps(mass, entry.unitInertia * mass);
        body.updateInertiaTensor();
        wake = true;
    }
    if (all || rb.m_useGravity != entry.useGravity) {
        entry.useGravity = rb.m_useGravity;
        wake = true;
    }
    // Set at every sync: after a mass change, and when the world's gravity changes.
    body.setGravity(rb.m_useGravity ? detail::ToBullet(gravity) : btVector3(0, 0, 0));
    if (all || rb.m_constraints != entry.constraints) {
        using C = RigidbodyConstraints;
        entry.constraints = rb.m_constraints;
        const btVector3 linear = Factors(rb.m_constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
        const btVector3 angular = Factors(rb.m_constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
        wake = true;
    }
    const auto dt = static_cast<float>(engine.GetClock().fixedDeltaTime);
    if (all || !Same(rb.m_drag, entry.drag) || !Same(rb.m_angularDrag, entry.angularDrag) ||
        !Same(dt, entry.dampingStep)) {
        entry.drag = rb.m_drag;
        entry.angularDrag = rb.m_angularDrag;
        entry.dampingStep = dt;
        body.setDamping(Damping(rb.m_drag, dt), Damping(rb.m_angularDrag, dt));
    }
    if (wake) body.activate(true);
}

void PhysicsWorld::Impl::Refresh(PhysicsEntry& entry) {
    if (!entry.inWorld) return;
    if (entry.rigidbody->m_isKinematic != entry.kinematic) {
        Rebuild(entry);
    } else if (entry.Dynamic()) {
        ApplySettings(entry);
    }
}

void PhysicsWorld::Impl::Place(PhysicsEntry& entry, const btTransform& pose) {
    for (auto& proxy : entry.colliders) {
        if (!proxy->object) continue;
        // Sleeping bodies are not tested against static colliders: wake those it leaves and meets.
        if (!entry.body) WakeAround(*proxy->object);
        proxy->object->setWorldTransform(pose * proxy->local);
        world.updateSingleAabb(proxy->object.get());
        if (!entry.body) WakeAround(*proxy->object);
    }
    if (entry.body) {
        // Bullet reads a kinematic body's target from its motion state and derives its velocity.
        const btTransform bodyPose = pose * entry.principal;
        entry.motion->setWorldTransform(bodyPose);
        entry.body->setWorldTransform(bodyPose);
        world.updateSingleAabb(entry.body.get());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    steps = (steps + 1) & 0x7fffffff;
    // A body that was awake after the step before and is not now fell asleep in this one.
    for (PhysicsEntry* entry : wasAwake) {
        if (!entry) continue;
        entry->awakeSlot = PhysicsEntry::kNoSlot;
        if (entry->body->isActive()) continue;
        entry->body->setUserIndex2(steps);
        entry->preStepVelocity = entry->body->getLinearVelocity();
    }
    wasAwake.clear();
    for (PhysicsEntry* entry : world.awake) {
        entry->awakeSlot = wasAwake.size();
        wasAwake.push_back(entry);
        const btTransform pose = entry->body->getWorldTransform() * entry->principalInverse;
        Transform& t = entry->object->transform;
        t.SetPosition(detail::FromBullet(pose.getOrigin()));
        t.SetRotation(detail::FromBullet(pose.getRotation()));
        // Read back, so that the next step can tell game code's moves from ours.
        entry->writtenPosition = t.Position();
        entry->writtenRotation = t.Rotation();
        // Its velocity before the next step is read then.
        Queue(*entry);
    }
    world.awake.clear();
}

}  // namespace kiko
