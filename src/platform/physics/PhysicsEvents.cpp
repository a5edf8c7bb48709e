// Contacts of a step turned into trigger and collision callbacks, and the exits owed when a
// collider leaves the world.
//
// After each step every manifold point of Bullet's narrow phase is read as a pair of colliders.
// A pair starts touching when its nearest point is at most 0 m apart (triggers: a true overlap,
// which the bounding-box tests of the broad phase alone cannot tell) or at most the contact offset
// (solids), and stays touching while Bullet keeps any point for it. Pairs are kept sorted by the
// colliders' join order, so the callbacks come in a repeatable order. A manifold that Bullet did
// not test (both sides asleep or static through the step) is not read: its pair keeps its state.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <limits>

namespace kiko {
namespace {

using detail::ColliderProxy;
using detail::EventKind;
using detail::PendingEvent;

// Solid colliders this close count as touching, as a contact offset does.
constexpr float kContactOffset = 0.01f;

bool Before(const ColliderProxy* aLow, const ColliderProxy* aHigh, const ColliderProxy* bLow, const ColliderProxy* bHigh) {
    return aLow->id != bLow->id ? aLow->id < bLow->id : aHigh->id < bHigh->id;
}

bool SamePair(const detail::PairState& s, const detail::ContactRecord& r) {
    return s.low == r.low && s.high == r.high;
}

const btCollisionObject* BulletObject(const ColliderProxy& proxy) {
    return proxy.object ? proxy.object.get() : proxy.entry->body.get();
}

// A pair that Bullet did not test keeps its state while a sleeping body is still part of it (a
// collider that lost its Rigidbody leaves pairs that no longer count).
bool Frozen(const detail::PairState& s, int step) {
    return (s.low->entry->body || s.high->entry->body) && detail::Frozen(BulletObject(*s.low), step) &&
           detail::Frozen(BulletObject(*s.high), step);
}

}  // namespace

bool PhysicsWorld::Impl::InWorld(const Ref<Collider>& ref, std::uint32_t id) {
    const Collider* c = ref.Get();
    return c && c->m_proxy && c->m_proxy->id == id;
}

btVector3 PhysicsWorld::Impl::VelocityOf(const ColliderProxy& proxy) const {
    const detail::PhysicsEntry& entry = *proxy.entry;
    if (!entry.body) return {0, 0, 0};
    return entry.kinematic ? entry.body->getLinearVelocity() : entry.preStepVelocity;
}

void PhysicsWorld::Impl::GatherContacts() {
    records.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (detail::Frozen(m->getBody0(), steps) && detail::Frozen(m->getBody1(), steps)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            ColliderProxy* a = detail::ProxyOf(m->getBody0(), point.m_index0);
            ColliderProxy* b = detail::ProxyOf(m->getBody1(), point.m_index1);
            if (!a || !b || a->entry == b->entry) continue;
            const bool swap = b->id < a->id;
            const Vector3 onA = detail::FromBullet(point.getPositionWorldOnA());
            const Vector3 onB = detail::FromBullet(point.getPositionWorldOnB());
            // Bullet's normal points from B towards A.
            const Vector3 normal = detail::FromBullet(point.m_normalWorldOnB);
            records.push_back(detail::ContactRecord{swap ? b : a, swap ? a : b, point.getDistance(), swap ? onB : onA,
                                                    swap ? onA : onB, swap ? -normal : normal,
                                                    static_cast<std::uint32_t>(records.size())});
        }
    }
    // Ties keep Bullet's order of manifolds and points, which is itself repeatable (and std::sort,
    // unlike stable_sort, needs no buffer).
    std::sort(records.begin(), records.end(), [](const detail::ContactRecord& x, const detail::ContactRecord& y) {
        if (x.low != y.low || x.high != y.high) return Before(x.low, x.high, y.low, y.high);
        return x.order < y.order;
    });

    auto push = [this](EventKind kind, const ColliderProxy& low, const ColliderProxy& high) -> PendingEvent& {
        PendingEvent& e = pending.emplace_back();
        e.kind = kind;
        e.low = low.ref;
        e.high = high.ref;
        e.lowId = low.id;
        e.highId = high.id;
        e.lowVelocity = detail::FromBullet(VelocityOf(low));
        e.highVelocity = detail::FromBullet(VelocityOf(high));
        return e;
    };

    nextPairs.clear();
    std::size_t r = 0;
    std::size_t s = 0;
    while (r < records.size() || s < pairs.size()) {
        if (s < pairs.size() &&
            (r == records.size() || Before(pairs[s].low, pairs[s].high, records[r].low, records[r].high))) {
            if (Frozen(pairs[s], steps)) {
                nextPairs.push_back(pairs[s]);
            } else if (pairs[s].trigger) {
                push(EventKind::TriggerExit, *pairs[s].low, *pairs[s].high);
            }
            ++s;
            continue;
        }
        std::size_t end = r;
        float nearest = std::numeric_limits<float>::infinity();
        for (; end < records.size() && records[end].low == records[r].low && records[end].high == records[r].high; ++end)
            nearest = std::min(nearest, records[end].distance);
        ColliderProxy& low = *records[r].low;
        ColliderProxy& high = *records[r].high;
        const bool trigger = low.params.isTrigger || high.params.isTrigger;
        bool touching = false;
        if (s < pairs.size() && SamePair(pairs[s], records[r])) {
            // A collider that turned into a trigger (or back) ends the old contact and may start a new one.
            touching = pairs[s].trigger == trigger;
            if (!touching && pairs[s].trigger) push(EventKind::TriggerExit, low, high);
            ++s;
        }
        if (!touching && nearest <= (trigger ? 0.0f : kContactOffset)) {
            touching = true;
            PendingEvent& e = push(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, low, high);
            if (!trigger) {
                e.firstContact = static_cast<std::uint32_t>(contacts.size());
                for (std::size_t k = r; k < end; ++k)
                    if (records[k].distance <= kContactOffset)
                        contacts.push_back({0.5f * (records[k].pointLow + records[k].pointHigh), records[k].normal});
                e.contactCount = static_cast<std::uint32_t>(contacts.size()) - e.firstContact;
            }
        }
        if (touching) nextPairs.push_back(detail::PairState{&low, &high, trigger});
        r = end;
    }
    std::swap(pairs, nextPairs);
}

