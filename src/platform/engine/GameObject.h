#pragma once
// A node of the object tree: name, tag, own active flag, transform (which owns the children) and
// ordered components.

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiko {

class Behaviour;
class Engine;

class GameObject final : public Object {
public:
    /// Creates an empty, active object among the running scene's roots.
    static GameObject& Create(std::string name);

    /// The first object active in the hierarchy with this name; with a slash the name is a path
    /// ("Canvas/Panel/Play"; a leading slash anchors it at a root). Nullptr when none.
    [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);
    /// The first active object with `tag`, or nullptr.
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with `tag`, in hierarchy order.
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    /// The object's own flag.
    [[nodiscard]] bool ActiveSelf() const { return m_activeSelf; }
    /// True when this object and all its ancestors are active and it lives in the running scene.
    [[nodiscard]] bool ActiveInHierarchy() const;
    /// Activates or deactivates the object; see `Behaviour` for the callbacks this runs.
    void SetActive(bool active);
    /// True once `DontDestroyOnLoad` was called on this root.
    [[nodiscard]] bool IsPersistent() const { return m_persistent; }

    Transform transform{*this};

    /// Adds a component of type T; on an active object its Awake and OnEnable run before this returns.
    template <class T>
    T& AddComponent();
    /// Adds a component by its registered type name; nullptr when the name is unknown.
    Behaviour* AddComponent(std::string_view typeName);

    /// The first component of type T (or derived from it), or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    /// The first T on this object or its descendants (depth first); inactive ones only on request.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first T on this object or its ancestors.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    /// The components in order.
    [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& Components() const { return m_components; }

    /// The slash path from the root ("Canvas/Panel/Play").
    [[nodiscard]] std::string Path() const;
    /// The object's text form in log lines: "MainMenu(Clone) (GameObject)".
    [[nodiscard]] std::string ToString() const { return m_name + " (GameObject)"; }

private:
    friend class Engine;
    friend class ObjectStore;
    friend class Transform;
    friend class Behaviour;
    struct Token {};

public:
    /// Objects are made by the engine (Create, Instantiate, scenes); the token keeps others out.
    GameObject(Token, std::string name);
    ~GameObject() override;

private:
    Behaviour& Attach(std::unique_ptr<Behaviour> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_inScene = false;     // false for template prototypes and objects being built
    bool m_persistent = false;  // kept across scene loads
    bool m_destroying = false;
    bool m_sweep = false;          // freed by the destruction batch that runs
    std::vector<std::unique_ptr<Behaviour>> m_components;
};

}  // namespace kiko
