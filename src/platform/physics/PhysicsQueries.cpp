// Ray and overlap queries. Each first brings the world up to date with the transforms, so game
// code sees what it just moved.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace kiko {
namespace {

using detail::ColliderProxy;

// Rays longer than this are cut: Bullet works in single precision.
constexpr float kMaxRayLength = 100000;
// Contacts this deep or shallower count as touching in an overlap query.
constexpr float kTouching = 1e-4f;

struct NearestRayHit final : btCollisionWorld::RayResultCallback {
    explicit NearestRayHit(bool hitTriggers) : m_hitTriggers(hitTriggers) {
        m_collisionFilterGroup = detail::kQueryGroup;
        m_collisionFilterMask = detail::kStaticGroup | detail::kBodyGroup;
    }

    // Bullet casts only into shapes, so one that holds the origin is never hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a body's compound shape Bullet names the child it hit.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = detail::ProxyOf(result.m_collisionObject, child);
        if (!p || (p->params.isTrigger && !m_hitTriggers)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = p;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool m_hitTriggers;
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& query, std::vector<ColliderProxy*>& found) : m_query(query), m_found(found) {
        m_collisionFilterGroup = detail::kQueryGroup;
        m_collisionFilterMask = detail::kStaticGroup | detail::kBodyGroup;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int /*partA*/, int indexA,
                             const btCollisionObjectWrapper* b, int /*partB*/, int indexB) override {
        // Bullet reports near misses too; only touching points count.
        if (point.getDistance() > kTouching) return 0;
        const bool queryIsA = a->getCollisionObject() == &m_query;
        ColliderProxy* p = queryIsA ? detail::ProxyOf(b->getCollisionObject(), indexB)
                                    : detail::ProxyOf(a->getCollisionObject(), indexA);
        if (p && std::find(m_found.begin(), m_found.end(), p) == m_found.end()) m_found.push_back(p);
        return 0;
    }

private:
    const btCollisionObject& m_query;
    std::vector<ColliderProxy*>& m_found;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           bool hitTriggers) {
    const float length = glm::length(direction);
    if (!detail::Finite(origin) || !detail::Finite(direction) || !(length > 0) || !(maxDistance > 0)) return false;
    const float distance = std::min(maxDistance, kMaxRayLength);
    const Vector3 to = origin + direction / length * distance;
    m_impl->Sync();
    NearestRayHit nearest(hitTriggers);
    m_impl->world.rayTest(detail::ToBullet(origin), detail::ToBullet(to), nearest);
    if (!nearest.hit) return false;
    const float fraction = nearest.m_closestHitFraction;
    hit.point = origin + (to - origin) * fraction;
    hit.normal = glm::normalize(detail::FromBullet(nearest.normal));
    hit.distance = distance * fraction;
    hit.collider = nearest.hit->collider;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius) {
    std::vector<Collider*> out;
    if (!detail::Finite(center) || !(radius > 0) || !std::isfinite(radius)) return out;
    m_impl->Sync();
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBullet(center)));
    std::vector<ColliderProxy*> found;
    OverlapCollector collector(query, found);
    m_impl->world.contactTest(&query, collector);
    std::sort(found.begin(), found.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    out.reserve(found.size());
    for (const ColliderProxy* p : found) out.push_back(p->collider);
    return out;
}

}  // namespace kiko
