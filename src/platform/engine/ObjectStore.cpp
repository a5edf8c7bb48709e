// Sections: the tree; cloning; activation; destruction; the frame's callbacks.

#include "platform/engine/ObjectStore.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

namespace kiko {
namespace {

// Lists parents before their children. With skipInactive, an object whose own flag is off cuts off
// its whole subtree, the starting object included. Handles are collected because the callers run
// callbacks that may destroy what is listed.
void VisitAll(GameObject& object, std::vector<Ref<GameObject>>& out, bool skipInactive) {
    if (skipInactive && !object.ActiveSelf()) return;
    out.emplace_back(&object);
    for (const auto& child : object.transform.Children()) VisitAll(*child, out, skipInactive);
}

// Second half of a clone: walks the source tree, finds each component's copy in the map and copies
// the fields across. The map must already hold the whole tree, since `at` throws for a component
// that Clone has not entered.
void CopyComponentFields(const GameObject& source, const CloneMap& map) {
    for (const auto& c : source.Components()) {
        auto* copy = static_cast<Behaviour*>(map.at(c.get()));
        const TypeInfoBase& type = c->Type();
        detail::CopyFields(type, type.fromBehaviour(copy), type.fromBehaviour(c.get()), map);
    }
    for (const auto& child : source.transform.Children()) CopyComponentFields(*child, map);
}

}  // namespace

ObjectStore::~ObjectStore() { DestroyAll(); }

// Persistent roots go too, unlike in DestroyScene. DestroyBatch runs the callbacks of the scene's
// objects and drains the destroy queue; the prototypes are then freed without RunDestroyCallbacks.
void ObjectStore::DestroyAll() {
    std::vector<Ref<Object>> roots;
    for (const auto& r : m_roots) roots.emplace_back(r.get());
    DestroyBatch(roots);
    m_destroyQueue.clear();
    m_prototypes.clear();
}

// ---- The tree -------------------------------------------------------------------------------

GameObject& ObjectStore::Create(std::string name, Transform* parent, bool inScene) {
    return Place(std::make_unique<GameObject>(GameObject::Token{}, std::move(name)), parent, inScene);
}

// Finds the vector that owns the object: its parent's children or, for a root, one of two lists
// chosen by m_inScene. The flag must match the list a root is really in, or Detach will not find
// it there.
std::vector<std::unique_ptr<GameObject>>& ObjectStore::ListOf(GameObject& object) {
    if (Transform* parent = object.transform.m_parent) return parent->m_children;
    return object.m_inScene ? m_roots : m_prototypes;
}

// Hands ownership to the caller, who must put the object in another list or let it be freed. The
// list is looked up before m_parent is cleared, because ListOf depends on it.
std::unique_ptr<GameObject> ObjectStore::Detach(GameObject& object) {
    auto& list = ListOf(object);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    assert(it != list.end() && "object is not in the tree");
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.transform.m_parent = nullptr;
    object.transform.Changed();
    return owned;
}

void ObjectStore::SetInScene(GameObject& object, bool inScene) {
    object.m_inScene = inScene;
    for (const auto& child : object.transform.Children()) SetInScene(*child, inScene);
}

GameObject& ObjectStore::Place(std::unique_ptr<GameObject> object, Transform* parent, bool inScene) {
    GameObject& ref = *object;
    // Under a parent the whole subtree takes the parent's flag; the inScene argument counts only
    // for a root.
    SetInScene(ref, parent ? parent->Owner().m_inScene : inScene);
    ref.transform.m_parent = parent;
    ref.transform.Changed();
    if (parent)
        parent->m_children.push_back(std::move(object));
    else
        (inScene ? m_roots : m_prototypes).push_back(std::move(object));
    return ref;
}

void ObjectStore::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.m_parent) return;
    if (parent && parent->IsChildOf(child)) {
        Log::Error(fmt::format("Cannot move '{}' under its own descendant", child.Owner().Name()));
        return;
    }
    // World values and the active state are read while the old parent is still in place. Detach
    // clears it, and afterwards the same calls would answer for a root.
    const Vector3 position = child.Position();
    const Quaternion rotation = child.Rotation();
    const Vector3 scale = child.LossyScale();
    GameObject& object = child.Owner();
    const bool was = object.ActiveInHierarchy();
    const bool inScene = object.m_inScene;
    std::unique_ptr<GameObject> owned = Detach(object);
    if (parent) {
        SetInScene(object, parent->Owner().m_inScene);
        child.m_parent = parent;
        child.Changed();
        parent->m_children.push_back(std::move(owned));
    } else {
        (inScene ? m_roots : m_prototypes).push_back(std::move(owned));
    }
    if (worldPositionStays) {
        child.SetPosition(position);
        child.SetRotation(rotation);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5; without a
        // parent the divisor is 1.
        child.m_localScale = math::SafeDivide(scale, parent ? parent->LossyScale() : Vector3(1));
    }
    child.Changed();
    // Callbacks follow the effective state, so a move from one active parent to another neither
    // disables nor enables anything.
    const bool now = object.ActiveInHierarchy();
    if (was && !now)
        Deactivate(object);
    else if (!was && now)
        Activate(object);
}

