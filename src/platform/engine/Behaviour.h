#pragma once
// The base of every component, its life callbacks and the order in which the engine calls them.
//
// Activation (Instantiate, SetActive(true), AddComponent on an active object, a scene load):
//   objects of the subtree in pre-order (parent before children, children in order); on each
//   object its components in order; on each component Awake (first time only, enabled or not)
//   then OnEnable (when enabled). Every step re-checks that the object is still active, so a
//   callback that deactivates or destroys something stops the rest of that object's pass.
// Start: once, at the beginning of the first frame after the component was first enabled, before
//   physics and Update; a component that is not active and enabled by then waits for its next
//   enable.
// Deactivation (SetActive(false), reparenting under an inactive parent): pre-order; on each object
//   its routines stop, then OnDisable runs on each enabled component.
// Destruction (at the frame's end for Destroy, at once for DestroyImmediate): the deactivation
//   pass for the whole subtree, then OnDestroy in pre-order on every component that had its Awake
//   (once, whatever its callbacks destroy); then the objects are freed and every Ref to them reads
//   empty. The frame's end and a scene load destroy as one batch: every object's callbacks, then
//   the freeing. Delayed calls of a destroyed component are dropped.
// Re-entrance: a callback of an activation or deactivation pass may change objects inside it, but
//   SetActive on the object whose change started the pass, or on an ancestor of it, is refused
//   with an error line.
// Disabling a component (SetEnabled(false)) runs OnDisable but keeps its routines running.
// Callbacks may create, activate and destroy objects: the frame loop walks lists captured at the
// start of each phase, objects created during a phase join at the next frame, and an exception
// escaping a callback is logged and ends only that callback.

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Types.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace kiko {

class Collider;
struct Collision;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    /// A new, unattached component of type T (for factories; attach it with GameObject).
    template <class T>
    static std::unique_ptr<T> New() {
        static_assert(std::is_base_of_v<Behaviour, T>, "components derive from Behaviour");
        auto component = std::make_unique<T>();
        component->m_frameCallbacks = FrameCallbacksOf<T>();
        component->m_type = &TypeOf<T>();
        return component;
    }

    /// The object this component is attached to, and its transform.
    [[nodiscard]] GameObject& gameObject() const { return *m_gameObject; }
    [[nodiscard]] Transform& transform() const { return m_gameObject->transform; }

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    /// Enables or disables the component; on an active object this runs OnEnable or OnDisable.
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable: enabled on an object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const { return m_live; }

    /// The registered type of this component (name, fields, methods callable by name).
    [[nodiscard]] const TypeInfoBase& Type() const { return *m_type; }

    /// Starts a routine owned by this component; its body runs now up to its first wait. Refused
    /// with an error line when the object is inactive (routines stop on deactivation).
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component; a handle of a finished routine is ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls the method registered under `method` after `delay` seconds of game time (0: next
    /// frame). Delayed calls run while the object is inactive and end with the component.
    void Invoke(std::string_view method, double delay);
    /// Calls `method` after `first` seconds and then every `period` seconds of game time.
    void InvokeRepeating(std::string_view method, double first, double period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// The drawing pass, once a frame after the frame's end.
    virtual void OnGUI() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    friend class ObjectStore;

    // Which of the per-frame callbacks the concrete type overrides; the frame loop lists only those.
    enum FrameCallback : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    static constexpr int kFrameLists = 4;

    // Overrides of these four must be public, so that the check below can see them.
    template <class T>
    static std::uint8_t FrameCallbacksOf() {
        std::uint8_t flags = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) flags |= kUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) flags |= kFixedUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) flags |= kLateUpdate;
        if (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) flags |= kOnGUI;
        return flags;
    }

    GameObject* m_gameObject = nullptr;
    const TypeInfoBase* m_type = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroying = false;
    bool m_destroyed = false;  // OnDestroy ran: it never runs twice
    std::uint8_t m_frameCallbacks = 0;
    int m_listIndex[kFrameLists] = {-1, -1, -1, -1};
    std::vector<std::uint32_t> m_routineSlots;  // the scheduler's entries of this component's routines
    std::vector<std::uint32_t> m_invokeSlots;   // and of its delayed calls
};

// ---- GameObject templates ---------------------------------------------------------------

template <class T>
T& GameObject::AddComponent() {
    return static_cast<T&>(Attach(Behaviour::New<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : transform.Children()) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (T* found = t->Owner().GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Codec<Ref<T>>::Pick(GameObject& target) {
    if constexpr (std::is_same_v<T, GameObject>)
        return &target;
    else if constexpr (std::is_same_v<T, Transform>)
        return &target.transform;
    else
        return target.GetComponent<T>();
}

template <class T>
std::unique_ptr<Behaviour> detail::MakeComponent() {
    return Behaviour::New<T>();
}

}  // namespace kiko