template <class F>
void PhysicsWorld::Impl::Notify(Collider& receiver, const Ref<Collider>& other, const PendingEvent* event, F&& call) {
    // One list per nesting level: a callback may make a collider leave, which notifies again.
    if (static_cast<std::size_t>(notifyDepth) == receivers.size()) receivers.emplace_back();
    std::vector<Ref<Behaviour>>& list = receivers[static_cast<std::size_t>(notifyDepth)];
    list.clear();
    for (const auto& component : receiver.gameObject().Components()) list.emplace_back(component.get());
    ++notifyDepth;
    for (const Ref<Behaviour>& ref : list) {
        Collider* partner = other.Get();
        if (!partner || (event && event->cancelled)) break;
        Behaviour* b = ref.Get();
        if (b && b->IsActiveAndEnabled()) engine.Guard([&] { call(*b, *partner); });
    }
    --notifyDepth;
}

void PhysicsWorld::Impl::Deliver() {
    // Callbacks never add events (only flag them), so the list stays where it is.
    for (std::size_t i = 0; i < pending.size(); ++i) DeliverEvent(pending[i]);
    pending.clear();
    contacts.clear();
}

void PhysicsWorld::Impl::DeliverEvent(PendingEvent& e) {
    auto side = [&](bool lowSide) {
        const Ref<Collider>& self = lowSide ? e.low : e.high;
        const Ref<Collider>& other = lowSide ? e.high : e.low;
        Collider* receiver = self.Get();
        if (e.cancelled || !receiver || !other) return;
        const bool entering = e.kind != EventKind::TriggerExit;
        if (entering && (!InWorld(e.low, e.lowId) || !InWorld(e.high, e.highId))) return;
        e.delivered |= lowSide ? 1 : 2;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                Notify(*receiver, other, &e, [](Behaviour& b, Collider& partner) { b.OnTriggerEnter(partner); });
                break;
            case EventKind::TriggerExit:
                Notify(*receiver, other, &e, [](Behaviour& b, Collider& partner) { b.OnTriggerExit(partner); });
                break;
            case EventKind::CollisionEnter: {
                Collider& partner = *other.Get();
                Collision collision;
                collision.collider = &partner;
                collision.gameObject = &partner.gameObject();
                collision.rigidbody = partner.attachedRigidbody();
                collision.relativeVelocity = lowSide ? e.highVelocity - e.lowVelocity : e.lowVelocity - e.highVelocity;
                for (std::uint32_t k = e.firstContact; k < e.firstContact + e.contactCount; ++k) {
                    const detail::RawContact& c = contacts[k];
                    collision.contacts.push_back(ContactPoint{c.point, lowSide ? c.normal : -c.normal, receiver, &partner});
                }
                Notify(*receiver, other, &e,
                       [&collision](Behaviour& b, Collider& /*partner*/) { b.OnCollisionEnter(collision); });
                break;
            }
        }
    };
    side(true);
    side(false);
    e.done = true;
}

void PhysicsWorld::Impl::Leave(ColliderProxy& proxy, std::vector<detail::LeaveExit>& exits) {
    for (const detail::PairState& s : pairs) {
        if (s.low != &proxy && s.high != &proxy) continue;
        const bool leavingIsLow = s.low == &proxy;
        ColliderProxy& other = leavingIsLow ? *s.high : *s.low;
        // A pair whose enter is still being delivered owes an exit only to a side that was told.
        bool told = true;
        for (PendingEvent& e : pending) {
            if (e.done || e.lowId != s.low->id || e.highId != s.high->id || e.kind == EventKind::TriggerExit) continue;
            told = (e.delivered & (leavingIsLow ? 2 : 1)) != 0;
            e.cancelled = true;
        }
        if (s.trigger && told) exits.push_back(detail::LeaveExit{other.ref, proxy.ref});
    }
    std::erase_if(pairs, [&proxy](const detail::PairState& s) { return s.low == &proxy || s.high == &proxy; });
}

void PhysicsWorld::Impl::DeliverLeaveExits(const std::vector<detail::LeaveExit>& exits) {
    for (const detail::LeaveExit& exit : exits)
        if (Collider* receiver = exit.receiver.Get())
            Notify(*receiver, exit.other, nullptr, [](Behaviour& b, Collider& partner) { b.OnTriggerExit(partner); });
}

}  // namespace kiko