void ObjectStore::DontDestroyOnLoad(GameObject& object) {
    if (object.transform.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    object.m_persistent = true;
}

GameObject* ObjectStore::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // For "/Menu/Panel/Title" the root name is "Menu" and Find gets "Panel/Title". Roots may share
    // a name, so when one lacks the rest of the path the search goes on to the next.
    for (const auto& root : m_roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Transform* t = root->transform.Find(path.substr(slash + 1))) return &t->Owner();
    }
    return nullptr;
}

// ---- Cloning --------------------------------------------------------------------------------

std::unique_ptr<GameObject> ObjectStore::Clone(const GameObject& source, CloneMap& map) {
    // Builds the copy outside the owning lists and runs no Awake or OnEnable. Components come
    // fresh from their type's factory with the enabled flag and owner set; CopyComponentFields
    // fills in the rest once the map is complete.
    auto object = std::make_unique<GameObject>(GameObject::Token{}, source.m_name);
    object->m_tag = source.m_tag;
    object->m_activeSelf = source.m_activeSelf;
    object->transform.m_localPosition = source.transform.m_localPosition;
    object->transform.m_localRotation = source.transform.m_localRotation;
    object->transform.m_localScale = source.transform.m_localScale;
    map[&source] = object.get();
    map[&source.transform] = &object->transform;
    for (const auto& c : source.m_components) {
        std::unique_ptr<Behaviour> copy = c->m_type->factory();
        copy->m_enabled = c->m_enabled;
        copy->m_gameObject = object.get();
        map[c.get()] = copy.get();
        object->m_components.push_back(std::move(copy));
    }
    for (const auto& child : source.transform.m_children) {
        std::unique_ptr<GameObject> childCopy = Clone(*child, map);
        childCopy->transform.m_parent = &object->transform;
        object->transform.m_children.push_back(std::move(childCopy));
    }
    return object;
}

// Two passes, because a field may refer to something further on in the tree, whose copy exists
// only when Clone has finished.
std::unique_ptr<GameObject> ObjectStore::CloneTree(const GameObject& source) {
    CloneMap map;
    std::unique_ptr<GameObject> clone = Clone(source, map);
    CopyComponentFields(source, map);
    return clone;
}

GameObject& ObjectStore::Instantiate(const GameObject& source, Transform* parent,
                                     const std::pair<Vector3, Quaternion>* placement) {
    std::unique_ptr<GameObject> clone = CloneTree(source);
    clone->m_name = source.m_name + "(Clone)";
    GameObject& ref = Place(std::move(clone), parent, true);
    // The placement is in world terms, so it follows Place, which sets the parent it is measured
    // against. Activation comes last, so that Awake and OnEnable see the final name, parent and
    // position.
    if (placement) {
        ref.transform.SetPosition(placement->first);
        ref.transform.SetRotation(placement->second);
    }
    if (ref.ActiveInHierarchy()) Activate(ref);
    return ref;
}

// ---- Activation -----------------------------------------------------------------------------

