#pragma once
// The engine's object store: the tree of the running scene and of template prototypes, the
// lifetimes of objects and components (activation, enabling, destruction, now or at the frame's
// end or after a delay), the per-frame callback lists and the queue of Start calls. The order of
// the callbacks it runs is written in Behaviour.h.
//
// Destruction is linear in what is destroyed: a batch (the frame's queue, a scene unload) runs
// every callback first and then frees the objects with one pass over each list that held them.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiko {

class Scheduler;

namespace detail {

template <class F>
bool VisitTree(GameObject& object, F& visit) {
    if (!visit(object)) return false;
    const auto& children = object.transform.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!VisitTree(*children[i], visit)) return false;
    return true;
}

/// Visits the trees under `roots` in hierarchy order until `visit` returns false; takes any
/// callable, so a find allocates nothing.
template <class F>
void VisitObjects(const std::vector<std::unique_ptr<GameObject>>& roots, F&& visit) {
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!VisitTree(*roots[i], visit)) return;
}

}  // namespace detail

class ObjectStore {
public:
    ObjectStore(Scheduler& scheduler, const FrameClock& clock) : m_scheduler(scheduler), m_clock(clock) {}
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    ~ObjectStore();

    /// Destroys every object of the scene (OnDisable, OnDestroy) and the prototypes.
    void DestroyAll();

    // ---- The tree
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    GameObject& Create(std::string name, Transform* parent, bool inScene);
    /// Puts `object` under `parent`, or among the scene's roots or the prototypes; no callbacks.
    GameObject& Place(std::unique_ptr<GameObject> object, Transform* parent, bool inScene);
    [[nodiscard]] std::unique_ptr<GameObject> Detach(GameObject& object);
    void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
    [[nodiscard]] std::unique_ptr<GameObject> CloneTree(const GameObject& source);
    GameObject& Instantiate(const GameObject& source, Transform* parent, const std::pair<Vector3, Quaternion>* placement);
    void DontDestroyOnLoad(GameObject& object);
    [[nodiscard]] GameObject* FindPath(std::string_view path) const;

    // ---- Activation
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Behaviour& component, bool enabled);
    Behaviour& Attach(GameObject& object, std::unique_ptr<Behaviour> component);
    /// Runs activation on the new scene's roots (built outside the scene, now placed).
    void Activate(GameObject& root);

    // ---- Destruction
    void Destroy(Object* object, double delay);
    void DestroyImmediate(Object* object);
    /// Destroys the roots that are not kept across scene loads, as one batch.
    void DestroyScene();
    /// The frame's end: destroys what is due and what was queued, as one batch.
    void EndOfFrame();

    // ---- The frame's callbacks
    void RunStarts();
    template <void (Behaviour::*Callback)()>
    void RunFrameList(int list, const char* name);
    /// Calls `send` on every component that is active and enabled now.
    void SendToLive(const std::function<void(Behaviour&)>& send);

private:
    class Pass;
    struct DelayedDestroy {
        double due;
        std::uint64_t order;
        Ref<Object> target;
    };

    void Deactivate(GameObject& root);
    /// True when `object` is the root of an activation pass under way, or an ancestor of one.
    [[nodiscard]] bool InPass(const GameObject& object) const;
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void Collect(GameObject& root, bool skipInactive);
    void RunDestroyCallbacks(GameObject& object);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponent(Behaviour& component);
    void DestroyBatch(std::vector<Ref<Object>>& targets);
    void CompactLists();
    static void SetInScene(GameObject& object, bool inScene);
    std::unique_ptr<GameObject> Clone(const GameObject& source, CloneMap& map);
    std::vector<std::unique_ptr<GameObject>>& ListOf(GameObject& object);

    Scheduler& m_scheduler;
    const FrameClock& m_clock;

    std::vector<std::unique_ptr<GameObject>> m_roots;       // the running scene
    std::vector<std::unique_ptr<GameObject>> m_prototypes;  // templates and objects being built
    // The live components of each per-frame callback in the order they were enabled, with what
    // the pass needs beside them, so that it touches a component only to call it.
    struct FrameEntry {
        Behaviour* behaviour = nullptr;     // null: disabled since, dropped at the frame's end
        const TypeInfoBase* type = nullptr;  // set once the component has started (and is called)
    };
    void MarkStarted(Behaviour& b);

    std::vector<FrameEntry> m_frameLists[Behaviour::kFrameLists];
    bool m_listsDirty = false;
    std::vector<Ref<Behaviour>> m_pendingStart;
    std::vector<Ref<Behaviour>> m_startScratch;
    struct PassObjects {
        Ref<GameObject> root;
        std::vector<Ref<GameObject>> objects;
    };
    std::deque<PassObjects> m_passes;  // the activation passes under way (kept for reuse)
    std::size_t m_passDepth = 0;

    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<Ref<Object>> m_batch;
    std::vector<DelayedDestroy> m_delayedDestroys;  // heap by due time
    std::uint64_t m_delayedOrder = 0;
};

template <void (Behaviour::*Callback)()>
void ObjectStore::RunFrameList(int list, const char* name) {
    // Components enabled during the pass join at the next frame; disabled ones leave a null.
    // One guard spans the loop, so a call costs its load and its call: what escapes a callback
    // is reported with the type its entry keeps (the callback may have destroyed its component)
    // and the loop goes on after it.
    const std::size_t n = m_frameLists[list].size();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                const FrameEntry& entry = m_frameLists[list][i];
                if (entry.type) (entry.behaviour->*Callback)();
            }
        } catch (...) {
            ReportException({m_frameLists[list][i].type->name, name});
            ++i;
        }
    }
}

}  // namespace kiko