// An activation or deactivation pass over a subtree; its root is known while it runs, so that a
// callback cannot flip the root (or an ancestor) back, which would leave components that are not
// live under an active object. The object lists are kept per depth and reused.
class ObjectStore::Pass {
public:
    // A pass started from another pass's callback takes the next slot, and passes must end in
    // reverse order because the destructor releases the top one. m_objects points into the slot,
    // so the container must not move its elements when it grows.
    Pass(ObjectStore& store, GameObject& root, bool skipInactive) : m_store(store) {
        if (store.m_passes.size() <= store.m_passDepth) store.m_passes.emplace_back();
        PassObjects& pass = store.m_passes[store.m_passDepth++];
        pass.root = &root;
        m_objects = &pass.objects;
        m_objects->clear();
        VisitAll(root, *m_objects, skipInactive);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() {
        m_objects->clear();
        m_store.m_passes[--m_store.m_passDepth].root = nullptr;
    }
    [[nodiscard]] const std::vector<Ref<GameObject>>& Objects() const { return *m_objects; }

private:
    ObjectStore& m_store;
    std::vector<Ref<GameObject>>* m_objects;
};

void ObjectStore::Enable(Behaviour& b) {
    // Set before OnEnable runs, so that a callback which switches its own component off goes
    // through Disable and leaves the frame lists again.
    b.m_live = true;
    // Each bit of m_frameCallbacks selects one list: a mask of 5 enters lists 0 and 2. The
    // position is remembered for Disable, and the type stays null until MarkStarted fills it in.
    for (int list = 0; list < Behaviour::kFrameLists; ++list) {
        if (!(b.m_frameCallbacks & (1 << list))) continue;
        b.m_listIndex[list] = static_cast<int>(m_frameLists[list].size());
        m_frameLists[list].push_back(FrameEntry{&b, b.m_started ? b.m_type : nullptr});
    }
    // A component switched off and on again before its Start is still in the queue; the flag keeps
    // it from being entered twice.
    if (!b.m_started && !b.m_startQueued) {
        b.m_startQueued = true;
        m_pendingStart.emplace_back(&b);
    }
    Guard([&b] { b.OnEnable(); }, {b.Type().name, "OnEnable"});
}

void ObjectStore::Disable(Behaviour& b) {
    b.m_live = false;
    for (int list = 0; list < Behaviour::kFrameLists; ++list) {
        if (b.m_listIndex[list] < 0) continue;
        // Blanked, not erased: erasing would shift the entries behind it and make their stored
        // indexes wrong. CompactLists removes the blanks later.
        m_frameLists[list][static_cast<std::size_t>(b.m_listIndex[list])] = FrameEntry{};
        b.m_listIndex[list] = -1;
        m_listsDirty = true;
    }
    Guard([&b] { b.OnDisable(); }, {b.Type().name, "OnDisable"});
}

void ObjectStore::Activate(GameObject& root) {
    const Pass pass(*this, root, true);
    for (const Ref<GameObject>& ref : pass.Objects()) {
        // Every callback may deactivate or destroy this object: it is read again through its
        // handle after each one, and a component added meanwhile has had its own callbacks.
        const std::size_t count = ref ? ref->m_components.size() : 0;
        for (std::size_t i = 0; i < count; ++i) {
            GameObject* object = ref.Get();
            if (!object || !object->ActiveInHierarchy() || i >= object->m_components.size()) break;
            Behaviour* b = object->m_components[i].get();
            if (b->m_destroying) continue;
            const Ref<Behaviour> cref(b);
            if (!b->m_awoken) {
                // Marked before the call, so a nested activation from inside Awake does not run it
                // a second time.
                b->m_awoken = true;
                Guard([b] { b->Awake(); }, {b->Type().name, "Awake"});
            }
            b = cref.Get();
            object = ref.Get();
            // Awake may have switched the component off, enabled it already or destroyed its
            // object, so every condition is tested afresh. The m_live test prevents a second
            // OnEnable.
            if (b && object && b->m_enabled && !b->m_live && !b->m_destroying && object->ActiveInHierarchy()) Enable(*b);
            // A component destroyed by its own callback shifted the ones after it.
            if (!cref) --i;
        }
    }
}

void ObjectStore::Deactivate(GameObject& root) {
    // Inactive descendants are listed as well, so StopAll is called for their components too,
    // while the m_live test below limits OnDisable to those still enabled.
    const Pass pass(*this, root, false);
    for (const Ref<GameObject>& ref : pass.Objects()) {
        if (!ref) continue;
        for (const auto& c : ref->m_components) m_scheduler.StopAll(*c);
        for (std::size_t i = 0; ref && i < ref->m_components.size(); ++i) {
            Behaviour* b = ref->m_components[i].get();
            if (!b->m_live) continue;
            const Ref<Behaviour> cref(b);
            Disable(*b);
            // The next component has moved into this index. At i = 0 the unsigned value wraps
            // round and the loop's increment brings it back to 0.
            if (!cref) --i;
        }
    }
}

bool ObjectStore::InPass(const GameObject& object) const {
    // Slots from m_passDepth on are left over from finished passes. A root destroyed during its
    // own pass resolves to null and blocks nothing.
    for (std::size_t i = 0; i < m_passDepth; ++i)
        if (const GameObject* root = m_passes[i].root.Get(); root && root->transform.IsChildOf(object.transform))
            return true;
    return false;
}

void ObjectStore::SetActive(GameObject& object, bool active) {
    if (object.m_activeSelf == active) return;
    // Objects inside a pass may change (a menu hiding its parts from Awake); the pass's root and
    // its ancestors may not.
    if (InPass(object)) {
        Log::Error(fmt::format("GameObject '{}' is already being activated or deactivated.", object.Name()));
        return;
    }
    const bool was = object.ActiveInHierarchy();
    object.m_activeSelf = active;
    // Under an inactive parent both values are false, so only the flag changes and the callbacks
    // wait until the parent is activated.
    const bool now = object.ActiveInHierarchy();
    if (was && !now)
        Deactivate(object);
    else if (!was && now)
        Activate(object);
}

void ObjectStore::SetEnabled(Behaviour& b, bool enabled) {
    if (b.m_enabled == enabled) return;
    b.m_enabled = enabled;
    if (enabled) {
        // Before Awake has run only the flag is kept; Activate reads it later and enables the
        // component after Awake.
        if (b.m_awoken && !b.m_live && !b.m_destroying && b.m_gameObject && b.m_gameObject->ActiveInHierarchy())
            Enable(b);
    } else if (b.m_live) {
        Disable(b);
    }
}

Behaviour& ObjectStore::Attach(GameObject& object, std::unique_ptr<Behaviour> component) {
    Behaviour& b = *component;
    b.m_gameObject = &object;
    // Listed before Awake, so the callback can already find the component on its object. On an
    // inactive object both callbacks are left to a later Activate.
    object.m_components.push_back(std::move(component));
    if (object.ActiveInHierarchy()) {
        const Ref<Behaviour> ref(&b);
        const Ref<GameObject> owner(&object);
        b.m_awoken = true;
        Guard([&b] { b.Awake(); }, {b.Type().name, "Awake"});
        if (ref && owner && b.m_enabled && !b.m_live && !b.m_destroying && owner->ActiveInHierarchy()) Enable(b);
    }
    return b;
}

// ---- Destruction ----------------------------------------------------------------------------

void ObjectStore::Destroy(Object* object, double delay) {
    if (!object) return;
    if (delay > 0) {
        // The reversed comparison turns the standard max-heap into one that yields the earliest
        // due time first, and `order` makes equal times fire in call order. EndOfFrame pops with
        // the same comparison, so the two must stay alike. Destroy at time 10 with a delay of 2 is
        // due at 12.
        auto later = [](const DelayedDestroy& a, const DelayedDestroy& b) {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        };
        m_delayedDestroys.push_back(DelayedDestroy{m_clock.time + delay, m_delayedOrder++, object});
        std::push_heap(m_delayedDestroys.begin(), m_delayedDestroys.end(), later);
    } else {
        // Without a delay the object still lives on until the next DestroyBatch drains this queue.
        m_destroyQueue.emplace_back(object);
    }
}

void ObjectStore::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(*go);
    else if (auto* t = dynamic_cast<Transform*>(object))
        DestroyObjectNow(t->Owner());
    else if (auto* b = dynamic_cast<Behaviour*>(object))
        DestroyComponent(*b);
}

// Runs the subtree's OnDisable callbacks, through Deactivate, before its first OnDestroy. It frees
// nothing itself; the caller takes the object out of its list afterwards.
void ObjectStore::RunDestroyCallbacks(GameObject& object) {
    std::vector<Ref<GameObject>> objects;
    VisitAll(object, objects, false);
    for (const Ref<GameObject>& ref : objects) {
        // The marks are all set before the first callback, so that none of these components can be
        // enabled again, and none of these objects destroyed again, from inside one.
        ref->m_destroying = true;
        for (const auto& c : ref->m_components) c->m_destroying = true;
    }
    Deactivate(object);
    for (const Ref<GameObject>& ref : objects) {
        for (std::size_t i = 0; ref && i < ref->m_components.size(); ++i) {
            Behaviour* b = ref->m_components[i].get();
            m_scheduler.CancelInvoke(*b, {});
            // A component that never had Awake gets no OnDestroy. m_destroyed covers one that is
            // met twice, as when a child and then its parent are destroyed in the same batch.
            if (!b->m_awoken || b->m_destroyed) continue;
            b->m_destroyed = true;
            const Ref<Behaviour> cref(b);
            Guard([b] { b->OnDestroy(); }, {b->Type().name, "OnDestroy"});
            if (!cref) --i;
        }
    }
}

void ObjectStore::DestroyObjectNow(GameObject& object) {
    // A child of an object already being destroyed returns here and is freed together with its
    // parent.
    if (object.m_destroying) return;
    const Ref<GameObject> ref(&object);
    RunDestroyCallbacks(object);
    // OnDestroy may have destroyed it already (its parent, say).
    if (GameObject* o = ref.Get()) {
        std::unique_ptr<GameObject> owned = Detach(*o);
        owned.reset();
    }
}

void ObjectStore::DestroyComponent(Behaviour& b) {
    if (b.m_destroying) return;  // already going, alone or with its object
    b.m_destroying = true;
    const Ref<Behaviour> ref(&b);
    if (b.m_live) Disable(b);
    // OnDisable may have destroyed the owner and this component with it, so the handle is checked
    // before `b` is used again; the same holds after OnDestroy.
    if (!ref) return;
    m_scheduler.StopAll(b);
    m_scheduler.CancelInvoke(b, {});
    if (b.m_awoken && !b.m_destroyed) {
        b.m_destroyed = true;
        Guard([&b] { b.OnDestroy(); }, {b.Type().name, "OnDestroy"});
    }
    if (!ref) return;
    auto& list = b.m_gameObject->m_components;
    // This frees `b`, so nothing may use it afterwards.
    std::erase_if(list, [&b](const std::unique_ptr<Behaviour>& c) { return c.get() == &b; });
}

void ObjectStore::DestroyBatch(std::vector<Ref<Object>>& targets) {
    // Every callback first (they may destroy more: that joins the batch) ...
    std::vector<Ref<GameObject>> doomed;
    // With one target A whose OnDestroy queues B, i = 1 reaches the end of the list, B is appended
    // from the queue and becomes targets[1]. The loop ends when both the list and the queue are
    // used up.
    for (std::size_t i = 0; i < targets.size() || !m_destroyQueue.empty(); ++i) {
        if (i >= targets.size()) {
            targets.insert(targets.end(), m_destroyQueue.begin(), m_destroyQueue.end());
            m_destroyQueue.clear();
        }
        Object* target = targets[i].Get();
        if (!target) continue;
        GameObject* go = dynamic_cast<GameObject*>(target);
        if (auto* t = dynamic_cast<Transform*>(target)) go = &t->Owner();
        if (!go) {
            if (auto* b = dynamic_cast<Behaviour*>(target)) DestroyComponent(*b);
            continue;
        }
        if (go->m_destroying) continue;
        doomed.emplace_back(go);
        RunDestroyCallbacks(*go);
    }
    // ... then each list that holds a doomed object is swept once; an object under another
    // doomed one goes with it.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (const Ref<GameObject>& ref : doomed) {
        GameObject* o = ref.Get();
        if (!o) continue;
        bool underDoomed = false;
        // A doomed child of a doomed parent is not swept on its own. This also keeps the collected
        // list pointers valid: no list in `lists` belongs to an object that another sweep frees.
        for (const Transform* t = o->transform.Parent(); t && !underDoomed; t = t->Parent())
            underDoomed = t->Owner().m_destroying;
        if (underDoomed) continue;
        o->m_sweep = true;
        lists.push_back(&ListOf(*o));
    }
    // Siblings give the same list more than once; sorting brings the duplicates together for
    // std::unique, so removing many children of one parent costs a single pass.
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists) std::erase_if(*list, [](const std::unique_ptr<GameObject>& o) { return o->m_sweep; });
}

void ObjectStore::DestroyScene() {
    // Handles are gathered first because DestroyBatch changes m_roots. It also drains the destroy
    // queue, so a persistent object that is already queued goes as well.
    std::vector<Ref<Object>> old;
    for (const auto& root : m_roots)
        if (!root->m_persistent) old.emplace_back(root.get());
    DestroyBatch(old);
}

void ObjectStore::EndOfFrame() {
    auto later = [](const DelayedDestroy& a, const DelayedDestroy& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    };
    // Due objects join the queue in order of time, behind those queued directly. One that has died
    // meanwhile resolves to null in DestroyBatch and is skipped.
    while (!m_delayedDestroys.empty() && m_delayedDestroys.front().due <= m_clock.time + kTimeEpsilon) {
        std::pop_heap(m_delayedDestroys.begin(), m_delayedDestroys.end(), later);
        m_destroyQueue.push_back(m_delayedDestroys.back().target);
        m_delayedDestroys.pop_back();
    }
    if (!m_destroyQueue.empty()) {
        // The swap leaves m_destroyQueue empty to take what the callbacks destroy, while
        // DestroyBatch walks and extends m_batch.
        std::swap(m_batch, m_destroyQueue);
        DestroyBatch(m_batch);
        m_batch.clear();
    }
    CompactLists();
}

// ---- The frame's callbacks ------------------------------------------------------------------

void ObjectStore::RunStarts() {
    // Components enabled by a Start go into the other vector and wait for the next call, so the
    // loop's own vector does not change under it.
    std::swap(m_pendingStart, m_startScratch);
    for (const Ref<Behaviour>& ref : m_startScratch) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        // Cleared even when the component is not live now, so that enabling it later can queue it
        // again.
        b->m_startQueued = false;
        if (b->m_live && !b->m_started) {
            MarkStarted(*b);
            Guard([b] { b->Start(); }, {b->Type().name, "Start"});
        }
    }
    m_startScratch.clear();
}

void ObjectStore::MarkStarted(Behaviour& b) {
    // Fills in the type left null by Enable. A component that is enabled again after this gets its
    // type there at once.
    b.m_started = true;
    for (int list = 0; list < Behaviour::kFrameLists; ++list)
        if (b.m_listIndex[list] >= 0) m_frameLists[list][static_cast<std::size_t>(b.m_listIndex[list])].type = b.m_type;
}

void ObjectStore::CompactLists() {
    if (!m_listsDirty) return;
    for (auto& entries : m_frameLists) {
        std::erase_if(entries, [](const FrameEntry& e) { return e.behaviour == nullptr; });
        const int list = static_cast<int>(&entries - m_frameLists);
        // After [A, blank, C] becomes [A, C], C's stored index must change from 2 to 1, or Disable
        // would blank the wrong entry. The order of the remaining entries is kept.
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].behaviour->m_listIndex[list] = static_cast<int>(i);
    }
    m_listsDirty = false;
}

void ObjectStore::SendToLive(const std::function<void(Behaviour&)>& send) {
    // Handles are gathered before anything is sent, since a callback may change the tree. Being
    // live is tested while gathering; at sending time only existence is.
    std::vector<Ref<Behaviour>> live;
    detail::VisitObjects(m_roots, [&](GameObject& o) {
        for (const auto& c : o.Components())
            if (c->m_live) live.emplace_back(c.get());
        return true;
    });
    for (const auto& ref : live)
        if (Behaviour* b = ref.Get()) Guard([&] { send(*b); }, {b->Type().name, "OnApplication"});
}

}  // namespace kiko
